// Summary options; see summary_option.h.
#include "generate/summary_option.h"

#include <algorithm>
#include <array>

#include "core/text.h"
#include "core/texts.h"

namespace drill {

std::span<const SummaryRule> summaryRules() {
  using M = SummaryRule::Match;
  static const SummaryRule kRules[] = {
      {M::Prefix, texts::summaryPrefixAbove}, {M::Prefix, texts::summaryPrefixStated},
      {M::Whole, texts::summaryAllRight},     {M::Whole, texts::summaryAllWrong},
      {M::Whole, texts::summaryAllAre},       {M::Whole, texts::summaryNoneAre},
      {M::Whole, texts::summaryAllCorrect},   {M::Whole, texts::summaryAllIncorrect},
      {M::Whole, texts::summaryAllTrue},      {M::Whole, texts::summaryAllFalse},
  };
  return kRules;
}

bool isSummaryOption(std::string_view answer) {
  // Every rule starts with a Chinese character that no fold makes or changes, so the
  // folded, trimmed answer starts with a rule only if the answer does once the blanks
  // the trim would drop are skipped. Those two looks reject nearly every answer of a
  // bank, "上海" included, without a copy; the first byte alone (a blank, or the lead
  // byte of a rule's first character) rejects most.
  static const std::array<bool, 256> kMayStart = [] {
    std::array<bool, 256> may{};
    for (const char blank : {' ', '\t', '\xa1'}) may[static_cast<unsigned char>(blank)] = true;
    for (const SummaryRule& rule : summaryRules())
      may[static_cast<unsigned char>(rule.text[0])] = true;
    return may;
  }();
  if (answer.empty() || !kMayStart[static_cast<unsigned char>(answer[0])]) return false;
  size_t pos = 0;
  while (pos < answer.size()) {
    if (answer[pos] == ' ' || answer[pos] == '\t') {
      ++pos;
    } else if (pos + 1 < answer.size() && answer[pos] == '\xa1' && answer[pos + 1] == '\xa1') {
      pos += 2;
    } else {
      break;
    }
  }
  const std::string_view rest = answer.substr(pos);
  if (std::none_of(summaryRules().begin(), summaryRules().end(),
                   [&](const SummaryRule& rule) { return rest.starts_with(rule.text); })) {
    return false;
  }
  // The fold first: a full-width blank becomes an ASCII one and is trimmed with the rest.
  // A text without a byte the fold looks at is its own folded form, and is not copied.
  Text copy;
  std::string_view folded;
  if (answer.find_first_of("\xa1\xa3") == std::string_view::npos) {
    folded = trimBlanksView(answer);
  } else {
    copy = trimBlanks(toHalfWidth(answer));
    folded = copy;
  }
  for (const SummaryRule& rule : summaryRules()) {
    if (rule.match == SummaryRule::Match::Whole ? folded == rule.text
                                                : folded.starts_with(rule.text)) {
      return true;
    }
  }
  return false;
}

}  // namespace drill
