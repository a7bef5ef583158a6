// 生成习题: normalise the sheet count, import first on an empty bank, then run the
// generation into the picked folder and tell it in the window.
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

  WindowRunReport report(platform);
  // How the run ended has been told by the report: the status box shows the last sheet
  // written or why none was, and a failure has shown its message.
  writeSheetRun(state.bank, readSettings(platform), random, folder.folder(), report);
}

}  // namespace drill
