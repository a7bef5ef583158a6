// The review header of a marked sheet: how it is made, and how a sheet that carries
// one is recognised.
#pragma once

#include <string_view>

#include "check/mark_answers.h"
#include "core/settings.h"
#include "core/text.h"

namespace drill {

// The review header of a sheet with these marks (in sheet order): an entry for each
// question marked wrong, left blank or not found in the key, "<number>:<the pupil's
// answer>," in the first line (upper case) and "<number>:<the right letter>," in the
// second (upper case, half width), with "?" as the right letter of a question not found
// in the key; each line ends in CR LF. "已批阅,你的答案全部正确！" and CR LF when there
// is no entry. Ctrl-Z is left out: standing as a character of its own it would end the
// marked sheet's text when it is read again, cut the header off before its line break
// and let a second marking add a second header.
// Example: for a wrong "2:c" against B, "已批阅,你的答案:2:C,\r\n已批阅,正确答案:2:B,\r\n".
Text reviewHeader(const QuestionMarks& marks);

// Whether a sheet carries a review header, and so is left alone: its first line holds
// "已批阅,你" as it stands, in a sheet of at least one question pair (two lines), or in
// its half-width form with its first colon replaced and its last wraps doubled (as a
// question line is made ready for cutting, rewriteQuestionLine), in a sheet of at least
// two pairs. So "已批阅，你" with a full-width comma is found from the second pair on,
// and a sheet of one line is never found reviewed.
bool isReviewedSheet(std::string_view sheetText, const Settings& settings);

}  // namespace drill
