// Bytes written as hex, for the traces of tests whose texts are not UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace drill {

// Two hex digits and a space per byte. Example: hexBytes("\xD6\xD0") == "D6 D0 ".
inline std::string hexBytes(std::string_view bytes) {
  static constexpr char kDigits[] = "0123456789ABCDEF";
  std::string out;
  for (const char c : bytes) {
    const auto b = static_cast<unsigned char>(c);
    out += {kDigits[b >> 4], kDigits[b & 15], ' '};
  }
  return out;
}

}  // namespace drill
