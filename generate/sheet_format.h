// The exercise sheet format, as a pure function: drawn bank lines in, sheet text out.
// The engine: its plain definition is rule::formatSheet (sheet_rule.h).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/text.h"
#include "generate/random_source.h"

namespace drill {

struct FormattedSheet {
  Text text;  // the sheet in the inner form
  // Lines with fewer answers than there are labels, in drawn order: they are left out
  // and their numbers stay unused.
  std::vector<std::string_view> rejectedLines;
};

// Every drawn line is split at settings.separator; a line with at least as many answers
// as settings.labels becomes a question block:
//   <i>:<question><leftWrap><rightWrap>CR LF
//   <label 1><answer>  <label 2><answer>  ... CR LF
// where i is the line's position in `drawnLines` counted from `firstNumber` (a sheet
// formatted in parts continues its numbering) and the answers 2 .. L + 1
// stand in a fresh random order (summary options such as "以上都对" stay last).
// Example: {"3+4=//7//6//8//9", "5-2=//3"} gives a two-line sheet starting "1:3+4=()"
// and rejects "5-2=//3".
FormattedSheet formatSheet(std::span<const std::string_view> drawnLines, const Settings& settings,
                           RandomSource& random, int32_t firstNumber = 1);

}  // namespace drill
