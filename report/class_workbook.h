// The class workbook: both class summaries in one .xlsx file, which every spreadsheet
// program opens right (a CSV file is read as Latin-1 by some unless told otherwise).
#pragma once

#include <string_view>

#include "core/file.h"
#include "core/text.h"

namespace drill {

// The bytes of an .xlsx file with the sheets 学生 and 题目, made from the per-pupil and
// the per-question summary CSV texts exactly as they are written (UTF-8, byte-order mark
// optional, RFC 4180 quoting), so the workbook cannot disagree with them. Each sheet's
// first row is the header, bold and frozen; whole numbers without a leading zero are
// numbers, the 得分 and 正确率 columns percentages ("66.7" is 66.7 %); every other cell is
// text as it stands; each column is as wide as its widest cell, a Chinese character
// counting twice. Fails with the reason when the library cannot write the file.
// Example: classWorkbook("\xEF\xBB\xBF文件,得分\r\na.txt,50.0\r\n", "...") gives a sheet
// 学生 whose B2 holds 0.5 shown as "50.0%".
FileResult<Bytes> classWorkbook(std::string_view pupilCsv, std::string_view questionCsv);

}  // namespace drill
