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

    if (holdsAnswerBracket(listItem(fields, 1), settings)) add(BankFault::AnswerBracket, i);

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

bool holdsAnswerBracket(std::string_view question, const Settings& settings) {
  return holdsFoldedAnswerBracket(normalizeQuestion(question), normalizeQuestion(settings.leftWrap),
                                  normalizeQuestion(settings.rightWrap), answerLetters(settings));
}

bool holdsFoldedAnswerBracket(std::string_view question, std::string_view left,
                              std::string_view right, std::string_view letters) {
  if (left.empty() || right.empty()) return false;
  // Each left wrap in turn, with the first right wrap after it.
  std::string_view rest = question;
  for (;;) {
    const int32_t open = findText(rest, left);
    if (open < 1) return false;
    rest.remove_prefix(static_cast<size_t>(open - 1) + left.size());
    const int32_t close = findText(rest, right);
    if (close < 1) return false;
    const std::string_view inside = trimBlanksView(rest.substr(0, static_cast<size_t>(close - 1)));
    if (inside.empty()) return true;
    if (inside.size() == 1 && letters.find(inside[0]) != std::string_view::npos) return true;
  }
}

Text answerLetters(const Settings& settings) {
  Text letters;
  for (const Text& label : settings.labels.items()) {
    const Text folded = normalizeQuestion(label);
    if (!folded.empty() && folded[0] >= 'A' && folded[0] <= 'Z') letters += folded[0];
  }
  return letters;
}

}  // namespace drill::rule
