// Fuzzes the marking: an arbitrary sheet marked against an arbitrary key with arbitrary
// settings, as a pure function and through the sheet files.
//
// Input, NUL-separated: bankSeparator, optionLabels (as typed, "," between labels),
// answerLetters (likewise), leftWrap, rightWrap, the key file, and last the sheet file,
// which takes everything that is left, NUL bytes included.
//
// Checked for each input: markAnswers gives, question by question, the marks and the
// header that the rule gives (markAnswersByRule, with no index), with the engine's
// thresholds lowered so that its two-thread paths run on small inputs; marking a class of two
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
#include "check/marking_rule.h"
#include "check/review_file.h"
#include "core/encoding.h"
#include "core/number.h"
#include "core/text.h"
#include "core/text_file.h"
#include "core/texts.h"
#include "core/tuning.h"
#include "fuzz_support.h"

namespace drill {
namespace {

// The engine's marks are the rule's, mark by mark.
void checkMarks(const SheetMarks& marks, const SheetMarks& rule) {
  FUZZ_CHECK(marks.alreadyReviewed == rule.alreadyReviewed);
  FUZZ_CHECK(marks.header == rule.header);
  FUZZ_CHECK(marks.pupilName == rule.pupilName);
  FUZZ_CHECK(marks.questions.size() == rule.questions.size());
  for (size_t i = 0; i < marks.questions.size(); ++i) {
    FUZZ_CHECK(marks.questions[i] == rule.questions[i]);
  }
  if (rule.alreadyReviewed) FUZZ_CHECK(marks.questions.empty());
}

// Lowered so that sheets of a few pairs are marked in two halves and keys of a few
// lines are read on a second thread.
Tuning smallInputTuning() {
  Tuning lowered;
  lowered.markingPairsPerStep = 2;
  lowered.keyLinesReadAhead = 4;
  lowered.keyLinesForTwoHalves = 4;
  return lowered;
}

}  // namespace
}  // namespace drill

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace drill;
  static const ScopedTuning lowered(smallInputTuning());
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
  const SheetMarks expected = markAnswersByRule(key.text(), sheet.text(), settings);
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
