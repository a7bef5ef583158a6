// The print file of a run; see print_file.h.
#include "print/print_file.h"

#include "core/free_name.h"
#include "core/text_file.h"
#include "core/texts.h"
#include "print/print_sheets.h"

namespace drill {

// Works in two passes. It sums the file sizes from their stamps, then reads every sheet. Any stamp
// or read error is returned at once with nothing written.
FileResult<std::optional<FileName>> writePrintFile(const FileName& folder,
                                                   std::span<const PrintSheetFile> sheets,
                                                   std::string_view keyText,
                                                   const Settings& settings,
                                                   uint64_t printableBytes) {
  // Sizes first, so that a run too long to print costs no read of its sheets.
  uint64_t total = 0;
  for (const PrintSheetFile& sheet : sheets) {
    const FileResult<FileStamp> stamp = fileStamp(sheet.path);
    if (!stamp) return stamp.error();
    total += stamp.value().size;
    // The running total is checked after each sheet, so the sizes of later sheets are never asked
    // for. A total equal to the limit still counts as printable.
    if (total > printableBytes) return std::optional<FileName>();
  }
  std::vector<TextFile> texts;
  texts.reserve(sheets.size());
  for (const PrintSheetFile& sheet : sheets) {
    FileResult<TextFile> read = readTextFile(sheet.path);
    if (!read) return read.error();
    texts.push_back(std::move(read.value()));
  }
  std::vector<PrintVersion> versions;
  for (size_t i = 0; i < sheets.size(); ++i) {
    // texts[i] was read from sheets[i], so the two line up by index.
    versions.push_back({sheets[i].version, sheets[i].name, sheets[i].number, texts[i].text()});
  }
  // The limit is checked again there, this time on the texts as read.
  return writePrintVersions(folder, versions, keyText, settings, printableBytes);
}

FileResult<std::optional<FileName>> writePrintVersions(const FileName& folder,
                                                       std::span<const PrintVersion> versions,
                                                       std::string_view keyText,
                                                       const Settings& settings,
                                                       uint64_t printableBytes) {
  uint64_t total = 0;
  for (const PrintVersion& version : versions) total += version.sheetText.size();
  // Text over the limit gives nullopt instead of an error, so callers can tell "too large" from a
  // failure.
  if (total > printableBytes) return std::optional<FileName>();
  // writeUnderFreeName picks the first name not already taken, so an earlier print file stays as
  // it is.
  FileResult<FileName> written = writeUnderFreeName(folder, texts::printFileStem, ".html",
                                                    printHtml(versions, keyText, settings));
  if (!written) return written.error();
  return std::optional<FileName>(std::move(written.value()));
}

}  // namespace drill
