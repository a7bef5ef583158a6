// A class list: the pupils of a class, in the teacher's order, read from a file as the
// teacher keeps it.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

#include "core/document_kind.h"
#include "core/pupil_file_name.h"
#include "core/text.h"

namespace drill {

// What in a class list needs the teacher's eye. Such pupils are still on the list.
struct RosterProblem {
  enum class Kind {
    NoName,          // a row with a 学号 and no name: left out
    RepeatedName,    // a name that an earlier row has (their sheets carry the 学号)
    RepeatedNumber,  // a 学号 that an earlier row has
  };
  Kind kind = Kind::NoName;
  int32_t line = 0;  // where the row starts (1-based)
  Text text;         // the name, or the 学号
  bool operator==(const RosterProblem&) const = default;
};

struct Roster {
  std::vector<Pupil> pupils;  // in the list's order
  std::vector<RosterProblem> problems;
  // A Word or Excel file (or another document) picked in place of the list's text: no
  // pupils are read from it.
  std::optional<DocumentKind> document;
};

// Reads a class list from a file's bytes (any encoding the program reads; texts come
// out in the inner form). Either one name per line, or a spreadsheet saved as CSV (RFC
// 4180 quoting) or tab-separated text: a header row naming the columns 学号 and 姓名 (or
// 名字) is recognised wherever it stands before the pupils; without one, a row of two
// cells whose first is a number is 学号 and 姓名, and otherwise its first non-empty cell
// is the name. Cells are trimmed of blanks; blank rows are passed over. Never fails: a
// file of nothing gives an empty list, an Excel workbook or another document none and
// its kind.
// Example: readRoster("学号,姓名\r\n1,张三\r\n2,李四\r\n") gives {1,张三}, {2,李四}.
Roster readRoster(std::string_view bytes);

// The problems as lines for the output box ("名单第3行:…"), CR LF after each; empty for
// none.
Text formatRosterProblems(const std::vector<RosterProblem>& problems);

// "名单:N人", what the window shows once a list is loaded.
Text rosterSummary(const Roster& roster);

}  // namespace drill
