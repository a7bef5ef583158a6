// How the window tells a generation run; see window_run_report.h.
#include "generate/window_run_report.h"

#include "core/file_message.h"
#include "core/number.h"
#include "core/text.h"
#include "core/texts.h"

namespace drill {
namespace {

// The sheets' names, one a line, at most ten and then how many there are.
Text listOfSheets(std::span<const FileName> sheets) {
  // At most ten names are listed; with more, one further line gives the total, not the rest:
  // twelve sheets list ten names and then a line with 12.
  constexpr size_t kShown = 10;
  Text list;
  for (size_t i = 0; i < sheets.size() && i < kShown; ++i) {
    // Only the leaf name is shown, and each starts with CR LF so the list begins below the
    // question.
    list += concatText("\r\n", sheets[i].leaf().toText());
  }
  if (sheets.size() > kShown) {
    list += concatText("\r\n", texts::sheetsMoreStart,
                       intToText(static_cast<int32_t>(sheets.size())), texts::sheetsMoreEnd);
  }
  return list;
}

}  // namespace

bool WindowRunReport::replaceSheetsWithWork(std::span<const FileName> sheets) {
  const MessageAnswer answer = platform_.messageBox(
      concatText(texts::replaceWorkQuestion, listOfSheets(sheets)), texts::generateTitle,
      MessageIcon::Warning, MessageButtons::YesNo, Modality::System);
  // Only Yes replaces; No or any other answer from the box declines, and the status box says so
  // before the run ends.
  if (answer == MessageAnswer::Yes) return true;
  platform_.setControlText(Control::提示编辑框, texts::replaceWorkDeclined);
  return false;
}

void WindowRunReport::sheetUnreadable(const FileName& path, const std::error_code& error) {
  platform_.messageBox(fileFailureMessage(texts::cannotCheckSheet, path, error),
                       texts::writeFailedTitle, MessageIcon::Error, MessageButtons::Ok,
                       Modality::System);
}

// The sheet number is not used; lines are copied and shown one by one, so the clipboard ends
// holding the last.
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

// Only a box is shown; the status box keeps its previous text and nothing is opened.
void WindowRunReport::sheetNotWritten(int32_t, const FileName& path, const std::error_code& error) {
  platform_.messageBox(fileFailureMessage(texts::cannotWriteSheet, path, error),
                       texts::writeFailedTitle, MessageIcon::Error, MessageButtons::Ok,
                       Modality::System);
}

}  // namespace drill
