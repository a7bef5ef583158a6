// Which format a bank file is in, the conversion, and its report; see bank_convert.h.
#include "convert/bank_convert.h"

#include <algorithm>
#include <optional>

#include "convert/reading.h"
#include "core/codepage.h"
#include "core/encoding.h"
#include "core/number.h"
#include "core/texts.h"

namespace drill {
namespace {

// The rule that tells the formats apart, in this order:
//  1. A first non-blank line that is a spreadsheet's header row (a question column
//     题目/题干/试题, an answer column 答案/正确答案 and an option column 选项A/A…; cells
//     split at tabs when the line holds one, else at commas) makes a spreadsheet. It
//     comes first because under a separator of "," or a tab such a header would split
//     like a bank line, and no bank starts with a question named "题目".
//  2. Our line format wins over everything else: when at least half of the first
//     kSampledLines non-blank lines hold the separator, the text is bank lines and
//     stays as it is. A bank with a few broken lines is still a bank; a paper whose
//     one line holds "http://" is still a paper. Only the first lines are looked at, so
//     that a bank of a million lines costs nothing here.
//  3. A text that starts as a Word or Excel file, a PDF, rich text or a picture does
//     (documentKind) is a document: nothing is read from it.
//  4. A line that starts with "ANSWER:" makes an Aiken file.
//  5. A numbered question with an option "A" makes a numbered paper.
//  6. Questions without numbers, each closed by an answer line ("答案：B", "Answer: B"),
//     are read as the Aiken form.
//  7. A text from which none of them takes anything is our line format, unchanged: the
//     import report then says what is wrong with its lines.
constexpr size_t kSampledLines = 1000;

bool mostLinesHoldSeparator(std::string_view text, std::string_view separator) {
  size_t lines = 0, holding = 0;
  for (size_t start = 0; start < text.size() && lines < kSampledLines;) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = convert::trimmed(text.substr(start, end - start));
    start = end + 1;
    if (line.empty() || line == "\r") continue;
    ++lines;
    holding += findText(line, separator) > 0 ? 1 : 0;
  }
  return holding * 2 >= lines;
}

// Whether `text` holds Aiken's "ANSWER" anywhere, a quick look before its lines are
// looked at. It searches for the word's "W", which papers seldom hold, rather than its
// "A", which starts every option A.
bool holdsAikenAnswer(std::string_view text) {
  constexpr std::string_view word = texts::convertAikenAnswer;
  constexpr size_t w = word.find('W');
  static_assert(w != std::string_view::npos);
  for (size_t at = text.find('W', w); at != std::string_view::npos; at = text.find('W', at + 1)) {
    if (text.substr(at - w).starts_with(word)) return true;
  }
  return false;
}

// The report's titles, in the order of SkipReason.
constexpr std::string_view kReasonTitles[kSkipReasons] = {
    texts::convertNoAnswer,
    texts::convertAnswerNamesNoOption,
    texts::convertMultipleAnswers,
    texts::convertTooFewOptions,
    texts::convertEmptyText,
    texts::convertHoldsSeparator,
    texts::convertNumberRepeated,
    texts::convertNumberMissing,
    texts::convertAnswerBlockMismatch,
};

std::string_view foundText(BankFormat format) {
  switch (format) {
    case BankFormat::NumberedPaper:
      return texts::convertFoundPaper;
    case BankFormat::Spreadsheet:
      return texts::convertFoundSpreadsheet;
    case BankFormat::Aiken:
      return texts::convertFoundAiken;
    case BankFormat::Lines:
    case BankFormat::Document:
      break;
  }
  return {};
}

// One report line: the title, the count and the first ten line numbers.
constexpr size_t kListedLines = 10;

Text reportLine(std::string_view title, const std::vector<int32_t>& lines) {
  Text line = concatText(title, intToText(static_cast<int32_t>(lines.size())), texts::reportLines);
  for (size_t i = 0; i < lines.size() && i < kListedLines; ++i) {
    if (i > 0) line += ",";
    line += intToText(lines[i]);
  }
  if (lines.size() > kListedLines) line += texts::reportMore;
  return concatText(line, texts::reportLineEnd, "\r\n");
}

ConvertedBank take(BankFormat format, convert::Drafts drafts, ConvertedBank found,
                   const Settings& settings) {
  found.format = format;
  convert::takeDrafts(drafts, settings, found);
  std::stable_sort(
      found.skipped.begin(), found.skipped.end(),
      [](const SkippedQuestion& a, const SkippedQuestion& b) { return a.line < b.line; });
  return found;
}

}  // namespace

ConvertedBank convertBank(std::string_view text, const Settings& settings, LetterOptions letters) {
  return convertBank(text, {}, settings, letters);
}

ConvertedBank convertBank(std::string_view text, std::span<const std::string_view> textLines,
                          const Settings& settings, LetterOptions letters) {
  // A web page's no-break spaces are blanks to every reader but our lines', which stay as
  // they are, whatever they hold.
  auto plainSpaces = [](std::string_view input, std::optional<Text>& plain) {
    plain = convert::withPlainSpaces(input);
    return plain ? std::string_view(*plain) : input;
  };
  std::optional<Text> plain;
  if (convert::startsWithSpreadsheetHeader(text)) {
    return take(BankFormat::Spreadsheet, convert::readSpreadsheet(plainSpaces(text, plain)), {},
                settings);
  }
  ConvertedBank lines;
  if (!mostLinesHoldSeparator(text, settings.separator)) {
    if (const std::optional<DocumentKind> kind = documentKind(text)) {
      ConvertedBank document;
      document.format = BankFormat::Document;
      document.document = *kind;
      return document;
    }
    const std::string_view read = plainSpaces(text, plain);
    if (convert::hasSpreadsheetHeaderUnderTitles(read)) {
      return take(BankFormat::Spreadsheet, convert::readSpreadsheet(read), {}, settings);
    }
    // The lines as the file's read cut them, unless spaces were changed or none were cut.
    const bool cutHere = plain || (textLines.empty() && !read.empty());
    const std::vector<std::string_view> cut =
        cutHere ? splitLineViews(read) : std::vector<std::string_view>();
    const std::span<const std::string_view> views = cutHere ? std::span(cut) : textLines;
    auto readAiken = [&](convert::AnswerLines answers) -> std::optional<ConvertedBank> {
      if (!convert::hasAikenAnswer(views, answers)) return std::nullopt;
      convert::Drafts drafts = convert::readAiken(views, answers);
      if (std::none_of(drafts.items.begin(), drafts.items.end(),
                       [](const convert::Draft& d) { return d.optionCount > 0; })) {
        return std::nullopt;
      }
      return take(BankFormat::Aiken, std::move(drafts), {}, settings);
    };
    if (holdsAikenAnswer(read)) {
      if (std::optional<ConvertedBank> aiken = readAiken(convert::AnswerLines::Aiken)) {
        return std::move(*aiken);
      }
    }
    ConvertedBank found;
    convert::Drafts drafts = convert::readNumberedPaper(views, found);
    if (!drafts.items.empty()) {
      return take(BankFormat::NumberedPaper, std::move(drafts), found, settings);
    }
    // Questions typed without numbers: the Aiken form with "答案：B" or "Answer: B".
    if (std::optional<ConvertedBank> typed = readAiken(convert::AnswerLines::AikenOrPaper)) {
      return std::move(*typed);
    }
  }
  if (letters == LetterOptions::Listed) {
    lines.letterOptionLines = convert::findLetterOptionLines(text, settings.separator);
  }
  return lines;
}

std::string_view convertedText(const ConvertedBank& bank, std::string_view text) {
  return bank.format == BankFormat::Lines ? text : std::string_view(bank.lines);
}

Text formatConvertReport(const ConvertedBank& bank) {
  if (bank.format == BankFormat::Document) return concatText(documentAdvice(bank.document), "\r\n");
  Text report;
  if (bank.format != BankFormat::Lines) {
    report = concatText(foundText(bank.format), texts::convertTaken, intToText(bank.taken),
                        texts::convertTakenEnd, "\r\n");
  }
  for (int kind = 0; kind < kSkipReasons; ++kind) {
    std::vector<int32_t> lines;
    for (const SkippedQuestion& skipped : bank.skipped) {
      if (static_cast<int>(skipped.reason) == kind) lines.push_back(skipped.line);
    }
    if (!lines.empty()) report += reportLine(kReasonTitles[kind], lines);
  }
  // A paper whose questions all have fewer options than the labels, as a first year's
  // three: the labels are what to change.
  if (bank.taken == 0 && bank.tooFewOptionsCount >= 2) {
    Text labels;  // "A:,B:,C:", as the window writes its labels
    for (int32_t i = 0; i < bank.tooFewOptionsCount && i < 26; ++i) {
      if (i > 0) labels += ',';
      labels += static_cast<char>('A' + i);
      labels += ':';
    }
    report += concatText(texts::convertAllHaveOptions, intToText(bank.tooFewOptionsCount),
                         texts::convertAllHaveOptionsLabels, labels,
                         texts::convertAllHaveOptionsEnd, "\r\n");
  }
  if (!bank.letterOptionLines.empty()) {
    report += reportLine(texts::convertLetterOptions, bank.letterOptionLines);
  }
  return report;
}

Bytes convertedFileBytes(std::string_view bank) {
  // innerToCp936 changes exactly the characters code page 936 lacks.
  if (innerToCp936(bank) == bank) return Bytes(bank);
  return concatText(byteOrderMark(Encoding::Utf8Bom), encodeText(bank, Encoding::Utf8));
}

}  // namespace drill
