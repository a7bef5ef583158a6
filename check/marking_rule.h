// How a sheet is marked, said as plainly as it can be: the definition of marking.
//
// markAnswersByRule finds the sheet's questions, reads each one as the pupil left it and
// looks it up by a walk over the whole key. markAnswers (mark_answers.h) is the engine
// that gives the same results fast; the tests and the fuzz target hold the two equal.
// The engine calls the per-question functions here for the questions its fast path
// does not settle.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "check/mark_answers.h"
#include "core/settings.h"
#include "core/text.h"

namespace drill {

// --- Finding the questions -------------------------------------------------------------

// Whether a line is shaped as a question line: digits (half or full width) from its first
// byte, then ":" or "：". Example: isNumberedLine("１２：q()") == true, "姓名:张三" is not.
bool isNumberedLine(std::string_view line);

// The questions of a sheet in turn: each question line with the option line under it.
// An option line is a line that begins, after blanks and in the folded form
// (normalizeAnswer), with the first option label (any line not numbered when no label
// is set). Its question line is the nearest numbered line above it since the last
// option line, or, when there is none, the nearest line that is not blank. Every other
// line (a name on top, an empty line, a note, an option line with no question above
// it) is passed over.
// Example: the lines "姓名:张三", "", "1:q(B)", "A:x  B:y  " give one question.
class QuestionWalk {
 public:
  // The questions of `text` from byte `from` on, which must start a line.
  QuestionWalk(std::string_view text, const Settings& settings, size_t from = 0);
  // Where the walk goes on: the start of the line after the last option line given.
  size_t position() const { return at_; }
  // The next question; false after the last.
  bool next(std::string_view& questionLine, std::string_view& optionLine);

 private:
  bool isOptionLine(std::string_view line) const;

  std::string_view text_;
  size_t at_;
  bool anyLabel_;
  Text rawFirstLabel_, firstLabel_;  // as set, and folded
};

// The pupil's name from a line before the first question: a line "姓名:<name>" (either
// colon), or else the first line that is not blank when it is short (at most
// kShortNameLine bytes). Empty when there is none. `before` is the text up to the
// first question line. Example: pupilNameBefore("张三 五(2)班\r\n") == "张三 五(2)班".
inline constexpr size_t kShortNameLine = 24;
Text pupilNameBefore(std::string_view before);

// --- Reading one question line ---------------------------------------------------------

// A question line read one way: the question, its number and what the pupil wrote.
struct QuestionCut {
  Text number;    // printed before the colon, or the question's place on the sheet
  Text question;  // as it stands after the colon, in half width
  Text key;       // the question in compared form (normalizeQuestion)
  Text written;   // what stands in the answer bracket, outer blanks dropped
};

// The usual reading: the question up to the line's last left wrap, and what stands
// between it and the last right wrap after it (or the end of the line when the right
// wrap is missing). A line without a left wrap is read as readLetterAtEnd reads it.
// Wraps are found in their half-width form in the half-width line; text after the
// answer bracket is left out. `place` is the question's place on the sheet (1-based).
// Example: cutAtAnswerBracket("3：是().（ｂ ）", 1, Settings()) gives number "3",
// question "是().", key "是().", written "b"; "2:q?(C" gives question "q?", written "C".
QuestionCut cutAtAnswerBracket(std::string_view line, size_t place, const Settings& settings);

// The reading of a line with no answer bracket: when it ends in a lone answer letter
// (blanks around it allowed, no ASCII letter or digit just before it), the question is
// what stands before that letter and the letter is what was written; else the whole
// text after the colon is the question and nothing was written.
// Example: "2:q?C" gives question "q?", written "C"; "2:pH" gives question "pH".
QuestionCut readLetterAtEnd(std::string_view line, size_t place, const Settings& settings);

// The ways a question line may be read, the most likely first: the usual reading, and
// when text follows the answer bracket (so that the bracket may be one inside the
// question) the whole line read by readLetterAtEnd.
std::vector<QuestionCut> readingsOf(std::string_view line, size_t place, const Settings& settings);

// Whether `text` is one of the answer letters ("b", "Ｂ" and "B" are one letter).
bool isAnswerLetter(std::string_view text, const Settings& settings);

// The pupil's answer from what was written in the answer bracket, in this order: a
// letter as it is; a letter followed by the punctuation of a label ("B.", "B、", "B:",
// "B．", "B：") as that letter; the whole text of exactly one of the options (compared
// folded) as that option's letter; anything else as it is. When nothing was written,
// the one bracket pair inside `question` that holds an answer (read the same way), if
// exactly one does. Example: pupilAnswer("", "在(b)小时内", options, settings) == "b".
Text pupilAnswer(std::string_view written, std::string_view question, std::string_view optionLine,
                 const Settings& settings);

// "b", "Ｂ" and "B" are one answer. Example: comparableLetter("ｂ") == "B".
Text comparableLetter(std::string_view letter);

// --- Looking the question up -----------------------------------------------------------

// The two forms a question is looked up in: as it stands (Compared: normalizeQuestion),
// and when that finds nothing, loosely (Loose: also without blanks at its ends, with
// every pair of the wraps inside it, half or full width, compared as empty, and without
// empty pairs at its end).
// Example: questionForm(Loose, " 在（ b ）小时内 ", Settings()) == "在()小时内".
enum class QuestionForm { Compared, Loose };
Text questionForm(QuestionForm form, std::string_view question, const Settings& settings);

// Which key lines hold a question: a walk over the whole key in the rule, an index in
// the engine.
class KeyLookup {
 public:
  virtual ~KeyLookup() = default;
  // The key lines (1-based, in key order, empty lines left out) whose first field, in
  // `form`, is `question` (which is in that form already).
  virtual std::vector<int32_t> linesWith(QuestionForm form, std::string_view question) = 0;
};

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

// One question's mark with the texts it points to (the key fields point into the key).
struct RuleMark {
  Text number, question, answer, chosen;
  QuestionMark mark;  // its sheet-side texts point into the texts above
  RuleMark() = default;
  RuleMark(const RuleMark&) = delete;  // the views would point into the original
};

// Marks one question against the key. Each reading of the question line (readingsOf),
// in turn, is looked up as it stands and then loosely; the first lookup in which a key
// line decides gives the mark. In a lookup the key lines are visited in order: one
// without a correct answer, or whose correct answer is not among the options (another
// version of the question), is passed over; one that remains makes the question right
// when the pupil's answer is its letter, and the walk goes on; otherwise the question is
// wrong (or blank) and the walk ends. When no key line decides, the question is not in
// the key, read the usual way.
void markQuestion(std::string_view questionLine, std::string_view optionLine, size_t place,
                  std::span<const std::string_view> keyLines, KeyLookup& lookup,
                  const Settings& settings, RuleMark& out);

// Marks one sheet against a key, with the same results as markAnswers. A sheet that
// carries a review header (isReviewedSheet) is not marked.
SheetMarks markAnswersByRule(std::string_view keyText, std::string_view sheetText,
                             const Settings& settings);

}  // namespace drill
