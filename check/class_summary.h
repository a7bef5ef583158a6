// After a class of sheets is marked: the summary files, the status and the output box.
#pragma once

#include <functional>
#include <span>
#include <system_error>
#include <vector>

#include "check/class_statistics.h"
#include "check/review_file.h"
#include "core/file_name.h"
#include "core/local_time.h"
#include "core/picked_folder.h"
#include "core/platform.h"
#include "core/text_file.h"

namespace drill {

// What a class marking knows, for the files made from it above check/ (the report page,
// the workbook): the statistics, the results, the key's name, the time, the two
// summaries exactly as they are written and the class list (empty when none is loaded).
// The views must outlive the call.
struct ClassMarking {
  const ClassStatistics& statistics;
  std::span<const SheetResult> results;
  const FileName& keyName;
  LocalTime time;
  std::string_view pupilCsv, questionCsv;
  std::span<const Pupil> roster;
};

// A further file of a class marking, written as 批阅汇总-<time><suffix> beside the
// summaries; `error` set when it could not be made, which is reported as a failure to
// write it.
struct ClassDocument {
  Text suffix;  // inner form, e.g. "-报告.html"
  Bytes bytes;
  std::error_code error;
};

// Makes the further files of a class marking. The first one written is the file opened
// for the teacher instead of the per-pupil summary.
using ClassDocumentMaker = std::function<std::vector<ClassDocument>(const ClassMarking&)>;

struct WrittenSummary {
  FileName pupils, questions, retry;  // empty when not written
  std::vector<FileName> documents;    // the further files written, in the maker's order
  // Files that could not be written, with the reason.
  std::vector<std::pair<FileName, std::error_code>> failures;
};

// Writes 批阅汇总-<time>-学生.csv, 批阅汇总-<time>-题目.csv, when a question was
// missed 错题重练-<time>.txt, and each file `makeDocuments` makes
// (批阅汇总-<time><suffix>) into `folder`. An existing file is never overwritten: the name
// then gets "-2", "-3", ... before its suffix. Each file is written whole or not at all.
// `keyName` is the key's file name, for the further files. With a class list `roster`,
// the per-pupil summary follows it (pupilSummaryCsv).
WrittenSummary writeClassSummary(const FileName& folder, const ClassStatistics& statistics,
                                 std::span<const SheetResult> results, const TextFile& key,
                                 const LocalTime& time,
                                 const ClassDocumentMaker& makeDocuments = nullptr,
                                 const FileName& keyName = FileName(),
                                 std::span<const Pupil> roster = {});

// Every file written, in the order written: the summaries, the retry bank, the further
// files.
std::vector<FileName> writtenFiles(const WrittenSummary& summary);

// The window's end of a class marking: "已批阅N份" in 提示编辑框, the summary files and
// what `makeDocuments` makes next to the sheets (an error box for each that cannot be
// written), the short report in 样本编辑框 with the names of the files written, and the
// first further file opened, or the per-pupil summary when there is none. The per-pupil
// summary follows the class list `roster` when one is loaded.
void finishClass(Platform& platform, PickedFolder& folder, const TextFile& key,
                 const FileName& keyName, std::span<const SheetResult> results,
                 const ClassDocumentMaker& makeDocuments = nullptr,
                 std::span<const Pupil> roster = {});

}  // namespace drill
