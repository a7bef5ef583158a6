// Fuzzes the marking: an arbitrary sheet marked against an arbitrary key with arbitrary
// settings, as a pure function and through the sheet files.
//
// Input, NUL-separated: bankSeparator, optionLabels (as typed, "," between labels),
// answerLetters (likewise), leftWrap, rightWrap, the key file, and last the sheet file,
// which takes everything that is left, NUL bytes included.
//
// Checked for each input: markAnswers gives, question by question, the outcome and the
// header that a plain walk over the whole key gives (no index); marking a class of two
// copies gives the same twice; the header reads back whole (nothing in it ends the text);
// reviewSheetFiles leaves the sheet file unchanged or puts exactly that header in front
// of all its old bytes; and a marked sheet, marked again, is found reviewed and left
// alone.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "check/mark_answers.h"
#include "check/review_file.h"
#include "check/sheet_reader.h"
#include "core/encoding.h"
#include "core/number.h"
#include "core/text.h"
#include "core/text_file.h"
#include "core/texts.h"
#include "fuzz_support.h"
#include "reference_text.h"

namespace drill {
namespace {

// "b", "Ｂ" and "B" are one letter.
Text letterForm(std::string_view letter) { return toUpperText(toHalfWidth(letter)); }

struct ExpectedMark {
  Outcome outcome = Outcome::NotInKey;
  Text rightLetter;
};

struct Expected {
  bool alreadyReviewed = false;
  std::vector<ExpectedMark> marks;
  Text header;
};

// The number (1-based) of the option that carries `correctAnswer`, among the first four
// labels that have a letter: the last that equals it exactly as it stands on the line;
// when none does, the last that equals it in the folded form; 0 when none.
int32_t answerOption(std::string_view optionLine, std::string_view correctAnswer,
                     const Settings& settings) {
  const int32_t count =
      std::min({listSize(settings.labels), int32_t{4}, listSize(settings.letters)});
  for (int32_t i = count; i >= 1; --i) {
    const std::optional<Text> raw = extractRawOptionText(optionLine, listItem(settings.labels, i));
    if (raw && *raw == correctAnswer) return i;
  }
  for (int32_t i = count; i >= 1; --i) {
    if (extractOptionText(optionLine, listItem(settings.labels, i)) ==
        normalizeAnswer(correctAnswer)) {
      return i;
    }
  }
  return 0;
}

// The marking by a walk over every key line for every question, with the cutting
// functions of check/ but without the key index and the marking loop of the program.
Expected markByWalkingTheKey(std::span<const std::string_view> keyLines,
                             std::span<const std::string_view> sheetLines,
                             const Settings& settings) {
  Expected expected;
  Text yours, correct;
  const size_t pairs = sheetLines.size() / 2;
  Text firstLine = sheetLines.empty() ? Text() : Text(sheetLines[0]);
  for (size_t n = 1; n <= pairs; ++n) {
    // The first line is looked at before every pair, rewritten once the first pair is.
    if (findText(firstLine, texts::reviewMark) != -1) return Expected{true, {}, {}};
    const std::string_view line = sheetLines[2 * n - 2];
    const std::string_view options = sheetLines[2 * n - 1];
    Text number = printedQuestionNumber(line);
    if (number.empty()) number = intToText(static_cast<int32_t>(n));
    const Text rewritten =
        rewriteQuestionLine(line, settings.separator, settings.leftWrap, settings.rightWrap);
    if (n == 1) firstLine = rewritten;
    const Text question = extractQuestion(rewritten, settings.separator, settings.leftWrap);
    const Text answer =
        trimBlanks(extractPupilAnswer(rewritten, settings.leftWrap, settings.rightWrap));

    ExpectedMark mark;
    for (std::string_view keyLine : keyLines) {
      if (keyLine.empty()) continue;
      const TextList fields = splitText(keyLine, settings.separator);
      if (normalizeQuestion(listItem(fields, 1)) != question) continue;
      const Text& correctAnswer = listItem(fields, 2);
      if (correctAnswer.empty()) continue;
      const int32_t option = answerOption(options, correctAnswer, settings);
      if (option == 0) continue;
      mark.rightLetter = listItem(settings.letters, option);
      if (letterForm(answer) == letterForm(mark.rightLetter)) {
        mark.outcome = Outcome::Right;
        continue;
      }
      mark.outcome = answer.empty() ? Outcome::Blank : Outcome::Wrong;
      yours += toUpperText(concatText(number, ":", answer, ","));
      correct += toHalfWidth(concatText(number, ":", toUpperText(mark.rightLetter), ","));
      break;
    }
    expected.marks.push_back(mark);
  }
  // A Ctrl-Z typed as an answer would end the marked sheet's text inside the header.
  std::erase(yours, '\x1a');
  std::erase(correct, '\x1a');
  expected.header = yours.empty() ? concatText(texts::allRight, "\r\n")
                                  : concatText(texts::yourAnswers, yours, "\r\n",
                                               texts::correctAnswers, correct, "\r\n");
  return expected;
}

void checkMarks(const SheetMarks& marks, const Expected& expected) {
  FUZZ_CHECK(marks.alreadyReviewed == expected.alreadyReviewed);
  if (expected.alreadyReviewed) {
    FUZZ_CHECK(marks.questions.empty());
    return;
  }
  FUZZ_CHECK(marks.questions.size() == expected.marks.size());
  for (size_t i = 0; i < marks.questions.size(); ++i) {
    FUZZ_CHECK(marks.questions[i].outcome == expected.marks[i].outcome);
    FUZZ_CHECK(marks.questions[i].rightLetter == expected.marks[i].rightLetter);
  }
  FUZZ_CHECK(marks.header == expected.header);
}

}  // namespace
}  // namespace drill

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace drill;
  const auto fields = fuzz::cutFields(fuzz::asView(data, size), 6);
  Settings settings;
  settings.separator = Text(fields[0]);
  settings.labels = splitText(fields[1], ",");
  settings.letters = splitText(fields[2], ",");
  settings.leftWrap = Text(fields[3]);
  settings.rightWrap = Text(fields[4]);
  const std::string_view keyBytes = fields[5];
  const std::string_view sheetBytes = fields[6];

  const TextFile key = TextFile::fromBytes(Bytes(keyBytes));
  const TextFile sheet = TextFile::fromBytes(Bytes(sheetBytes));

  const SheetMarks marks = markAnswers(key.text(), sheet.text(), settings);
  const Expected expected = markByWalkingTheKey(key.lines(), sheet.lines(), settings);
  checkMarks(marks, expected);

  // A class of two copies is marked against the key indexed once: each as one alone.
  const std::string_view twice[] = {sheet.text(), sheet.text()};
  const std::vector<SheetMarks> both = markClass(key.text(), twice, settings);
  FUZZ_CHECK(both.size() == 2);
  for (const SheetMarks& copy : both) checkMarks(copy, expected);

  // The header is one of its two forms and reads back whole.
  const bool marked = !marks.alreadyReviewed && marks.inKey() > 0;
  if (!marks.alreadyReviewed) {
    const Text& header = marks.header;
    FUZZ_CHECK(header == concatText(texts::allRight, "\r\n") ||
               (header.starts_with(texts::yourAnswers) &&
                header.find(concatText("\r\n", texts::correctAnswers)) != Text::npos &&
                header.ends_with("\r\n")));
    FUZZ_CHECK(textEnd(header) == header.size());
  }

  // Through the files: the sheet is left alone, or gets the header in front of every old
  // byte; then it is never marked again.
  static const std::string sheetPath = fuzz::scratchFile("sheet.txt");
  fuzz::writeWholeFile(sheetPath, sheetBytes);
  const FileName sheetName = FileName::fromNative(sheetPath);
  const std::vector<SheetResult> results = reviewSheetFiles(key, {&sheetName, 1}, settings);
  FUZZ_CHECK(results.size() == 1);
  const std::string after = fuzz::readWholeFile(sheetPath);
  if (sheet.empty()) {
    FUZZ_CHECK(results[0].status == SheetStatus::Empty);
  } else if (marks.alreadyReviewed) {
    FUZZ_CHECK(results[0].status == SheetStatus::AlreadyReviewed);
  } else if (!marked) {
    FUZZ_CHECK(results[0].status == SheetStatus::NoQuestionInKey);
  } else {
    FUZZ_CHECK(results[0].status == SheetStatus::Marked);
  }
  if (results[0].status != SheetStatus::Marked) {
    FUZZ_CHECK(after == sheetBytes);
    return 0;
  }
  FUZZ_CHECK(after == reviewedSheetBytes(sheetBytes, marks.header));
  if (detectEncoding(sheetBytes) == Encoding::Cp936) {
    FUZZ_CHECK(after.size() == marks.header.size() + sheetBytes.size());
    FUZZ_CHECK(std::string_view(after).substr(0, marks.header.size()) == marks.header);
    FUZZ_CHECK(std::string_view(after).substr(marks.header.size()) == sheetBytes);
  }

  // Marking it again finds the header and changes nothing.
  const TextFile markedSheet = TextFile::fromBytes(after);
  FUZZ_CHECK(markAnswers(key.text(), markedSheet.text(), settings).alreadyReviewed);
  const std::vector<SheetResult> again = reviewSheetFiles(key, {&sheetName, 1}, settings);
  FUZZ_CHECK(again.size() == 1 && again[0].status == SheetStatus::AlreadyReviewed);
  FUZZ_CHECK(fuzz::readWholeFile(sheetPath) == after);
  return 0;
}
