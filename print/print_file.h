// The print file of a run, written beside its sheets.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "core/file.h"
#include "core/file_name.h"
#include "core/settings.h"
#include "core/text.h"
#include "print/print_sheets.h"

namespace drill {

// A sheet file of the run and what its print head shows (PrintVersion).
struct PrintSheetFile {
  FileName path;
  Text version;
  Text name;
  Text number;
};

// Sheets holding more text than this together get no print version: some fifty
// thousand questions, thousands of pages nobody prints, which would take seconds and
// hundreds of megabytes to lay out (a million-line bank drawn whole, for instance).
inline constexpr uint64_t kPrintableSheetBytes = uint64_t{8} << 20;

// Reads the sheets back as they were written and writes their print version (printHtml,
// with `keyText` as the key marking would use) into `folder` as 打乱的习题-打印.html, or
// -2, -3, … when that name is taken, so an earlier print file is never replaced. Gives
// the name written; nullopt, with nothing read or written, when the sheets' files hold
// more than `printableBytes` together; or why not: the reason a sheet could not be read
// or the file written.
// The same for sheets held in memory (a live class's drawn sheets): writes
// printHtml(versions, keyText, settings) under a free name; nullopt, with nothing
// written, when their texts hold more than `printableBytes` together.
FileResult<std::optional<FileName>> writePrintVersions(
    const FileName& folder, std::span<const PrintVersion> versions, std::string_view keyText,
    const Settings& settings, uint64_t printableBytes = kPrintableSheetBytes);

FileResult<std::optional<FileName>> writePrintFile(const FileName& folder,
                                                   std::span<const PrintSheetFile> sheets,
                                                   std::string_view keyText,
                                                   const Settings& settings,
                                                   uint64_t printableBytes = kPrintableSheetBytes);

}  // namespace drill
