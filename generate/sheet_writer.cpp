// Writing one exercise sheet file; see sheet_writer.h.
#include "generate/sheet_writer.h"

#include "core/file.h"
#include "core/file_message.h"
#include "core/number.h"
#include "core/text.h"
#include "core/texts.h"

namespace drill {

bool writeSheet(Platform& platform, const SheetPlan& plan, RandomSource& random,
                const FileName& path, int32_t sheetNumber) {
  // On failure the system-modal box names the file and the reason from writeSheetFile, and the
  // function returns before the status box or the opener is touched.
  const WriteResult written = writeSheetFile(plan, random, path);
  if (!written) {
    platform.messageBox(fileFailureMessage(texts::cannotWriteSheet, path, written.error()),
                        texts::writeFailedTitle, MessageIcon::Error, MessageButtons::Ok,
                        Modality::System);
    return false;
  }
  platform.setControlText(Control::提示编辑框, concatText(texts::done, intToText(sheetNumber)));
  platform.openDocument(path);
  return true;
}

// Each line replaces the clipboard before its box appears, so the line on screen is the one on the
// clipboard; after the loop the last line stays there.
void reportRejectedLines(Platform& platform, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) {
    platform.setClipboardText(line);
    platform.messageBox(concatText(texts::copiedLine, line), texts::tooFewAnswersTitle,
                        MessageIcon::Error, MessageButtons::Ok, Modality::System);
  }
}

}  // namespace drill
