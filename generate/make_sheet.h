// One exercise sheet made from a bank: the lines it draws, its name, its bytes and its
// file, shared by every front end. The engine: the plain definition of the draw and the
// bytes is sheet_rule.h. The sheet is written in parts, so that a sheet of a huge bank is
// never held whole in memory.
#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "core/encoding.h"
#include "core/file.h"
#include "core/settings.h"
#include "core/text_file.h"
#include "generate/random_source.h"

namespace drill {

struct AnswerCounts;  // the engine's own (internal/sheet_engine.h)

// The lines drawn for one sheet and how it will be written.
struct SheetPlan {
  std::vector<std::string_view> drawnLines;  // views into the bank
  Settings settings;                    // as used: "?" for what a code-page-936 sheet cannot hold
  Encoding encoding = Encoding::Cp936;  // the sheet's, from sheetEncodingFor
  // Drawn lines left out for too few answers, in drawn order.
  std::vector<std::string_view> rejectedLines;
  // What the engine learnt of a large sheet's lines during the draw, so that its text
  // can be written on two threads; null otherwise. Nothing for a caller to read.
  std::shared_ptr<const AnswerCounts> answerCounts;
};

// Puts the bank's lines in random order (drawOrder, single draw) and takes the first
// settings.questionsPerSheet of them: the whole bank when it asks for more, none when it
// asks for fewer than one. A code-page-936 sheet gets "?" for characters of the settings
// that code page 936 lacks. Example: a bank of 7 lines and 3 questions gives 3 lines.
SheetPlan planSheet(const TextFile& bank, const Settings& settings, RandomSource& random);

// Formats the planned sheet (formatSheet, which shuffles the answers) part by part and
// writes it to `path` atomically, with the encoding's byte-order mark first.
WriteResult writeSheetFile(const SheetPlan& plan, RandomSource& random, const FileName& path);

// The whole sheet's bytes at once, as writeSheetFile writes them; for tests and small
// sheets.
Bytes sheetBytes(const SheetPlan& plan, RandomSource& random);

// The name a run gives its sheet number `sheetNumber` (1, 2, ...): "打乱的习题[n].txt".
// Example: sheetName(3) == "打乱的习题[3].txt" in code page 936.
Text sheetName(int32_t sheetNumber);
// The name a run gives the sheet of a pupil of a class list, from the piece
// distinctPupilFileNames made of the name: "打乱的习题[姓名].txt" or "打乱的习题[学号-姓名].txt".
// Example: pupilSheetName("张三") == "打乱的习题[张三].txt" in code page 936.
Text pupilSheetName(std::string_view pupilPiece);

}  // namespace drill
