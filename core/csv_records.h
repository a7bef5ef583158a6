// Records of spreadsheets saved as text: comma-separated values with RFC 4180 quoting
// (delimiters, quotes and line breaks inside a quoted cell) or tab-separated text.
#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace drill {

struct CsvRecord {
  int32_t line = 0;  // the line (1-based) the record starts on
  std::vector<Text> cells;
};

// The delimiter a text's first non-blank line shows: a tab when it holds one, else ",".
// Example: csvDelimiterOf("学号\t姓名\r\n") == '\t'.
char csvDelimiterOf(std::string_view text);

// The records of an inner-form text, one per line outside quotes. A cell that starts
// with a double quote runs to the next lone quote ("" is one quote inside); what follows
// a closing quote up to the delimiter is kept as it stands, and a quote that never closes
// takes the rest of the text. A CR before a record's LF is dropped. Quotes, delimiters,
// CR and LF are never trail bytes, so the walk goes byte by byte. Empty text: no record.
// Example: readCsvRecords("a,\"b,\"\"c\"\"\"\r\nd", ',') gives {"a", "b,\"c\""} on line
// 1 and {"d"} on line 2.
std::vector<CsvRecord> readCsvRecords(std::string_view text, char delimiter);

}  // namespace drill
