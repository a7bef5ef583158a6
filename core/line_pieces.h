// The loop of readFileLines, shared by the file functions of both systems.
#pragma once

#include <cstring>
#include <functional>
#include <optional>
#include <string_view>

#include "core/text.h"

namespace drill {

// Hands what `readSome(into, most)` reads (the bytes read, 0 at the end of the file,
// nullopt on failure) to `take` in pieces of whole lines, as readFileLines describes.
// False when a read failed.
template <typename ReadSome>
bool takeLinePieces(ReadSome&& readSome, size_t pieceBytes,
                    const std::function<bool(std::string_view)>& take) {
  Bytes buffer(pieceBytes > 0 ? pieceBytes : 1, '\0');
  size_t filled = 0;
  for (;;) {
    // Grows only for a line longer than the buffer.
    if (filled == buffer.size()) buffer.resize(buffer.size() * 2);
    const std::optional<size_t> got = readSome(buffer.data() + filled, buffer.size() - filled);
    if (!got) return false;
    if (*got == 0) {
      if (filled > 0) take(std::string_view(buffer.data(), filled));
      return true;
    }
    filled += *got;
    if (filled < buffer.size()) continue;
    const size_t lastLf = std::string_view(buffer.data(), filled).rfind('\n');
    if (lastLf == std::string_view::npos) continue;
    if (!take(std::string_view(buffer.data(), lastLf + 1))) return true;
    filled -= lastLf + 1;
    std::memmove(buffer.data(), buffer.data() + lastLf + 1, filled);
  }
}

}  // namespace drill
