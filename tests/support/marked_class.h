// A class of answered sheets marked in memory, as the class statistics and the report
// take them. For tests that link drill_check.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "check/mark_answers.h"
#include "check/review_file.h"
#include "core/settings.h"

namespace drill::testing {

// The sheets (inner-form texts) marked against `key` with the default settings, as the
// results of the files /class/1.txt, /class/2.txt, ... The results point into `key`,
// which must outlive them.
inline std::vector<SheetResult> markedSheets(std::string_view key,
                                             const std::vector<Text>& sheets) {
  std::vector<std::string_view> views(sheets.begin(), sheets.end());
  std::vector<SheetMarks> marks = markClass(key, views, Settings());
  std::vector<SheetResult> results;
  for (size_t i = 0; i < marks.size(); ++i) {
    results.push_back({FileName::fromNative("/class/" + std::to_string(i + 1) + ".txt"),
                       SheetStatus::Marked,
                       {},
                       std::move(marks[i])});
  }
  return results;
}

}  // namespace drill::testing
