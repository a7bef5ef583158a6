// What the import report finds: the definition, written plainly. The engine
// (findBankFaults in bank_report.h) finds the same, walking a large bank in two halves at
// once and finding repeated questions by their hashes; tests and fuzz targets hold it to
// this function. Slow on large banks: every question is compared with every other.
#pragma once

#include <span>
#include <string_view>

#include "core/settings.h"
#include "generate/bank_report.h"

namespace drill::rule {

// Each line of the bank, in turn (line numbers from 1):
// - NoSeparator: the line is empty, or the separator is empty or not in it; nothing
//   else is looked for in it;
// - TooFewAnswers: it splits into fewer fields than the labels and the question;
// - RepeatedAnswers: two of the answers a sheet shows (the first L) are equal once
//   folded as the marking folds answers (normalizeAnswer);
// - AnswerBracket: its question (field 1) holds an answer bracket (holdsAnswerBracket);
// then, over the lines with a question and an answer:
// - ConflictingAnswers: another line asks the same question, folded as the marking
//   folds questions (normalizeQuestion), with another folded correct answer.
// Example: {"q//a//b//c//d", "Q//b//a//c//d"} gives ConflictingAnswers {1, 2}.
BankFindings findBankFaults(std::span<const std::string_view> lines, const Settings& settings);

// Whether `question` holds a bracket a pupil may write the answer in: the left wrap, then
// nothing but blanks or the letter of a label ("A" of "A:"), then the right wrap. The
// question, the wraps and the labels are folded as the marking folds questions
// (normalizeQuestion), so that half and full width and letter case count alike. Empty
// wraps make no bracket. Examples, under the default settings: "安全色中的（ ）表示提示"
// and "选(b)还是" hold one; "(20-8)÷4=", "f(x)=2x" and "(AB)" do not.
bool holdsAnswerBracket(std::string_view question, const Settings& settings);

// The same for a question already folded, the folded wraps, and the labels' letters
// folded (answerLetters).
bool holdsFoldedAnswerBracket(std::string_view question, std::string_view left,
                              std::string_view right, std::string_view letters);
// The labels' first characters that are ASCII letters, folded: "ABCD" for "A:,B:,C:,D:".
Text answerLetters(const Settings& settings);

}  // namespace drill::rule
