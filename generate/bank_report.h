// The import report: what will go wrong with a bank, before a class sees it, and where a
// pupil may write an answer inside a question.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/text.h"

namespace drill {

// The kinds of finding, in the order the report lists them: four faults, then a note.
enum class BankFault {
  TooFewAnswers,       // fewer answers than labels: left out of sheets
  RepeatedAnswers,     // two used answers equal after the half-width and upper-case folds
  ConflictingAnswers,  // a question that occurs again with another correct answer
  NoSeparator,         // an empty line, or one without the separator
  // A note, not a fault: the question holds a bracket of the answer wraps with nothing or
  // one letter in it ("( )", "（ ）", "(A)"), where a pupil may write the answer.
  AnswerBracket,
};
inline constexpr int kBankFindingKinds = 5;

struct BankFindings {
  int32_t questions = 0;  // lines in the bank
  // Line numbers (1-based) per kind, indexed by BankFault.
  std::vector<int32_t> lines[kBankFindingKinds];
  // No fault: nothing is left out of a sheet, confused or marked against two answers.
  // An AnswerBracket note does not count: such a bank is used whole, and the marking
  // reads a letter written in the bracket.
  bool clean() const;
  // Nothing to report at all, notes included.
  bool nothingFound() const;
};

// Looks for every kind of fault; the bank is not changed. What each kind means is
// defined by rule::findBankFaults (bank_report_rule.h); this is the engine, which finds
// the same on banks of a million lines. A line counts under one kind at most among
// TooFewAnswers and NoSeparator (an empty line or one without the separator is only
// NoSeparator).
BankFindings findBankFaults(std::span<const std::string_view> lines, const Settings& settings);

// The report in Chinese: one line per kind found, with the count and the first ten line
// numbers ("答案少于题标数,生成时跳过:2行,第3,7行"), CR LF after each; a bank with nothing
// found gives "题库共N题,未发现问题.".
Text formatBankReport(const BankFindings& findings);

// Both in one.
Text bankReport(std::span<const std::string_view> lines, const Settings& settings);

}  // namespace drill
