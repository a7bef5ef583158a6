// How a sheet is marked, said as plainly as it can be: the definition of marking.
//
// markAnswersByRule walks the sheet pair by pair and, for every question, the whole key
// line by line. markAnswers (mark_answers.h) is the engine that gives the same results
// fast; the tests and the fuzz target hold the two equal.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "check/mark_answers.h"
#include "core/settings.h"
#include "core/text.h"

namespace drill {

// A question line cut into its parts.
struct QuestionCut {
  Text number;    // the number printed before the colon, or the pair's number when none is
  Text question;  // the text between the colon and the answer bracket, in half width
  Text key;       // the question in the form it is compared with the key's in
  Text answer;    // the pupil's answer: half width, outer blanks dropped
};

// Cuts the question line of pair `pairNumber` (1-based) by the cuts of sheet_reader.h:
// the line made ready for cutting (rewriteQuestionLine), the question between the
// separator and the doubled left wrap, the pupil's answer between the doubled wraps.
// Example: cutQuestionLine("3：是().（ｂ ）", 1, Settings()) gives number "3",
// question "是().", key "是().", answer "b".
QuestionCut cutQuestionLine(std::string_view line, size_t pairNumber, const Settings& settings);

// The form in which a pupil's answer and a letter are compared: "b", "Ｂ" and "B" are
// one answer. Example: comparableLetter("ｂ") == "B".
Text comparableLetter(std::string_view letter);

// The number (1-based) of the option that carries `correctAnswer`, among the first
// kLabelsTried labels that have a letter: the last one that equals it exactly as it
// stands on the line; when none does, the last one that equals it folded (an option
// retyped in another width or case). 0 when none.
// Example: answerOption("A:x  B:X  C:y  ", "X", Settings()) == 2, and for "x" it is 1.
int32_t answerOption(std::string_view optionLine, std::string_view correctAnswer,
                     const Settings& settings);

// The text of the option under the pupil's letter, for the class statistics: as it
// stands on the line, or folded when its label is found only folded. Empty for an empty
// answer or one that is no letter of the first kLabelsTried labels.
// Example: chosenOption("A:x  B:y  ", "b", Settings()) == "y".
Text chosenOption(std::string_view optionLine, std::string_view answer, const Settings& settings);

// Marks one sheet against a key, with the same results as markAnswers.
// A sheet that carries a review header (isReviewedSheet) is not marked. The sheet is read
// in pairs of lines, a question line and the option line under it; an odd last line is
// no pair. For each question the key lines are visited in order: a line whose question
// differs, or which has no correct answer, or whose correct answer is not among this
// pair's options (another version of the question), is passed over; a line that remains
// makes the question right when the pupil's answer is its letter, and the walk goes on;
// otherwise the question is wrong (or blank) and the walk ends. A question no key line
// decides is not in the key.
SheetMarks markAnswersByRule(std::string_view keyText, std::string_view sheetText,
                             const Settings& settings);

}  // namespace drill
