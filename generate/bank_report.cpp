// The import report; see bank_report.h.
#include "generate/bank_report.h"

#include <algorithm>
#include <string>
#include <unordered_map>

#include "core/list.h"
#include "core/number.h"
#include "core/texts.h"

namespace drill {
namespace {

constexpr size_t kListedLines = 10;

// The folds under which the marking compares option texts and questions.
Text answerFold(std::string_view text) { return toHalfWidth(toUpperText(text)); }
Text questionFold(std::string_view text) { return toUpperText(toHalfWidth(text)); }

std::string_view titleOf(BankFault fault) {
  switch (fault) {
    case BankFault::TooFewAnswers:
      return texts::reportTooFewAnswers;
    case BankFault::RepeatedAnswers:
      return texts::reportRepeatedAnswers;
    case BankFault::ConflictingAnswers:
      return texts::reportConflictingAnswers;
    case BankFault::NoSeparator:
      return texts::reportNoSeparator;
  }
  return {};
}

}  // namespace

bool BankFindings::clean() const {
  for (const std::vector<int32_t>& found : lines) {
    if (!found.empty()) return false;
  }
  return true;
}

BankFindings findBankFaults(std::span<const std::string_view> lines, const Settings& settings) {
  BankFindings findings;
  findings.questions = static_cast<int32_t>(lines.size());
  auto add = [&](BankFault fault, int32_t line) {
    findings.lines[static_cast<int>(fault)].push_back(line);
  };
  const int32_t labelCount = listSize(settings.labels);

  struct Question {
    Text firstAnswer;  // the folded correct answer of its first line
    int32_t firstLine = 0;
    bool conflicting = false;
  };
  std::unordered_map<Text, Question> questions;
  std::vector<std::pair<Text, int32_t>> asked;  // folded question and line, in bank order

  for (size_t i = 0; i < lines.size(); ++i) {
    const int32_t number = static_cast<int32_t>(i + 1);
    const std::string_view line = lines[i];
    if (line.empty() || settings.separator.empty() || findText(line, settings.separator) < 1) {
      add(BankFault::NoSeparator, number);
      continue;
    }
    const TextList fields = splitText(line, settings.separator);
    if (listSize(fields) < labelCount + 1) add(BankFault::TooFewAnswers, number);

    // Only the answers a sheet shows can be confused with each other.
    const int32_t shown = std::min(listSize(fields), labelCount + 1);
    std::vector<Text> seen;
    bool repeated = false;
    for (int32_t f = 2; f <= shown && !repeated; ++f) {
      Text folded = answerFold(listItem(fields, f));
      for (const Text& other : seen) repeated = repeated || other == folded;
      seen.push_back(std::move(folded));
    }
    if (repeated) add(BankFault::RepeatedAnswers, number);

    if (listSize(fields) >= 2) {
      Text question = questionFold(listItem(fields, 1));
      Text answer = answerFold(listItem(fields, 2));
      auto [it, fresh] = questions.try_emplace(question, Question{answer, number, false});
      if (!fresh && it->second.firstAnswer != answer) it->second.conflicting = true;
      asked.emplace_back(std::move(question), number);
    }
  }
  for (const auto& [question, line] : asked) {
    if (questions[question].conflicting) add(BankFault::ConflictingAnswers, line);
  }
  for (std::vector<int32_t>& found : findings.lines) std::sort(found.begin(), found.end());
  return findings;
}

Text formatBankReport(const BankFindings& findings) {
  if (findings.clean()) {
    return concatText(texts::reportCleanStart, intToText(findings.questions),
                      texts::reportCleanEnd);
  }
  Text report;
  for (int kind = 0; kind < 4; ++kind) {
    const std::vector<int32_t>& found = findings.lines[kind];
    if (found.empty()) continue;
    report += concatText(titleOf(static_cast<BankFault>(kind)),
                         intToText(static_cast<int32_t>(found.size())), texts::reportLines);
    for (size_t i = 0; i < found.size() && i < kListedLines; ++i) {
      if (i > 0) report += ",";
      report += intToText(found[i]);
    }
    if (found.size() > kListedLines) report += texts::reportMore;
    report += concatText(texts::reportLineEnd, "\r\n");
  }
  return report;
}

Text bankReport(std::span<const std::string_view> lines, const Settings& settings) {
  return formatBankReport(findBankFaults(lines, settings));
}

}  // namespace drill
