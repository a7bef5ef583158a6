// After a class of sheets is marked: the summary files, the status and the output box.
#pragma once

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

struct WrittenSummary {
  FileName pupils, questions, retry;  // empty when not written
  // Files that could not be written, with the reason.
  std::vector<std::pair<FileName, std::error_code>> failures;
};

// Writes 批阅汇总-<time>-学生.csv, 批阅汇总-<time>-题目.csv and, when a question was
// missed, 错题重练-<time>.txt into `folder`. An existing file is never overwritten: the
// name then gets "-2", "-3", ... before its extension. Each file is written whole or not
// at all.
WrittenSummary writeClassSummary(const FileName& folder, const ClassStatistics& statistics,
                                 std::span<const SheetResult> results, const TextFile& key,
                                 const LocalTime& time);

// The window's end of a class marking: "已批阅N份" in 提示编辑框, the summary files next
// to the sheets (an error box for each that cannot be written), the short report in
// 样本编辑框, and the per-pupil summary opened.
void finishClass(Platform& platform, PickedFolder& folder, const TextFile& key,
                 std::span<const SheetResult> results);

}  // namespace drill
