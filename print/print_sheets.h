// The print version of a run: every sheet as a page set for a browser to print, and at the
// end the answer key, a table of versions × question numbers. A pure function from the
// sheets as written to the bytes of one HTML file; the questions are read back from each
// sheet's own text, so paper and file show the same numbers, letters and order.
#pragma once

#include <span>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/text.h"

namespace drill {

// One sheet of the run, inner-form texts.
struct PrintVersion {
  Text version;                // what its file name holds in brackets: "3", "张三", "07-张三"
  Text name;                   // filled in after 姓名; empty for a numbered sheet
  Text number;                 // filled in after 学号
  std::string_view sheetText;  // the sheet's text, as written
};

// A question of a sheet as the sheet shows it: its line "3:3+4=()" cut after the number's
// ":", and each option line cut into its options ("A:8", "B:7", ...) at the blanks before
// each next label (settings.labels). An option line that does not start with the first
// label stays one piece.
struct PrintQuestion {
  Text number;    // "3"
  Text question;  // "3+4=()"
  std::vector<std::vector<Text>> optionLines;
  bool operator==(const PrintQuestion&) const = default;
};

// The questions of a sheet's text, in sheet order: a question starts at a line of ASCII
// digits and ":"; the lines up to the next one are its option lines (blank lines are
// passed over). Lines before the first question (a name) are no question.
// Example: "1:3+4=()\r\nA:8  B:7  \r\n" gives {"1", "3+4=()", {{"A:8", "B:7"}}}.
std::vector<PrintQuestion> printQuestions(std::string_view sheetText, const Settings& settings);

// The right letters of one version, in sheet order, as marking finds them when the sheet
// is marked against `keyText` (markClass): "?" for a question marking cannot mark.
struct KeyRow {
  Text version;
  std::vector<std::pair<Text, Text>> letters;  // question number, right letter
};
std::vector<KeyRow> answerKey(std::span<const PrintVersion> versions, std::string_view keyText,
                              const Settings& settings);

// The whole print file, UTF-8: one page set per version, each starting on a new page,
// then the 答案 pages. A4, at least 14 pt, a Chinese font list for Windows and Linux, no
// script; every text escaped.
std::string printHtml(std::span<const PrintVersion> versions, std::string_view keyText,
                      const Settings& settings);

}  // namespace drill
