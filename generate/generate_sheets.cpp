// 生成习题: normalise the sheet count, import first on an empty bank, then run the
// generation into the picked folder, tell it in the window and write the print version;
// 打印 opens that.
#include "core/file_message.h"
#include "core/texts.h"
#include "generate/generation_handlers.h"
#include "generate/sheet_run.h"
#include "generate/window_run_report.h"

namespace drill {

void generateSheets(Platform& platform, PickedFolder& folder, GenerationState& state,
                    RandomSource& random) {
  // An empty or "0" count would make no sheet at all; only these two exact texts are
  // taken as "one sheet", before anything else happens.
  const Text requested = platform.getControlText(Control::生成数编辑框);
  if (requested.empty() || requested == "0") platform.setControlText(Control::生成数编辑框, "1");

  if (state.bank.empty()) {
    importQuestionBank(platform, folder, state);
    return;
  }

  const Settings settings = readSettings(platform);
  const RunSheets sheets = state.pupils.empty() ? RunSheets::numbered(settings.sheetCount)
                                                : RunSheets::forPupils(state.pupils);
  WindowRunReport report(platform);
  // How the run ended has been told by the report: the status box shows the last sheet
  // written or why none was, and a failure has shown its message.
  if (writeSheetRun(state.bank, settings, random, folder.folder(), sheets, report) !=
          RunEnd::Done ||
      sheets.count() < 1) {
    return;
  }
  const FileResult<std::optional<FileName>> print =
      writeRunPrint(state.bank, settings, folder.folder(), sheets);
  if (!print) {
    platform.messageBox(
        fileFailureMessage(
            texts::cannotWritePrint,
            folder.resolve(FileName::fromText(concatText(texts::printFileStem, ".html"))),
            print.error()),
        texts::writeFailedTitle, MessageIcon::Error, MessageButtons::Ok, Modality::System);
    return;
  }
  if (!print.value()) {
    // 打印 must not open the print file of an earlier run as if it were this one's.
    state.printFile = FileName();
    platform.setControlText(Control::样本编辑框, texts::printTooLong);
    return;
  }
  state.printFile = *print.value();
  platform.setControlText(Control::样本编辑框,
                          concatText(texts::printFileWritten, state.printFile.toText()));
}

void openPrintFile(Platform& platform, const GenerationState& state) {
  if (state.printFile.empty()) {
    platform.setControlText(Control::提示编辑框, texts::noPrintFile);
    return;
  }
  platform.openDocument(state.printFile);
}

}  // namespace drill
