// 生成习题: make, report, write and open each requested sheet.
#include "core/settings.h"
#include "generate/generation_handlers.h"
#include "generate/make_sheet.h"
#include "generate/sheet_format.h"
#include "generate/sheet_writer.h"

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
  // 64 bits, so that a count of 2147483647 ends instead of wrapping.
  for (int64_t sheet = 1; sheet <= settings.sheetCount; ++sheet) {
    const int32_t number = static_cast<int32_t>(sheet);
    const SheetPlan plan = planSheet(state.bank, settings, random);
    reportRejectedLines(platform, plan.rejectedLines);
    // One failed sheet ends the click: its message has been shown, and the sheets after
    // it would land in the same folder.
    if (!writeSheet(platform, plan, random, folder.resolve(FileName::fromText(sheetName(number))),
                    number)) {
      return;
    }
  }
}

}  // namespace drill
