// The marking engine's cut of an ordinary question line in place, without the copies
// the rule's usual reading (cutAtAnswerBracket, marking_rule.h) makes. For the engine
// only: where it cuts a line at all, it gives exactly that reading, which a test holds
// it to.
#pragma once

#include <string_view>

#include "core/settings.h"
#include "core/text.h"

namespace drill {

// A question line's parts as views into the line or into a text the cut made.
struct QuestionCutView {
  std::string_view number, question, key, written;
};

// Whether the settings let a line be cut in place: one-byte wraps that no fold changes,
// and a separator that cannot occur in a printed number or be confused with a wrap or
// the colon.
bool allowsPlainCut(const Settings& settings);

// Cuts the usual line "<digits>:<question>(<answer>)<rest>" that no fold changes, with
// exactly one left wrap after the colon, before the last right wrap, and no doubled wrap.
// The key is a view into the line unless the question holds a lower-case letter; then
// it is made into `madeKey`. False, with `cut` undefined, for any other line; the
// settings must allow plain cuts.
// Example: "12:q(B)" gives number "12", question "q", key "Q" (made), written "B".
bool cutPlainLine(std::string_view line, const Settings& settings, Text& madeKey,
                  QuestionCutView& cut);

}  // namespace drill
