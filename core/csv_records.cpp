// Spreadsheet records; see csv_records.h.
#include "core/csv_records.h"

namespace drill {

char csvDelimiterOf(std::string_view text) {
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return ',';
  // Without a later LF, find gives npos, and npos - start makes substr take the whole rest of the
  // text as the first line.
  const std::string_view first = text.substr(start, text.find('\n', start) - start);
  return first.find('\t') != std::string_view::npos ? '\t' : ',';
}

std::vector<CsvRecord> readCsvRecords(std::string_view text, char delimiter) {
  std::vector<CsvRecord> records;
  CsvRecord record{1, {}};
  Text cell;
  bool quoted = false;
  // A quote opens a quoted cell only at the very start of a cell. Once a quoted part has closed,
  // cellStarted stays true, so a later quote in the same cell is kept as a plain character.
  bool cellStarted = false;  // a quoted empty cell is a cell
  int32_t line = 1;
  const auto endCell = [&] {
    record.cells.push_back(std::move(cell));
    cell.clear();
    cellStarted = false;
  };
  const auto endRecord = [&] {
    // Only the record's last cell can end in the CR of a CRLF line end.
    if (!record.cells.empty() && record.cells.back().ends_with('\r')) {
      record.cells.back().pop_back();
    }
    records.push_back(std::move(record));
    // The next record starts on `line`, which the LF branch has already moved past this line.
    record = {line, {}};
  };
  for (size_t pos = 0; pos < text.size(); ++pos) {
    const char c = text[pos];
    if (quoted) {
      if (c != '"') {
        if (c == '\n') ++line;
        cell += c;
      } else if (pos + 1 < text.size() && text[pos + 1] == '"') {
        cell += '"';
        ++pos;
      } else {
        quoted = false;
      }
    } else if (c == '"' && cell.empty() && !cellStarted) {
      quoted = true;
      cellStarted = true;
    } else if (c == delimiter) {
      endCell();
    } else if (c == '\n') {
      ++line;
      endCell();
      endRecord();
    } else {
      cell += c;
    }
  }
  // Text that does not end in an LF still yields its last record. Text ending in an LF adds no
  // empty record after it.
  if (cellStarted || !cell.empty() || !record.cells.empty()) {
    endCell();
    endRecord();
  }
  return records;
}

}  // namespace drill
