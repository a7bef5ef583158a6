// Banks as teachers have them (numbered papers copied from Word or a web page,
// spreadsheets, Aiken files) turned into bank lines, with a report of what could not be
// taken. Pure functions over the inner form: no file, no window.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/document_kind.h"
#include "core/settings.h"
#include "core/text.h"

namespace drill {

// The formats a bank file is recognised in.
enum class BankFormat {
  Lines,          // our line format: question, separator, correct answer, wrong answers
  NumberedPaper,  // "1. …（ ）", "A. …", "答案：B" or an answer block "1-5 BCADB"
  Spreadsheet,    // CSV or tab-separated text with a header row (题目, 选项A…, 答案)
  Aiken,          // a question line, "A. …" options, "ANSWER: B"
  Document,       // a Word, Excel or PDF file, or a picture: nothing in it can be read
};

// Why a question was not taken, in the order the report lists them.
enum class SkipReason {
  NoAnswer,             // no answer line, bracket or answer-block entry
  AnswerNamesNoOption,  // an answer letter beyond the options, or a text no option has
  MultipleAnswers,      // more than one answer letter: a bank line has one correct answer
  TooFewOptions,        // fewer options than the window's labels
  EmptyText,            // an empty question or an empty option between others
  HoldsSeparator,       // the question or an option holds the separator
  NumberRepeated,       // a question number that came before in the same section
  NumberMissing,        // the numbers jump here: the questions in between are missing
  AnswerBlockMismatch,  // the answer block does not fit the questions before it
};
inline constexpr int kSkipReasons = 9;

struct SkippedQuestion {
  int32_t line = 0;  // 1-based line of the input where the question (or block) starts
  SkipReason reason = SkipReason::NoAnswer;
  bool operator==(const SkippedQuestion&) const = default;
};

struct ConvertedBank {
  BankFormat format = BankFormat::Lines;
  // The bank lines, each ended by CR LF. Empty for BankFormat::Lines, whose bank is the
  // input itself, unchanged (see convertedText).
  Text lines;
  int32_t taken = 0;  // questions turned into lines; 0 for BankFormat::Lines
  // The input line (1-based) each bank line starts on, one per line; empty for
  // BankFormat::Lines, whose lines are the input's.
  std::vector<int32_t> sourceLines;
  // Ordered by line. NumberMissing and AnswerBlockMismatch name a place, not a question:
  // the question on a NumberMissing line is taken.
  std::vector<SkippedQuestion> skipped;
  // Input lines whose options name other options by letter ("A和B", "AB", "以上A、B"),
  // which mean something else once the options are shuffled: for our line format every
  // such bank line (unless skipped: LetterOptions::Skipped), otherwise every taken
  // question's first line.
  std::vector<int32_t> letterOptionLines;
  DocumentKind document = DocumentKind::Office;  // for BankFormat::Document only
  // The number of options of every question of two or more left out for too few, when
  // they all had the same; 0 when they differ or there were none.
  int32_t tooFewOptionsCount = 0;
};

// Whether a bank in our line format is looked through for options that name others by
// letter: a report lists them, a key being marked needs no such list.
enum class LetterOptions { Listed, Skipped };

// Recognises the format of `text` (the inner form of a whole file, as TextFile holds it)
// and converts it into bank lines that split under settings.separator into the question,
// the correct option and then the other options in the paper's order. A question is
// taken only with at least listSize(settings.labels) options and a non-empty question,
// so every produced line has enough answers for a sheet. Never fails: a text that no
// format takes a question from is our line format; with LetterOptions::Skipped such a
// text costs a look at its first lines only. A Word, Excel or PDF file or a picture
// picked in place of a text gives no lines and BankFormat::Document.
// Example: convertBank(gbk("1. 1+1=（ ）\nA. 1  B. 2\n答案：B"), settings) with two labels
// gives lines == gbk("1+1=（ ）//2//1\r\n") and format NumberedPaper.
ConvertedBank convertBank(std::string_view text, const Settings& settings,
                          LetterOptions letters = LetterOptions::Listed);
// The same for a text whose lines are cut already (TextFile::lines(), splitLineViews'
// lines of `text`), which are then not cut again; empty lines of a text that is not
// empty are cut here.
ConvertedBank convertBank(std::string_view text, std::span<const std::string_view> textLines,
                          const Settings& settings, LetterOptions letters = LetterOptions::Listed);

// The bank as a text: the converted lines, or `text` itself for our line format.
std::string_view convertedText(const ConvertedBank& bank, std::string_view text);

// True when `option` names two or more of the first `optionCount` options by letter:
// letters joined by nothing or by "和", "与", "及", "或", "、", ",", after an optional
// "以上", "上述" or "选项", and followed by nothing or by a word such as "都", "均",
// "正确", "对". "AB型" or "A股" names nothing. Example: namesOtherOptions("A、C都对", 4)
// == true; namesOtherOptions("A", 4) == false.
bool namesOtherOptions(std::string_view option, int32_t optionCount);

// The report in Chinese, CR LF after each line: for a converted file the format and the
// number taken ("识别为编号试卷,转换50题."), then one line per reason with the count and
// the first ten line numbers, as the import report lists its faults; for our line format
// only the lines whose options name others by letter (empty when there are none); for a
// document, what it is and how to save its questions as a text.
Text formatConvertReport(const ConvertedBank& bank);

// The bytes of a bank file for the teacher to keep: the text as it is (code page 936)
// when every character fits code page 936, otherwise UTF-8 after its byte-order mark.
// Example: convertedFileBytes("\xD6\xD0") == "\xD6\xD0".
Bytes convertedFileBytes(std::string_view bank);

}  // namespace drill
