// Fuzzes the conversion of banks from papers, spreadsheets and Aiken files.
//
// Input, NUL-separated: the separator, the labels (split at ","), then the bytes of the
// file (the rest, NUL bytes included). Whatever the file, the conversion ends; every line
// it makes splits under the separator into a question, a correct answer and at least the
// labels' number of answers; what it lists lies inside the file, in order; our line format
// comes back unchanged, and so does the file made of the file's lines each turned into a
// bank line. The converter's trim cuts where core's trimBlanksView does. The bank every
// reader gets (bankFromFile) is the file itself or the converted lines, in the file's
// encoding, and each converted line's source lies inside the file, in order.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "convert/bank_convert.h"
#include "convert/bank_file.h"
#include "convert/reading.h"
#include "core/list.h"
#include "core/text.h"
#include "core/text_file.h"
#include "fuzz_support.h"

namespace drill {
namespace {

void checkLines(const ConvertedBank& bank, const Settings& settings) {
  const auto needed = static_cast<size_t>(std::max(listSize(settings.labels), 1)) + 1;
  FUZZ_CHECK(bank.lines.empty() || bank.lines.ends_with("\r\n"));
  const std::vector<std::string_view> lines = splitLineViews(bank.lines);
  FUZZ_CHECK(lines.size() == static_cast<size_t>(bank.taken));
  for (const std::string_view line : lines) {
    FUZZ_CHECK(line.find_first_of("\r\n") == std::string_view::npos);
    const std::vector<std::string_view> fields = splitTextViews(line, settings.separator);
    FUZZ_CHECK(fields.size() >= needed);
    FUZZ_CHECK(!fields[0].empty() && !fields[1].empty());
  }
}

template <typename Number>
void checkInside(const std::vector<Number>& numbers, int32_t lineCount) {
  FUZZ_CHECK(std::is_sorted(numbers.begin(), numbers.end()));
  for (const Number& number : numbers) FUZZ_CHECK(number >= 1 && number <= lineCount);
}

// The file's lines, each made a bank line: "q", the separator, then the line; after a
// first line that cannot be a spreadsheet's header row.
Text asBankLines(std::string_view text, std::string_view separator) {
  Text bank = concatText("q", separator, "a\r\n");
  for (const std::string_view line : splitLineViews(text)) {
    bank += concatText("q", separator, line, "\r\n");
  }
  return bank;
}

}  // namespace
}  // namespace drill

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace drill;
  const std::vector<std::string_view> fields = fuzz::cutFields(fuzz::asView(data, size), 2);
  Settings settings;
  settings.separator = Text(fields[0]);
  settings.labels = splitText(fields[1], ",");
  const TextFile file = TextFile::fromBytes(Bytes(fields[2]));
  const BankFile read = bankFromFile(TextFile::fromBytes(Bytes(fields[2])), settings);
  const std::string_view text = file.text();

  // The converter's own trim walks only the blanks, and must cut where core's does.
  for (const std::string_view line : splitLineViews(text)) {
    FUZZ_CHECK(convert::trimmed(line) == trimBlanksView(line));
  }
  FUZZ_CHECK(convert::trimmed(text) == trimBlanksView(text));

  const ConvertedBank bank = convertBank(text, settings);
  const auto lineCount = static_cast<int32_t>(splitLineViews(text).size());
  if (bank.format == BankFormat::Lines) {
    FUZZ_CHECK(bank.lines.empty() && bank.taken == 0 && bank.skipped.empty());
    FUZZ_CHECK(convertedText(bank, text) == text);
  } else {
    checkLines(bank, settings);
    FUZZ_CHECK(convertedText(bank, text) == bank.lines);
  }
  std::vector<int32_t> skippedLines;
  for (const SkippedQuestion& skipped : bank.skipped) skippedLines.push_back(skipped.line);
  checkInside(skippedLines, lineCount);
  checkInside(bank.letterOptionLines, lineCount);
  checkInside(bank.sourceLines, lineCount);
  FUZZ_CHECK(bank.sourceLines.size() == static_cast<size_t>(bank.taken));
  // A bank's text ends where a file's does (a separator holding Ctrl-Z ends it early).
  const std::string_view made = convertedText(bank, text);
  FUZZ_CHECK(read.bank.text() == made.substr(0, textEnd(made)));
  FUZZ_CHECK(read.bank.encoding() == file.encoding());
  const Text report = formatConvertReport(bank);
  FUZZ_CHECK(report.empty() || report.ends_with("\r\n"));

  // Bank lines stay as they are. A separator of "," or a tab could make the first line a
  // spreadsheet's header row, which wins on purpose; one with a line break splits lines.
  if (settings.separator.find_first_of(",\t\r\n") == Text::npos) {
    const Text lines = asBankLines(text, settings.separator);
    const ConvertedBank same = convertBank(lines, settings);
    FUZZ_CHECK(same.format == BankFormat::Lines);
    FUZZ_CHECK(convertedText(same, lines) == lines);
  }
  return 0;
}
