// The print file of a run, written beside its sheets.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/file.h"
#include "core/file_name.h"
#include "core/settings.h"
#include "core/text.h"

namespace drill {

// A sheet file of the run and what its print head shows (PrintVersion).
struct PrintSheetFile {
  FileName path;
  Text version;
  Text name;
  Text number;
};

// Reads the sheets back as they were written and writes their print version (printHtml,
// with `keyText` as the key marking would use) into `folder` as 打乱的习题-打印.html, or
// -2, -3, … when that name is taken, so an earlier print file is never replaced. Gives
// the name written, or why not: the reason a sheet could not be read or the file
// written.
FileResult<FileName> writePrintFile(const FileName& folder, std::span<const PrintSheetFile> sheets,
                                    std::string_view keyText, const Settings& settings);

}  // namespace drill
