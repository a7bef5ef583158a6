// How a sheet is marked; see marking_rule.h.
#include "check/marking_rule.h"

#include <algorithm>
#include <array>
#include <optional>
#include <vector>

#include "check/review_header.h"
#include "check/sheet_reader.h"
#include "core/number.h"

namespace drill {

QuestionCut cutQuestionLine(std::string_view line, size_t pairNumber, const Settings& settings) {
  QuestionCut cut;
  cut.number = printedQuestionNumber(line);
  if (cut.number.empty()) cut.number = intToText(static_cast<int32_t>(pairNumber));
  // The colon becomes the separator and the last brackets are doubled, so that brackets
  // inside the question stay apart from the answer's.
  const Text rewritten =
      rewriteQuestionLine(line, settings.separator, settings.leftWrap, settings.rightWrap);
  cut.question = textBetween(toHalfWidth(rewritten), settings.separator,
                             concatText(settings.leftWrap, settings.leftWrap));
  cut.key = normalizeQuestion(cut.question);
  // The pupil's letter: what stands in the last brackets, without the blanks around it.
  cut.answer = trimBlanks(extractPupilAnswer(rewritten, settings.leftWrap, settings.rightWrap));
  return cut;
}

Text comparableLetter(std::string_view letter) { return toUpperText(toHalfWidth(letter)); }

namespace {

// How many options are looked at: the first kLabelsTried labels that have a letter.
int32_t optionsTried(const Settings& settings) {
  return std::min({listSize(settings.labels), kLabelsTried, listSize(settings.letters)});
}

}  // namespace

int32_t answerOption(std::string_view optionLine, std::string_view correctAnswer,
                     const Settings& settings) {
  for (int32_t i = optionsTried(settings); i >= 1; --i) {
    const std::optional<Text> raw = extractRawOptionText(optionLine, listItem(settings.labels, i));
    if (raw && *raw == correctAnswer) return i;
  }
  const Text folded = normalizeAnswer(correctAnswer);
  for (int32_t i = optionsTried(settings); i >= 1; --i) {
    if (extractOptionText(optionLine, listItem(settings.labels, i)) == folded) return i;
  }
  return 0;
}

Text chosenOption(std::string_view optionLine, std::string_view answer, const Settings& settings) {
  const Text wanted = comparableLetter(answer);
  if (wanted.empty()) return Text();
  for (int32_t i = 1; i <= optionsTried(settings); ++i) {
    if (comparableLetter(listItem(settings.letters, i)) != wanted) continue;
    const Text& label = listItem(settings.labels, i);
    const std::optional<Text> raw = extractRawOptionText(optionLine, label);
    return raw ? *raw : extractOptionText(optionLine, label);
  }
  return Text();
}

namespace {

// One question marked against the whole key. The mark's texts point into `cut`, the
// settings, `chosen` and the key.
QuestionMark markQuestion(const QuestionCut& cut, std::string_view optionLine,
                          std::span<const std::string_view> keyLines, const Settings& settings,
                          Text& chosen) {
  QuestionMark mark;
  mark.number = cut.number;
  mark.question = cut.question;
  mark.answer = cut.answer;
  bool keyHasIt = false;
  for (size_t k = 0; k < keyLines.size(); ++k) {
    if (keyLines[k].empty()) continue;
    std::array<std::string_view, 2> fields;
    const size_t fieldCount = splitTextInto(keyLines[k], settings.separator, fields);
    if (normalizeQuestion(fields[0]) != cut.key) continue;
    const std::string_view correctAnswer = fieldCount >= 2 ? fields[1] : std::string_view();
    if (correctAnswer.empty()) continue;
    keyHasIt = true;
    const int32_t option = answerOption(optionLine, correctAnswer, settings);
    if (option == 0) continue;
    mark.rightLetter = listItem(settings.letters, option);
    mark.keyLine = static_cast<int32_t>(k + 1);
    mark.keyQuestion = fields[0];
    mark.correctAnswer = correctAnswer;
    if (comparableLetter(cut.answer) == comparableLetter(mark.rightLetter)) {
      mark.outcome = Outcome::Right;
      continue;
    }
    mark.outcome = cut.answer.empty() ? Outcome::Blank : Outcome::Wrong;
    break;
  }
  if (keyHasIt) {
    chosen = chosenOption(optionLine, cut.answer, settings);
    mark.chosenOption = chosen;
  }
  return mark;
}

}  // namespace

SheetMarks markAnswersByRule(std::string_view keyText, std::string_view sheetText,
                             const Settings& settings) {
  SheetMarks marks;
  if (isReviewedSheet(sheetText, settings)) {
    marks.alreadyReviewed = true;
    return marks;
  }
  marks.questions = QuestionMarks(keyText);
  const std::vector<std::string_view> keyLines = splitLineViews(keyText);
  const std::vector<std::string_view> sheetLines = splitLineViews(sheetText);
  ReviewHeader header;
  for (size_t pair = 1; 2 * pair <= sheetLines.size(); ++pair) {
    const QuestionCut cut = cutQuestionLine(sheetLines[2 * pair - 2], pair, settings);
    Text chosen;
    const QuestionMark mark =
        markQuestion(cut, sheetLines[2 * pair - 1], keyLines, settings, chosen);
    marks.questions.push_back(mark);
    header.add(mark);
  }
  marks.header = std::move(header).text();
  return marks;
}

}  // namespace drill
