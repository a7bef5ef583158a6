// The sheet engine's own pieces, shared by make_sheet.cpp and sheet_format.cpp and
// included by nothing else: formatSheet in three steps, so that the text of a large sheet
// can be written on two threads while its random draws, which must come one after
// another, are made on one. For the same random state the text is formatSheet's, byte
// for byte.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/text.h"
#include "generate/random_source.h"

namespace drill {

// A count of answers to draw that marks a line left out for too few answers; settings
// with this many labels or more are not formatted in three steps.
inline constexpr uint8_t kLeftOut = 255;

// For each of a large sheet's drawn lines, countAnswersToDraw's count, made by planSheet
// so that sheetBytes can write the text on two threads.
struct AnswerCounts {
  std::vector<uint8_t> counts;
};

//  1. countAnswersToDraw (any thread): for each line, how many of its answers are drawn
//     (the summary options are not), or kLeftOut when formatSheet leaves it out;
//  2. drawAnswerPicks (the random source's thread, line after line): the draws for lines
//     with those counts, one pick per answer drawn, in place of what `picks` held;
//  3. formatDrawnSheet (any thread): formatSheet's text, given those picks.
void countAnswersToDraw(std::span<const std::string_view> lines, const Settings& settings,
                        std::span<uint8_t> counts);
void drawAnswerPicks(std::span<const uint8_t> counts, RandomSource& random,
                     std::vector<uint8_t>& picks);
Text formatDrawnSheet(std::span<const std::string_view> drawnLines, const Settings& settings,
                      std::span<const uint8_t> picks, int32_t firstNumber);

// isSummaryOption, for the answers of a million lines: the few answers that may be one,
// past their leading blanks, are given to the rule; the rest are told apart without the
// rule's folded copy.
bool isSummaryOptionFast(std::string_view answer);

// Whether formatSheet leaves `line` out: it has fewer answers than settings.labels.
bool hasTooFewAnswers(std::string_view line, const Settings& settings);

}  // namespace drill
