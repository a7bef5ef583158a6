// The import report: what will go wrong with a bank, before a class sees it.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/text.h"

namespace drill {

// The kinds of fault, in the order the report lists them.
enum class BankFault {
  TooFewAnswers,       // fewer answers than labels: left out of sheets
  RepeatedAnswers,     // two used answers equal after the half-width and upper-case folds
  ConflictingAnswers,  // a question that occurs again with another correct answer
  NoSeparator,         // an empty line, or one without the separator
};

struct BankFindings {
  int32_t questions = 0;  // lines in the bank
  // Line numbers (1-based) per kind, indexed by BankFault.
  std::vector<int32_t> lines[4];
  bool clean() const;
};

// Looks for every kind of fault; the bank is not changed. What each kind means is
// defined by rule::findBankFaults (bank_report_rule.h); this is the engine, which finds
// the same on banks of a million lines. A line counts under one kind at most among
// TooFewAnswers and NoSeparator (an empty line or one without the separator is only
// NoSeparator).
BankFindings findBankFaults(std::span<const std::string_view> lines, const Settings& settings);

// The report in Chinese: one line per kind found, with the count and the first ten line
// numbers ("答案少于题标数,生成时跳过:2行,第3,7行"), CR LF after each; a clean bank gives
// "题库共N题,未发现问题.".
Text formatBankReport(const BankFindings& findings);

// Both in one.
Text bankReport(std::span<const std::string_view> lines, const Settings& settings);

}  // namespace drill
