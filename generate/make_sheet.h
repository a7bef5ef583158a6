// One exercise sheet made from a bank: the rules of a generation run that every front
// end shares, and the writing of the sheet in parts, so that a sheet of a huge bank is
// never held whole in memory.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/encoding.h"
#include "core/file.h"
#include "core/settings.h"
#include "core/text_file.h"
#include "generate/random_source.h"

namespace drill {

// The lines drawn for one sheet and how it will be written.
struct SheetPlan {
  std::vector<std::string_view> drawnLines;  // views into the bank
  Settings settings;                    // as used: "?" for what a code-page-936 sheet cannot hold
  Encoding encoding = Encoding::Cp936;  // the sheet's, from sheetEncodingFor
  // Drawn lines left out for too few answers, in drawn order.
  std::vector<std::string_view> rejectedLines;
  // For a large sheet, countAnswersToDraw of each drawn line, so that its text can be
  // written on two threads; empty otherwise.
  std::vector<uint8_t> answerCounts;
};

// Puts the bank's lines in random order (drawOrder, single draw) and takes the first
// settings.questionsPerSheet of them: the whole bank when it asks for more, none when it
// asks for fewer than one. A code-page-936 sheet gets "?" for characters of the settings
// that code page 936 lacks.
SheetPlan planSheet(const TextFile& bank, const Settings& settings, RandomSource& random);

// Formats the planned sheet (formatSheet, which shuffles the answers) part by part and
// writes it to `path` atomically, with the encoding's byte-order mark first.
WriteResult writeSheetFile(const SheetPlan& plan, RandomSource& random, const FileName& path);

// The whole sheet's bytes at once, as writeSheetFile writes them; for tests and small
// sheets.
Bytes sheetBytes(const SheetPlan& plan, RandomSource& random);

}  // namespace drill
