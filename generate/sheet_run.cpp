// A generation run; see sheet_run.h.
#include "generate/sheet_run.h"

#include "core/file.h"
#include "generate/make_sheet.h"
#include "generate/pupil_work.h"

namespace drill {

CountFault runCountFault(int32_t sheetCount, int32_t questionsPerSheet) {
  if (sheetCount < 1) return CountFault::NoSheet;
  if (questionsPerSheet < 0) return CountFault::NegativeQuestions;
  return CountFault::None;
}

SheetsToReplace checkSheetsToReplace(const FileName& folder, int32_t sheetCount,
                                     const Settings& settings) {
  SheetsToReplace found;
  for (int64_t sheet = 1; sheet <= sheetCount; ++sheet) {
    const FileName path = folder.child(FileName::fromText(sheetName(static_cast<int32_t>(sheet))));
    const FileResult<Bytes> bytes = readFileBytes(path);
    if (!bytes) {
      if (bytes.error() == std::errc::no_such_file_or_directory) continue;
      found.unreadable = path;
      found.error = bytes.error();
      return found;
    }
    if (holdsPupilWork(bytes.value(), settings)) found.withWork.push_back(path);
  }
  return found;
}

RunEnd writeSheetRun(const TextFile& bank, const Settings& settings, RandomSource& random,
                     const FileName& folder, SheetRunListener& listener) {
  if (runCountFault(settings.sheetCount, settings.questionsPerSheet) == CountFault::NoSheet) {
    return RunEnd::Done;
  }
  const SheetsToReplace replaced = checkSheetsToReplace(folder, settings.sheetCount, settings);
  if (replaced.unreadable) {
    listener.sheetUnreadable(*replaced.unreadable, replaced.error);
    return RunEnd::Unreadable;
  }
  if (!replaced.withWork.empty() && !listener.replaceSheetsWithWork(replaced.withWork)) {
    return RunEnd::Declined;
  }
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
