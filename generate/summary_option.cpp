// Summary options, the rule: the table of wordings and the match; see summary_option.h.
#include "generate/summary_option.h"

#include "core/text.h"
#include "core/texts.h"

namespace drill {

std::span<const SummaryRule> summaryRules() {
  using M = SummaryRule::Match;
  static const SummaryRule kRules[] = {
      {M::Prefix, texts::summaryPrefixAbove},
      {M::Prefix, texts::summaryPrefixStated},
      {M::Whole, texts::summaryAllRight},
      {M::Whole, texts::summaryAllWrong},
      {M::Whole, texts::summaryAllAre},
      {M::Whole, texts::summaryNoneAre},
      {M::Whole, texts::summaryAllCorrect},
      {M::Whole, texts::summaryAllIncorrect},
      {M::Whole, texts::summaryAllTrue},
      {M::Whole, texts::summaryAllFalse},
      // "其他选项均可", "其余都对": the options other than this one.
      {M::Prefix, texts::summaryPrefixOtherOptions},
      {M::Prefix, texts::summaryPrefixOtherOptionsAlt},
      {M::Prefix, texts::summaryPrefixRestOptions},
      {M::Prefix, texts::summaryPrefixOthersAll},
      {M::Prefix, texts::summaryPrefixOthersAllAlt},
      {M::Prefix, texts::summaryPrefixRestAll},
      {M::Prefix, texts::summaryPrefixOthersEach},
      {M::Prefix, texts::summaryPrefixOthersEachAlt},
      {M::Prefix, texts::summaryPrefixRestEach},
      {M::Whole, texts::summaryAllMistaken},
      {M::Whole, texts::summaryAllProper},
      {M::Whole, texts::summaryNoneProper},
      {M::Whole, texts::summaryEachProper},
      {M::Whole, texts::summaryEachImproper},
      {M::Whole, texts::summaryWhollyRight},
      {M::Whole, texts::summaryWhollyWrong},
  };
  return kRules;
}

bool isSummaryOption(std::string_view answer) {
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
