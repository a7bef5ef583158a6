// Summary options; see summary_option.h.
#include "generate/summary_option.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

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

namespace {

// The two bytes at `pos` as one number.
uint16_t characterCode(std::string_view text, size_t pos) {
  return static_cast<uint16_t>(static_cast<unsigned char>(text[pos]) << 8 |
                               static_cast<unsigned char>(text[pos + 1]));
}

}  // namespace

bool isSummaryOption(std::string_view answer) {
  // Every rule starts with a Chinese character that no fold makes or changes, so once
  // the blanks the trim would drop are skipped, the answer's first character must be
  // the first character of a rule. That one look rejects nearly every answer of a bank
  // without a copy.
  static const std::vector<uint16_t> kFirstCharacters = [] {
    std::vector<uint16_t> firsts;
    for (const SummaryRule& rule : summaryRules()) firsts.push_back(characterCode(rule.text, 0));
    std::sort(firsts.begin(), firsts.end());
    firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
    return firsts;
  }();
  // The first byte alone rejects nearly every answer: it must be a blank or the lead
  // byte of a rule's first character.
  static const std::array<bool, 256> kMayStart = [] {
    std::array<bool, 256> may{};
    for (const unsigned char blank : {' ', '\t', '\xa1'}) may[blank] = true;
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
  if (pos + 1 >= answer.size()) return false;
  const uint16_t first = characterCode(answer, pos);
  if (!std::binary_search(kFirstCharacters.begin(), kFirstCharacters.end(), first)) return false;
  // No fold makes or changes a rule's characters, so the folded answer starts with a rule
  // only if the answer does from this character on: most answers that share a rule's
  // first character ("上海") are told apart here, without the fold.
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
