// One exercise sheet made from a bank, ready to be written: the rules of a generation
// run that every front end shares.
#pragma once

#include <string_view>
#include <vector>

#include "core/settings.h"
#include "core/text_file.h"
#include "generate/random_source.h"

namespace drill {

struct SheetFile {
  Bytes bytes;  // the file's bytes, in the sheet encoding of the bank (sheetEncodingFor)
  // Bank lines left out for too few answers, in drawn order.
  std::vector<std::string_view> rejectedLines;
};

// Puts the bank's lines in random order (drawOrder, single draw), takes the first
// settings.questionsPerSheet of them (the whole bank when it asks for more; none when it
// asks for fewer than one) and formats them (formatSheet). A code-page-936 sheet gets
// "?" for characters of the settings that code page 936 lacks.
SheetFile makeSheet(const TextFile& bank, const Settings& settings, RandomSource& random);

}  // namespace drill
