// Spreadsheets saved as text: CSV with RFC 4180 quoting (commas, quotes and line breaks
// inside a quoted cell) or tab-separated text, Excel's "Unicode 文本" included, with a
// header row naming the question, option and answer columns.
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

// The header: the first record that is not blank.
const Record* headerOf(const std::vector<Record>& records) {
  for (const Record& record : records) {
    if (!isBlankRecord(record)) return &record;
  }
  return nullptr;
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
  const size_t start = text.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return false;
  // The header row alone: a quoted header cell holding a line break is no header.
  const std::string_view rest = text.substr(start);
  const std::vector<Record> header =
      readCsvRecords(rest.substr(0, rest.find('\n')), csvDelimiterOf(text));
  return !header.empty() && columnsOf(header.front()).has_value();
}

Drafts readSpreadsheet(std::string_view text) {
  const std::vector<Record> records = readCsvRecords(text, csvDelimiterOf(text));
  const Record* header = headerOf(records);
  if (!header) return {};
  const std::optional<Columns> columns = columnsOf(*header);
  if (!columns) return {};
  Drafts read;
  for (const Record* record = header + 1; record != records.data() + records.size(); ++record) {
    if (isBlankRecord(*record)) continue;
    read.add(record->line).question = cellText(read, *record, columns->question);
    for (const std::optional<size_t> column : columns->options) {
      read.addOption(cellText(read, *record, column));
    }
    read.items.back().answer = readAnswerValue(cellText(read, *record, columns->answer));
  }
  return read;
}

}  // namespace drill::convert
