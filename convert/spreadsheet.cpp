// Spreadsheets saved as text: CSV with RFC 4180 quoting (commas, quotes and line breaks
// inside a quoted cell) or tab-separated text, Excel's "Unicode 文本" included, with a
// header row naming the question, option and answer columns, under a few rows of titles
// at most.
#include <algorithm>

#include "convert/reading.h"
#include "core/csv_records.h"
#include "core/texts.h"

namespace drill::convert {
namespace {

// Records as core reads spreadsheets saved as text.
using Record = CsvRecord;

bool isBlankRecord(const Record& record) {
  return std::all_of(record.cells.begin(), record.cells.end(),
                     [](const Text& cell) { return trimmed(cell).empty(); });
}

// Which column holds what. Option columns are "选项A", "选项 A", "A选项", "A" (a
// full-width letter too), indexed by their letter.
struct Columns {
  std::optional<size_t> question, answer;
  std::vector<std::optional<size_t>> options;  // by letter
};

std::optional<int32_t> optionColumnLetter(std::string_view cell) {
  const bool wordFirst = cell.starts_with(texts::convertOptionWord);
  const size_t pos = wordFirst ? skipBlanks(cell, texts::convertOptionWord.size()) : 0;
  if (pos >= cell.size()) return std::nullopt;
  const Glyph g = glyphAt(cell, pos);
  if (!isUpperLetter(g.ascii)) return std::nullopt;
  const std::string_view rest = cell.substr(skipBlanks(cell, pos + g.size));
  if (!rest.empty() && (wordFirst || rest != texts::convertOptionWord)) return std::nullopt;
  return g.ascii - 'A';
}

std::optional<Columns> columnsOf(const Record& header) {
  Columns columns;
  for (size_t c = 0; c < header.cells.size(); ++c) {
    const std::string_view cell = trimmed(header.cells[c]);
    auto whole = [&](const TextList& words) {
      return std::any_of(words.items().begin(), words.items().end(),
                         [&](const Text& word) { return cell == word; });
    };
    if (whole(wordLists().questionColumns)) {
      if (!columns.question) columns.question = c;
    } else if (whole(wordLists().answerColumns)) {
      if (!columns.answer) columns.answer = c;
    } else if (const std::optional<int32_t> letter = optionColumnLetter(cell)) {
      const auto index = static_cast<size_t>(*letter);
      if (columns.options.size() <= index) columns.options.resize(index + 1);
      if (!columns.options[index]) columns.options[index] = c;
    }
  }
  if (!columns.question || !columns.answer || columns.options.empty()) return std::nullopt;
  return columns;
}

// Rows of titles a sheet may have above its header ("三年级数学题库", a date).
constexpr int kTitleRows = 3;

// Where the header row starts, and the delimiter it is written in.
struct HeaderRow {
  size_t offset = 0;
  char delimiter = ',';
};

// The header row: the first row that is not blank, or one of the `titleRows` after it,
// whose cells name a question, an option and an answer column. Each line is read alone,
// in the delimiter it holds: a quoted header cell holding a line break is no header, and
// a title without a tab leaves a tab-separated sheet's header its tabs.
std::optional<HeaderRow> findHeaderRow(std::string_view text, int titleRows) {
  size_t at = 0;
  for (int titles = 0; titles <= titleRows && at < text.size();) {
    const size_t lf = text.find('\n', at);
    const size_t end = lf == std::string_view::npos ? text.size() : lf;
    const std::string_view line = text.substr(at, end - at);
    const char delimiter = csvDelimiterOf(line);
    const std::vector<Record> row = readCsvRecords(line, delimiter);
    if (!row.empty() && !isBlankRecord(row.front())) {
      if (columnsOf(row.front())) return HeaderRow{at, delimiter};
      ++titles;
    }
    at = end + 1;
  }
  return std::nullopt;
}

// A cell's text on one line: the lines of a cell that holds line breaks joined. The cell
// is kept with the drafts, which outlive the records.
std::string_view cellText(Drafts& read, const Record& record, std::optional<size_t> column) {
  std::string_view text;
  if (!column || *column >= record.cells.size()) return text;
  for (const std::string_view line : splitLineViews(read.keep(record.cells[*column]))) {
    appendLine(read, text, line);
  }
  return text;
}

}  // namespace

bool startsWithSpreadsheetHeader(std::string_view text) {
  return findHeaderRow(text, 0).has_value();
}

bool hasSpreadsheetHeaderUnderTitles(std::string_view text) {
  return findHeaderRow(text, kTitleRows).has_value();
}

Drafts readSpreadsheet(std::string_view text) {
  const std::optional<HeaderRow> header = findHeaderRow(text, kTitleRows);
  if (!header) return {};
  // Rows are read from the header on, and told by their lines in the whole file.
  const auto linesBefore = static_cast<int32_t>(countByte(text.substr(0, header->offset), '\n'));
  const std::vector<Record> records =
      readCsvRecords(text.substr(header->offset), header->delimiter);
  const std::optional<Columns> columns = columnsOf(records.front());
  if (!columns) return {};
  Drafts read;
  for (size_t r = 1; r < records.size(); ++r) {
    const Record* record = &records[r];
    if (isBlankRecord(*record)) continue;
    read.add(linesBefore + record->line).question = cellText(read, *record, columns->question);
    for (const std::optional<size_t> column : columns->options) {
      read.addOption(cellText(read, *record, column));
    }
    read.items.back().answer = readAnswerValue(cellText(read, *record, columns->answer));
  }
  return read;
}

}  // namespace drill::convert
