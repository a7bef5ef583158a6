// A generation run: the requested number of sheets drawn from one bank and written into
// one folder as 打乱的习题[1].txt, 打乱的习题[2].txt, ... The window's 生成习题 and the
// command line's generate both run it, and each tells its user through its own
// SheetRunListener.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>
#include <vector>

#include "core/file_name.h"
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

// The files a run of `sheetCount` sheets would replace in `folder` that hold a pupil's
// work (holdsPupilWork), in sheet order, or the first file that cannot be read there.
// Names where no file stands are passed over.
struct SheetsToReplace {
  std::vector<FileName> withWork;
  std::optional<FileName> unreadable;  // and why:
  std::error_code error;
};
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

// Plans and writes sheets 1 .. settings.sheetCount (none when it is below 1) into
// `folder`, one after the other (planSheet, writeSheetFile), each under sheetName of its
// number and replacing a file of that name atomically. First it looks at the files it
// would replace (checkSheetsToReplace): one that cannot be read ends the run, and those
// holding a pupil's work are replaced only when the listener says so; a fresh sheet or
// one of empty brackets is replaced without a question. A sheet that cannot be written
// ends the run, because the sheets after it would go to the same folder.
RunEnd writeSheetRun(const TextFile& bank, const Settings& settings, RandomSource& random,
                     const FileName& folder, SheetRunListener& listener);

}  // namespace drill
