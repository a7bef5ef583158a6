// Reading a class list; see roster.h.
#include "roster/roster.h"

#include <algorithm>
#include <map>
#include <optional>

#include "core/csv_records.h"
#include "core/number.h"
#include "core/text_file.h"
#include "core/texts.h"

namespace drill {
namespace {

// The name column is required and the 学号 column is optional; a header that names no 学号 leaves the
// number empty for every pupil.
struct Columns {
  std::optional<size_t> number;
  size_t name = 0;
};

// The columns a header row names, or nothing when the row is no header. Cells are
// trimmed of blanks, full-width ones too.
std::optional<Columns> headerColumns(const std::vector<Text>& cells) {
  std::optional<size_t> name, number;
  for (size_t i = 0; i < cells.size(); ++i) {
    const Text cell = trimBlanks(cells[i]);
    // The first matching cell wins for each column, and the name is accepted under either header
    // text.
    if (!name && (cell == texts::printName || cell == texts::rosterNameHeader)) name = i;
    if (!number && cell == texts::printNumber) number = i;
  }
  // A row naming 学号 but no name column is not a header; it is read as a pupil row.
  if (!name) return std::nullopt;
  return Columns{number, *name};
}

// A cell counts as a number when it holds only ASCII letters, digits and "-" and has at least one
// digit: "A-07" counts, "ABC" and "张三" do not.
bool isNumberCell(std::string_view cell) {
  return !cell.empty() && std::all_of(cell.begin(), cell.end(), [](char c) {
    return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-';
  }) && std::any_of(cell.begin(), cell.end(), [](char c) { return c >= '0' && c <= '9'; });
}

Text cellAt(const std::vector<Text>& cells, std::optional<size_t> column) {
  // A missing column, or a row shorter than the header, gives an empty cell instead of an
  // out-of-range read.
  if (!column || *column >= cells.size()) return {};
  return trimBlanks(cells[*column]);
}

// A row without a header: 学号 and 姓名 when the first of two or more cells is a number,
// else the first cell that is not blank as the name.
Pupil pupilOfPlainRow(const std::vector<Text>& cells) {
  std::vector<Text> filled;
  for (const Text& cell : cells) {
    if (Text trimmed = trimBlanks(cell); !trimmed.empty()) filled.push_back(std::move(trimmed));
  }
  // Blank cells are dropped before looking, so "1,,张三" still gives 学号 1 and 姓名 张三, while "张三,1"
  // gives the name 张三 with no number.
  if (filled.size() >= 2 && isNumberCell(filled[0])) return {filled[0], filled[1]};
  return {{}, filled.empty() ? Text() : filled[0]};
}

}  // namespace

Roster readRoster(std::string_view bytes) {
  // A document picked in place of the list yields no pupils and no problems, only its kind.
  if (const std::optional<DocumentKind> kind = documentKind(bytes)) return Roster{{}, {}, kind};
  const TextFile file = TextFile::fromBytes(Bytes(bytes), LineViews::Skipped);
  const std::string_view text = file.text();
  Roster roster;
  std::optional<Columns> columns;
  std::map<Text, int32_t> names, numbers;
  for (const CsvRecord& record : readCsvRecords(text, csvDelimiterOf(text))) {
    const bool blank = std::all_of(record.cells.begin(), record.cells.end(),
                                   [](const Text& cell) { return trimBlanks(cell).empty(); });
    if (blank) continue;
    // A header is looked for only until the first pupil or problem is recorded; blank rows before
    // it do not count. After that, a row that looks like a header is read as a pupil.
    if (!columns && roster.pupils.empty() && roster.problems.empty()) {
      columns = headerColumns(record.cells);
      if (columns) continue;
    }
    Pupil pupil =
        columns ? Pupil{cellAt(record.cells, columns->number), cellAt(record.cells, columns->name)}
                : pupilOfPlainRow(record.cells);
    // A row with no name is reported with its 学号 and is not added to the list.
    if (pupil.name.empty()) {
      roster.problems.push_back({RosterProblem::Kind::NoName, record.line, pupil.number});
      continue;
    }
    // A repeated name or 学号 is reported but the pupil is still added; the maps keep the line where
    // each value was first seen.
    if (!names.emplace(pupil.name, record.line).second) {
      roster.problems.push_back({RosterProblem::Kind::RepeatedName, record.line, pupil.name});
    }
    // An empty 学号 is never entered in the map, so pupils without numbers never count as repeats.
    if (!pupil.number.empty() && !numbers.emplace(pupil.number, record.line).second) {
      roster.problems.push_back({RosterProblem::Kind::RepeatedNumber, record.line, pupil.number});
    }
    roster.pupils.push_back(std::move(pupil));
  }
  return roster;
}

Text formatRosterProblems(const std::vector<RosterProblem>& problems) {
  Text out;
  for (const RosterProblem& problem : problems) {
    std::string_view what;
    switch (problem.kind) {
      case RosterProblem::Kind::NoName:
        what = texts::rosterNoName;
        break;
      case RosterProblem::Kind::RepeatedName:
        what = texts::rosterRepeatedName;
        break;
      case RosterProblem::Kind::RepeatedNumber:
        what = texts::rosterRepeatedNumber;
        break;
    }
    // Each problem becomes one line: the line prefix, the row's line number, the closing text, the
    // name or 学号, then what is wrong.
    out += concatText(texts::rosterLine, intToText(problem.line), texts::rosterLineEnd,
                      problem.text, " ", what, "\r\n");
  }
  return out;
}

Text rosterSummary(const Roster& roster) {
  return concatText(texts::rosterCountStart, intToText(static_cast<int32_t>(roster.pupils.size())),
                    texts::rosterCountEnd);
}

}  // namespace drill
