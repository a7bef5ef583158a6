// A bank as every reader of a bank gets it (导入题目, the key of 核对答案, the command
// line, a live class): a file's text, converted once when it is not in our line format.
#pragma once

#include "convert/bank_convert.h"
#include "core/file.h"
#include "core/file_name.h"
#include "core/settings.h"
#include "core/text_file.h"

namespace drill {

struct BankFile {
  // The bank lines, in the encoding of the file they came from: the decoded file itself
  // when it was in our line format, otherwise the converted lines.
  TextFile bank;
  // What the conversion found; its `lines` are empty, as they moved into `bank`.
  ConvertedBank conversion;
};

// The bank of a decoded file: `decoded` as it is when it reads as bank lines (no byte is
// copied or changed), otherwise the lines convertBank makes of it under `settings`.
// Example: bankFromFile(TextFile::fromText(gbk("1. 1+1=（ ）\nA. 1 B. 2\n答案：B")),
// settings) with two labels gives bank.text() == gbk("1+1=（ ）//2//1\r\n").
BankFile bankFromFile(TextFile decoded, const Settings& settings,
                      LetterOptions letters = LetterOptions::Listed);

// Reads, decodes and converts a bank file; fails as readTextFile does. A key to mark
// against is read with LetterOptions::Skipped.
FileResult<BankFile> readBankFile(const FileName& name, const Settings& settings,
                                  LetterOptions letters = LetterOptions::Listed);

// The name a converted bank is kept under beside its source: the source's name without
// its last extension, then "-题库", then "-2", "-3"… for the attempts after the first,
// then ".txt". A name whose only dot starts it (".卷") keeps it.
// Example: convertedBankName("/a/期中卷.csv", 1) == "/a/期中卷-题库.txt",
// convertedBankName("/a/期中卷.csv", 3) == "/a/期中卷-题库-3.txt".
FileName convertedBankName(const FileName& source, int32_t attempt);

}  // namespace drill
