// The report of an import, as the output box and `drillsheets-cli check` show it: what
// the conversion found (the format, the questions taken, those it could not take and
// options that name others by letter), then what will go wrong with the bank's lines.
#pragma once

#include "convert/bank_file.h"
#include "core/settings.h"
#include "core/text.h"

namespace drill {

struct ImportReport {
  Text text;  // CR LF after each line
  // Nothing left out or misread: every question was taken, no option names others by
  // letter, and the lines hold no fault (findBankFaults' clean()).
  bool clean = true;
};

// The conversion report (formatConvertReport), then the import report of the bank's
// lines (formatBankReport), whose line numbers are those of the file the teacher has: a
// converted bank's faults are told at the line its question starts on. "题库共N题,未发现
// 问题." is left out when the conversion named something, so that the report never says
// both. Example: a paper of two questions, both taken, gives "识别为编号试卷,转换2题.\r\n"
// then "题库共2题,未发现问题." (with the note about answer brackets when they hold one). A
// Word file or another document picked in place of a text gets only the conversion's
// word on what it is, and is not clean.
ImportReport importReport(const BankFile& file, const Settings& settings);

}  // namespace drill
