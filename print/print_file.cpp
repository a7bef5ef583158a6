// The print file of a run; see print_file.h.
#include "print/print_file.h"

#include "core/free_name.h"
#include "core/text_file.h"
#include "core/texts.h"
#include "print/print_sheets.h"

namespace drill {

FileResult<FileName> writePrintFile(const FileName& folder, std::span<const PrintSheetFile> sheets,
                                    std::string_view keyText, const Settings& settings) {
  std::vector<TextFile> texts;
  texts.reserve(sheets.size());
  for (const PrintSheetFile& sheet : sheets) {
    FileResult<TextFile> read = readTextFile(sheet.path);
    if (!read) return read.error();
    texts.push_back(std::move(read.value()));
  }
  std::vector<PrintVersion> versions;
  for (size_t i = 0; i < sheets.size(); ++i) {
    versions.push_back({sheets[i].version, sheets[i].name, sheets[i].number, texts[i].text()});
  }
  return writeUnderFreeName(folder, texts::printFileStem, ".html",
                            printHtml(versions, keyText, settings));
}

}  // namespace drill
