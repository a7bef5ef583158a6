// New files under a free name; see free_name.h.
#include "core/free_name.h"

#include "core/number.h"

namespace drill {

FileResult<FileName> writeUnderFreeName(const FileName& folder, std::string_view stem,
                                        std::string_view suffix, std::string_view bytes) {
  for (int32_t attempt = 1;; ++attempt) {
    const Text name =
        attempt == 1 ? concatText(stem, suffix) : concatText(stem, "-", intToText(attempt), suffix);
    const FileName path = folder.child(FileName::fromText(name));
    const WriteResult written = writeNewFileBytes(path, bytes);
    if (written) return path;
    if (written.error() != std::errc::file_exists || attempt == 100) return written.error();
  }
}

}  // namespace drill
