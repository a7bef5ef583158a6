// How the window tells a generation run; see window_run_report.h.
#include "generate/window_run_report.h"

#include "core/file_message.h"
#include "core/number.h"
#include "core/text.h"
#include "core/texts.h"

namespace drill {

void WindowRunReport::linesLeftOut(int32_t, std::span<const std::string_view> lines) {
  for (std::string_view line : lines) {
    platform_.setClipboardText(line);
    platform_.messageBox(concatText(texts::copiedLine, line), texts::tooFewAnswersTitle,
                         MessageIcon::Error, MessageButtons::Ok, Modality::System);
  }
}

void WindowRunReport::sheetWritten(int32_t number, const FileName& path) {
  platform_.setControlText(Control::提示编辑框, concatText(texts::done, intToText(number)));
  platform_.openDocument(path);
}

void WindowRunReport::sheetNotWritten(int32_t, const FileName& path, const std::error_code& error) {
  platform_.messageBox(fileFailureMessage(texts::cannotWriteSheet, path, error),
                       texts::writeFailedTitle, MessageIcon::Error, MessageButtons::Ok,
                       Modality::System);
}

}  // namespace drill
