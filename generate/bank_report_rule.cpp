// What the import report finds; see bank_report_rule.h.
#include "generate/bank_report_rule.h"

#include <algorithm>
#include <vector>

#include "core/list.h"
#include "core/text.h"

namespace drill::rule {

BankFindings findBankFaults(std::span<const std::string_view> lines, const Settings& settings) {
  BankFindings findings;
  findings.questions = static_cast<int32_t>(lines.size());
  auto add = [&](BankFault fault, size_t index) {
    findings.lines[static_cast<int>(fault)].push_back(static_cast<int32_t>(index + 1));
  };
  const int32_t labelCount = listSize(settings.labels);

  // Each line's question and correct answer as the marking compares them; empty for a
  // line without both.
  struct Asked {
    bool asked = false;
    Text question, answer;
  };
  std::vector<Asked> asked(lines.size());

  for (size_t i = 0; i < lines.size(); ++i) {
    const std::string_view line = lines[i];
    if (line.empty() || settings.separator.empty() || findText(line, settings.separator) < 1) {
      add(BankFault::NoSeparator, i);
      continue;
    }
    const TextList fields = splitText(line, settings.separator);
    if (listSize(fields) < labelCount + 1) add(BankFault::TooFewAnswers, i);

    // Fields 2 .. shown + 1 are the answers a sheet shows.
    const int32_t shown = std::min(listSize(fields) - 1, labelCount);
    bool repeated = false;
    for (int32_t f = 2; f <= shown + 1; ++f) {
      for (int32_t g = 2; g < f; ++g) {
        if (normalizeAnswer(listItem(fields, f)) == normalizeAnswer(listItem(fields, g))) {
          repeated = true;
        }
      }
    }
    if (repeated) add(BankFault::RepeatedAnswers, i);

    if (listSize(fields) >= 2) {
      asked[i] = {true, normalizeQuestion(listItem(fields, 1)),
                  normalizeAnswer(listItem(fields, 2))};
    }
  }

  for (size_t i = 0; i < lines.size(); ++i) {
    for (size_t j = 0; j < lines.size(); ++j) {
      if (j != i && asked[i].asked && asked[j].asked && asked[i].question == asked[j].question &&
          asked[i].answer != asked[j].answer) {
        add(BankFault::ConflictingAnswers, i);
        break;
      }
    }
  }
  return findings;
}

}  // namespace drill::rule
