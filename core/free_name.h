// New files that never replace an earlier one: the name gets "-2", "-3", … when taken.
#pragma once

#include <string_view>

#include "core/file.h"
#include "core/file_name.h"

namespace drill {

// Writes `bytes` (atomically, as writeNewFileBytes) into `folder` under `stem` + `suffix`,
// or under stem-2, stem-3, … up to stem-100 when the name is taken. Gives the name
// written, or the reason of the last failure (file_exists when all hundred are taken).
// Example: with "a.csv" taken, writeUnderFreeName(folder, "a", ".csv", bytes) writes
// "a-2.csv".
FileResult<FileName> writeUnderFreeName(const FileName& folder, std::string_view stem,
                                        std::string_view suffix, std::string_view bytes);

}  // namespace drill
