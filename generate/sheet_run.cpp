// A generation run; see sheet_run.h.
#include "generate/sheet_run.h"

#include "generate/make_sheet.h"

namespace drill {

CountFault runCountFault(int32_t sheetCount, int32_t questionsPerSheet) {
  if (sheetCount < 1) return CountFault::NoSheet;
  if (questionsPerSheet < 0) return CountFault::NegativeQuestions;
  return CountFault::None;
}

RunEnd writeSheetRun(const TextFile& bank, const Settings& settings, RandomSource& random,
                     const FileName& folder, SheetRunListener& listener) {
  // 64 bits, so that a count of 2147483647 ends instead of wrapping.
  for (int64_t sheet = 1; sheet <= settings.sheetCount; ++sheet) {
    const int32_t number = static_cast<int32_t>(sheet);
    const SheetPlan plan = planSheet(bank, settings, random);
    if (!plan.rejectedLines.empty()) listener.linesLeftOut(number, plan.rejectedLines);
    const FileName path = folder.child(FileName::fromText(sheetName(number)));
    const WriteResult written = writeSheetFile(plan, random, path);
    if (!written) {
      listener.sheetNotWritten(number, path, written.error());
      return RunEnd::WriteFailed;
    }
    listener.sheetWritten(number, path);
  }
  return RunEnd::Done;
}

}  // namespace drill
