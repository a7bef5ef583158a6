// A generation run; see sheet_run.h.
#include "generate/sheet_run.h"

#include "core/number.h"
#include "generate/make_sheet.h"
#include "generate/pupil_work.h"
#include "generate/sheet_rule.h"
#include "print/print_file.h"

namespace drill {

// The sheet count is checked first, so a run with no sheet and a negative question count reports
// NoSheet.
CountFault runCountFault(int32_t sheetCount, int32_t questionsPerSheet) {
  if (sheetCount < 1) return CountFault::NoSheet;
  if (questionsPerSheet < 0) return CountFault::NegativeQuestions;
  return CountFault::None;
}

// A negative count becomes 0, and writeSheetRun returns Done at once for a count below 1.
RunSheets RunSheets::numbered(int32_t count) {
  RunSheets sheets;
  sheets.count_ = std::max(count, 0);
  return sheets;
}

// The file-name pieces are taken from the pupils before they are moved in. The count is the number
// of pupils, so sheet n belongs to pupils_[n - 1] and pieces_[n - 1].
RunSheets RunSheets::forPupils(std::vector<Pupil> pupils) {
  RunSheets sheets;
  sheets.pieces_ = distinctPupilFileNames(pupils);
  sheets.pupils_ = std::move(pupils);
  sheets.count_ = static_cast<int32_t>(sheets.pupils_.size());
  return sheets;
}

// Numbers are 1-based: in a pupil run, sheet 3 gives pieces_[2], and in a numbered run it gives
// "3". The at() call throws for a number past the pupils.
Text RunSheets::version(int32_t number) const {
  if (pieces_.empty()) return intToText(number);
  return pieces_.at(static_cast<size_t>(number - 1));
}

Text RunSheets::fileName(int32_t number) const {
  return pieces_.empty() ? sheetName(number) : pupilSheetName(version(number));
}

// Null in a numbered run; writeRunPrint then gives empty name and number texts.
const Pupil* RunSheets::pupil(int32_t number) const {
  return pupils_.empty() ? nullptr : &pupils_.at(static_cast<size_t>(number - 1));
}

// A missing file is skipped, and any other read error stops the check at that file. Files that
// hold pupil work are collected in sheet order. The 64-bit counter keeps a count of 2147483647
// from wrapping.
SheetsToReplace checkSheetsToReplace(const FileName& folder, const RunSheets& sheets,
                                     const Settings& settings) {
  SheetsToReplace found;
  for (int64_t sheet = 1; sheet <= sheets.count(); ++sheet) {
    const FileName path =
        folder.child(FileName::fromText(sheets.fileName(static_cast<int32_t>(sheet))));
    const FileResult<bool> work = fileHoldsPupilWork(path, settings);
    if (!work) {
      if (work.error() == std::errc::no_such_file_or_directory) continue;
      found.unreadable = path;
      found.error = work.error();
      return found;
    }
    if (work.value()) found.withWork.push_back(path);
  }
  return found;
}

SheetsToReplace checkSheetsToReplace(const FileName& folder, int32_t sheetCount,
                                     const Settings& settings) {
  return checkSheetsToReplace(folder, RunSheets::numbered(sheetCount), settings);
}

// Every target file is checked before any is written, so an unreadable file or a declined
// replacement writes nothing. A failed write stops the run, and the sheets before it stay written.
RunEnd writeSheetRun(const TextFile& bank, const Settings& settings, RandomSource& random,
                     const FileName& folder, const RunSheets& sheets, SheetRunListener& listener) {
  if (sheets.count() < 1) return RunEnd::Done;
  const SheetsToReplace replaced = checkSheetsToReplace(folder, sheets, settings);
  if (replaced.unreadable) {
    listener.sheetUnreadable(*replaced.unreadable, replaced.error);
    return RunEnd::Unreadable;
  }
  if (!replaced.withWork.empty() && !listener.replaceSheetsWithWork(replaced.withWork)) {
    return RunEnd::Declined;
  }
  // 64 bits, so that a count of 2147483647 ends instead of wrapping.
  for (int64_t sheet = 1; sheet <= sheets.count(); ++sheet) {
    const int32_t number = static_cast<int32_t>(sheet);
    // Each sheet plans and then writes with the same random source, so every sheet continues one
    // random sequence and gets its own line and answer order.
    const SheetPlan plan = planSheet(bank, settings, random);
    if (!plan.rejectedLines.empty()) listener.linesLeftOut(number, plan.rejectedLines);
    const FileName path = folder.child(FileName::fromText(sheets.fileName(number)));
    const WriteResult written = writeSheetFile(plan, random, path);
    if (!written) {
      listener.sheetNotWritten(number, path, written.error());
      return RunEnd::WriteFailed;
    }
    listener.sheetWritten(number, path);
  }
  return RunEnd::Done;
}

RunEnd writeSheetRun(const TextFile& bank, const Settings& settings, RandomSource& random,
                     const FileName& folder, SheetRunListener& listener) {
  return writeSheetRun(bank, settings, random, folder, RunSheets::numbered(settings.sheetCount),
                       listener);
}

FileResult<std::optional<FileName>> writeRunPrint(const TextFile& bank, const Settings& settings,
                                                  const FileName& folder, const RunSheets& sheets) {
  std::vector<PrintSheetFile> files;
  // Each print entry holds the sheet's path, its version text, and the pupil's name and number,
  // which are empty without pupils.
  for (int32_t number = 1; number <= sheets.count(); ++number) {
    const Pupil* pupil = sheets.pupil(number);
    files.push_back({folder.child(FileName::fromText(sheets.fileName(number))),
                     sheets.version(number), pupil ? pupil->name : Text(),
                     pupil ? pupil->number : Text()});
  }
  // The sheets were written with the settings as the sheet's encoding holds them.
  return writePrintFile(folder, files, bank.text(),
                        rule::sheetSettings(settings, sheetEncodingFor(bank.encoding())));
}

}  // namespace drill
