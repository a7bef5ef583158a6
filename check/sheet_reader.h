// Cutting an answered sheet: option texts, question numbers, and the cut they share.
//
// Pure functions over code-page-936 texts; nothing here touches a file or the window.
// Every cut goes through textBetween, whose results for missing delimiters are relied
// on by sheets that the pupil has edited freely.
#pragma once

#include <optional>
#include <string_view>

#include "core/text.h"

namespace drill {

// The text after the first occurrence of `first` up to the next occurrence of `second`.
// Missing delimiters follow from the position arithmetic, and callers rely on it:
//   - `first` empty: from the start of the text;
//   - `first` missing and 1 byte long: empty; 2 bytes long: from the start; k >= 3 bytes
//     long: from position k - 1;
//   - `second` missing, or directly at the start of what follows `first`: empty.
// Example: textBetween("3//q((B))", "((", "))") == "B".
Text textBetween(std::string_view text, std::string_view first, std::string_view second);
// The same cut as a view into `text`.
std::string_view textBetweenView(std::string_view text, std::string_view first,
                                 std::string_view second);
// The same when findText(text, first) is known already: `firstAt`, with `first` being
// `firstLength` bytes long.
std::string_view textBetweenFound(std::string_view text, int32_t firstAt, size_t firstLength,
                                  std::string_view second);

// A question line made ready for cutting: converted to half width, its first colon
// (ASCII or full width) replaced by `bankSeparator`, and the last `leftWrap` and the last
// `rightWrap` each doubled, so that brackets inside the question text stay apart from
// the answer brackets. Wraps are matched ignoring ASCII letter case from the last
// case-exact occurrence on (from the start when there is none).
// Example: rewriteQuestionLine("3：是().（B）", "//", "(", ")") == "3//是().((B))".
Text rewriteQuestionLine(std::string_view line, std::string_view bankSeparator,
                         std::string_view leftWrap, std::string_view rightWrap);

// The option text under `label` (matched as configured, against the upper-cased
// half-width option line), in that normal form, up to the two blanks that end it.
// Example: extractOptionText("a:x  b:ｙz  ", "B:") == "YZ".
Text extractOptionText(std::string_view optionLine, std::string_view label);

// The option text under `label` exactly as it stands on the line, up to the two
// blanks that end it; nullopt when the label does not occur on the line as it is (a
// retyped label is found only in the folded form, by extractOptionText).
// Example: extractRawOptionText("A:“qs”  B:x  ", "A:") == "“qs”".
std::optional<Text> extractRawOptionText(std::string_view optionLine, std::string_view label);

// The question number printed on a question line: the half-width digits before its
// first colon (ASCII or full width). Empty when the line has no colon or anything but
// digits stands before it. Example: printedQuestionNumber("１２：q()") == "12".
Text printedQuestionNumber(std::string_view questionLine);

}  // namespace drill
