// How a sheet is drawn and formatted: the definition, written plainly. The engine
// (planSheet and sheetBytes in make_sheet.h, formatSheet in sheet_format.h) does the same
// on large banks with two threads and in parts; for the same random state it gives the
// same lines, the same bytes and takes the same random steps. Tests and fuzz targets hold
// the engine to these functions. Slow on large banks (each draw removes from a list).
#pragma once

#include <cstdint>
#include <span>
#include <string_view>

#include "core/list.h"
#include "core/settings.h"
#include "core/text.h"
#include "core/text_file.h"
#include "generate/make_sheet.h"
#include "generate/random_source.h"
#include "generate/sheet_format.h"

namespace drill::rule {

// The random order: every item of `values` once, each pick (pickPosition over the items
// still left) taking its item out of the list. Example: with the tick held at 1000 and a
// fresh counter, drawOrder({1, 2, 3, 4}, single draw) == {1, 4, 2, 3}.
IntList drawOrder(RandomSource& random, const IntList& values, bool repeatedDraw);

// The settings a sheet of `encoding` is written with: a code-page-936 sheet gets "?" for
// the characters of labels and wraps that code page 936 lacks (an emoji label).
Settings sheetSettings(const Settings& settings, Encoding encoding);

// The whole bank in a fresh random order (single draw), and the first
// settings.questionsPerSheet lines of it: the whole bank when it asks for more, none
// when it asks for fewer than one. The lines with too few answers are named in
// rejectedLines.
SheetPlan planSheet(const TextFile& bank, const Settings& settings, RandomSource& random);

// Each drawn line, in turn: split at the separator; left out (and named in
// rejectedLines) when it has fewer answers than labels; otherwise its number, question
// and wraps, then its first L answers under the labels, those that are not summary
// options in a fresh random order (repeated draw) and the summary options after them in
// bank order.
FormattedSheet formatSheet(std::span<const std::string_view> drawnLines, const Settings& settings,
                           RandomSource& random, int32_t firstNumber = 1);

// The sheet file's bytes: the encoding's byte-order mark, then the formatted sheet in
// the sheet's encoding.
Bytes sheetBytes(const SheetPlan& plan, RandomSource& random);

}  // namespace drill::rule
