// Summary options; see summary_option.h.
#include "generate/summary_option.h"

#include <algorithm>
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
  // The folds never touch a Chinese character, so a summary option holds the first
  // character of some rule as it stands. One walk over the characters, without a copy,
  // rejects nearly every answer of a bank.
  static const std::vector<uint16_t> kFirstCharacters = [] {
    std::vector<uint16_t> firsts;
    for (const SummaryRule& rule : summaryRules()) firsts.push_back(characterCode(rule.text, 0));
    std::sort(firsts.begin(), firsts.end());
    firsts.erase(std::unique(firsts.begin(), firsts.end()), firsts.end());
    return firsts;
  }();
  bool candidate = false;
  for (size_t pos = 0; pos + 1 < answer.size() && !candidate;) {
    if (static_cast<unsigned char>(answer[pos]) < 0x80) {
      ++pos;
      continue;
    }
    const uint16_t code = characterCode(answer, pos);
    for (const uint16_t first : kFirstCharacters) candidate = candidate || first == code;
    pos += 2;
  }
  if (!candidate) return false;
  // The fold first: a full-width blank becomes an ASCII one and is trimmed with the rest.
  const Text folded = trimBlanks(toHalfWidth(answer));
  for (const SummaryRule& rule : summaryRules()) {
    if (rule.match == SummaryRule::Match::Whole ? folded == rule.text
                                                : folded.starts_with(rule.text)) {
      return true;
    }
  }
  return false;
}

}  // namespace drill
