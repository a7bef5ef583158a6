// The exercise sheet format, as a pure function: drawn bank lines in, sheet text out.
#pragma once

#include <cstddef>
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

// formatSheet in three steps, so that the text of a large sheet can be written on two
// threads while its random draws, which must come one after another, are made on one.
// For the same random state the text is formatSheet's, byte for byte. Settings with
// kLeftOut labels or more are not split this way.
//  1. countAnswersToDraw (any thread): for each line, how many of its answers are drawn
//     (the summary options are not), or kLeftOut when formatSheet leaves it out;
//  2. drawAnswerPicks (the random source's thread, line after line): the draws for lines
//     with those counts, one pick per answer drawn, in place of what `picks` held;
//  3. formatDrawnSheet (any thread): formatSheet's text, given those picks.
inline constexpr uint8_t kLeftOut = 255;
void countAnswersToDraw(std::span<const std::string_view> lines, const Settings& settings,
                        std::span<uint8_t> counts);
void drawAnswerPicks(std::span<const uint8_t> counts, RandomSource& random,
                     std::vector<uint8_t>& picks);
Text formatDrawnSheet(std::span<const std::string_view> drawnLines, const Settings& settings,
                      std::span<const uint8_t> picks, int32_t firstNumber);

// Whether formatSheet leaves `line` out: it has fewer answers than settings.labels.
bool hasTooFewAnswers(std::string_view line, const Settings& settings);

// "打乱的习题[n].txt".
Text sheetName(int32_t sheetNumber);

}  // namespace drill
