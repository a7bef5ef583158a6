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
  const size_t labelCount = static_cast<size_t>(listSize(settings.labels));

  // A question and its correct answer by the hashes of their folded forms: a bank of a
  // million lines is not copied to find the few questions asked twice.
  struct Asked {
    size_t question, answer;
    int32_t line;
  };
  std::vector<Asked> asked;
  asked.reserve(lines.size());
  const std::hash<std::string_view> hash;

  std::vector<Text> shown;
  for (size_t i = 0; i < lines.size(); ++i) {
    const int32_t number = static_cast<int32_t>(i + 1);
    const std::string_view line = lines[i];
    if (line.empty() || settings.separator.empty() || findText(line, settings.separator) < 1) {
      add(BankFault::NoSeparator, number);
      continue;
    }
    const std::vector<std::string_view> fields = splitTextViews(line, settings.separator);
    if (fields.size() < labelCount + 1) add(BankFault::TooFewAnswers, number);

    // Only the answers a sheet shows can be confused with each other.
    shown.clear();
    for (size_t f = 1; f < fields.size() && f <= labelCount; ++f) {
      shown.push_back(normalizeAnswer(fields[f]));
    }
    std::sort(shown.begin(), shown.end());
    if (std::adjacent_find(shown.begin(), shown.end()) != shown.end()) {
      add(BankFault::RepeatedAnswers, number);
    }

    if (fields.size() >= 2) {
      asked.push_back(
          {hash(normalizeQuestion(fields[0])), hash(normalizeAnswer(fields[1])), number});
    }
  }

  // Lines of one question next to each other; a group whose answers differ is checked
  // again on the texts themselves, so that a clash of hashes never reports a line.
  std::sort(asked.begin(), asked.end(), [](const Asked& x, const Asked& y) {
    return x.question != y.question ? x.question < y.question : x.line < y.line;
  });
  for (size_t start = 0; start < asked.size();) {
    size_t end = start + 1;
    bool differ = false;
    while (end < asked.size() && asked[end].question == asked[start].question) {
      differ = differ || asked[end].answer != asked[start].answer;
      ++end;
    }
    if (differ) {
      std::unordered_map<Text, std::vector<std::pair<Text, int32_t>>> byText;
      for (size_t k = start; k < end; ++k) {
        const std::vector<std::string_view> fields =
            splitTextViews(lines[static_cast<size_t>(asked[k].line - 1)], settings.separator);
        byText[normalizeQuestion(fields[0])].emplace_back(normalizeAnswer(fields[1]),
                                                          asked[k].line);
      }
      for (const auto& group : byText) {
        const std::vector<std::pair<Text, int32_t>>& answers = group.second;
        const Text& first = answers.front().first;
        const bool conflicting =
            std::any_of(answers.begin(), answers.end(),
                        [&](const auto& answer) { return answer.first != first; });
        for (const auto& answer : answers) {
          if (conflicting) add(BankFault::ConflictingAnswers, answer.second);
        }
      }
    }
    start = end;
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
