// A generation run: the requested number of sheets drawn from one bank and written into
// one folder as 打乱的习题[1].txt, 打乱的习题[2].txt, ..., or one sheet per pupil of a class
// list as 打乱的习题[姓名].txt; then, when asked, their print version beside them. The
// window's 生成习题 and the command line's generate both run it, and each tells its user
// through its own SheetRunListener.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/file.h"
#include "core/file_name.h"
#include "core/pupil_file_name.h"
#include "core/settings.h"
#include "core/text_file.h"
#include "generate/random_source.h"

namespace drill {

// What is wrong with a run's counts, for a front end that refuses them before the run:
// fewer than one sheet makes nothing, and a number of questions below 0 is no count a
// teacher means. The run itself makes no sheet for NoSheet and empty sheets for
// NegativeQuestions, as the window's boxes have it.
// Example: runCountFault(0, 30) == CountFault::NoSheet.
enum class CountFault { None, NoSheet, NegativeQuestions };
CountFault runCountFault(int32_t sheetCount, int32_t questionsPerSheet);

// The sheets of a run: `count` numbered ones, or one per pupil of a class list in the
// list's order, each named by the piece distinctPupilFileNames gives its pupil.
// Example: RunSheets::forPupils({{"", "张三"}}).fileName(1) == "打乱的习题[张三].txt".
class RunSheets {
 public:
  static RunSheets numbered(int32_t count);
  static RunSheets forPupils(std::vector<Pupil> pupils);

  // How many sheets: the count (none below 1), or the pupils.
  int32_t count() const { return count_; }
  // What sheet `number` (1 .. count) holds in its name's brackets: "3" or "张三".
  Text version(int32_t number) const;
  // Its file name, inner form: sheetName or pupilSheetName.
  Text fileName(int32_t number) const;
  // Its pupil; null for a numbered sheet.
  const Pupil* pupil(int32_t number) const;

 private:
  int32_t count_ = 0;
  std::vector<Pupil> pupils_;
  std::vector<Text> pieces_;
};

// The files a run of `sheets` would replace in `folder` that hold a pupil's
// work (holdsPupilWork), in sheet order, or the first file that cannot be read there.
// Names where no file stands are passed over.
struct SheetsToReplace {
  std::vector<FileName> withWork;
  std::optional<FileName> unreadable;  // and why:
  std::error_code error;
};
SheetsToReplace checkSheetsToReplace(const FileName& folder, const RunSheets& sheets,
                                     const Settings& settings);
// The same for `sheetCount` numbered sheets.
SheetsToReplace checkSheetsToReplace(const FileName& folder, int32_t sheetCount,
                                     const Settings& settings);

// What a run tells its user, in the order things happen.
class SheetRunListener {
 public:
  virtual ~SheetRunListener() = default;
  // Before anything is written: the sheets the run would replace that hold a pupil's
  // work. True replaces them; false ends the run with nothing written.
  virtual bool replaceSheetsWithWork(std::span<const FileName> sheets) = 0;
  // Before anything is written: a file where a sheet is to be written cannot be read,
  // so whether it holds a pupil's work cannot be told. The run ends, nothing written.
  virtual void sheetUnreadable(const FileName& path, const std::error_code& error) = 0;
  // The bank lines sheet `number` left out for too few answers, in drawn order; called
  // before the sheet is written, and only when there are some.
  virtual void linesLeftOut(int32_t number, std::span<const std::string_view> lines) = 0;
  // Sheet `number` is written, at `path`.
  virtual void sheetWritten(int32_t number, const FileName& path) = 0;
  // Sheet `number` could not be written for `error`; the file at `path` is as it was.
  virtual void sheetNotWritten(int32_t number, const FileName& path,
                               const std::error_code& error) = 0;
};

enum class RunEnd {
  Done,         // every sheet written, or none asked for
  Declined,     // sheets with a pupil's work were not to be replaced: nothing written
  Unreadable,   // a file where a sheet was to go could not be read: nothing written
  WriteFailed,  // a sheet could not be written; those before it stay written
};

// Plans and writes `sheets` into `folder`, one after the other (planSheet,
// writeSheetFile), each under its file name and replacing a file of that name atomically. First it
// looks at the files it would replace (checkSheetsToReplace): one that cannot be read ends the run,
// and those holding a pupil's work are replaced only when the listener says so; a fresh sheet or
// one of empty brackets is replaced without a question. A sheet that cannot be written
// ends the run, because the sheets after it would go to the same folder.
RunEnd writeSheetRun(const TextFile& bank, const Settings& settings, RandomSource& random,
                     const FileName& folder, const RunSheets& sheets, SheetRunListener& listener);
// The same for sheets 1 .. settings.sheetCount.
RunEnd writeSheetRun(const TextFile& bank, const Settings& settings, RandomSource& random,
                     const FileName& folder, SheetRunListener& listener);

// After a run that ended Done: its print version (print/print_file.h) in `folder`, made
// from the sheets as written there, with the bank as the key. Gives the file's name,
// nullopt for a run too long to print, or why it was not written.
FileResult<std::optional<FileName>> writeRunPrint(const TextFile& bank, const Settings& settings,
                                                  const FileName& folder, const RunSheets& sheets);

}  // namespace drill
