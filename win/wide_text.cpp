// UTF-16 for the window: through UTF-8, which the inner form converts to without loss.
#include "win/wide_text.h"

#include <windows.h>

#include "core/codepage.h"

namespace drill {
namespace {

std::wstring utf8ToWide(std::string_view utf8) {
  if (utf8.empty()) return std::wstring();
  const int size = static_cast<int>(utf8.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), size, wide.data(), units);
  return wide;
}

std::string wideToUtf8(std::wstring_view wide) {
  if (wide.empty()) return std::string();
  const int size = static_cast<int>(wide.size());
  const int bytes =
      WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return std::string();
  std::string utf8(static_cast<size_t>(bytes), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), size, utf8.data(), bytes, nullptr, nullptr);
  return utf8;
}

}  // namespace

std::wstring innerToWide(std::string_view text) { return utf8ToWide(innerToUtf8(text)); }

Text wideToInner(std::wstring_view text) { return utf8ToInner(wideToUtf8(text)); }

std::wstring nameToWide(const FileName& name) { return utf8ToWide(name.native()); }

FileName wideToName(std::wstring_view name) { return FileName::fromNative(wideToUtf8(name)); }

}  // namespace drill
