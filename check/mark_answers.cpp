// Marking as a pure function; see mark_answers.h.
#include "check/mark_answers.h"

#include <algorithm>
#include <optional>
#include <utility>

#include "check/key_index.h"
#include "check/sheet_reader.h"
#include "core/list.h"
#include "core/number.h"
#include "core/texts.h"

namespace drill {
namespace {

// Only this many labels are looked up on an option line, however many are configured.
constexpr int32_t kLabelsTried = 4;

// "b", "Ｂ" and "B" are one answer.
Text comparableLetter(std::string_view letter) { return toUpperText(toHalfWidth(letter)); }

// A Ctrl-Z (0x1A) standing as a character of its own ends the text when the marked sheet
// is read again, which would cut the header off before its line break and let a second
// marking add a second header. 0x1A is never part of a proper character, so the header
// leaves every one out.
Text withoutCtrlZ(Text entries) {
  std::erase(entries, '\x1a');
  return entries;
}

// One question pair of a sheet, cut once.
struct SheetQuestion {
  Text number;
  Text question;  // as on the sheet (half width)
  Text key;       // in the form questions are compared in
  Text answer;    // half width, outer blanks dropped
  std::string_view optionLine;
};

struct ParsedSheet {
  bool alreadyReviewed = false;
  std::vector<SheetQuestion> questions;
};

ParsedSheet parseSheet(std::string_view sheetText, const Settings& settings) {
  const std::vector<std::string_view> lines = splitLineViews(sheetText);
  const size_t pairs = lines.size() / 2;
  ParsedSheet sheet;
  sheet.questions.reserve(pairs);
  // The first line is checked before every pair in its current form, which after the
  // first pair is the rewritten (half-width) line: a full-width "，" in the mark is
  // caught from the second pair on.
  Text firstLine(lines.empty() ? std::string_view() : lines.front());
  for (size_t n = 1; n <= pairs; ++n) {
    if (findText(firstLine, texts::reviewMark) != -1) return ParsedSheet{true, {}};
    const std::string_view line = lines[2 * n - 2];
    SheetQuestion q;
    q.number = printedQuestionNumber(line);
    if (q.number.empty()) q.number = intToText(static_cast<int32_t>(n));
    const Text rewritten =
        rewriteQuestionLine(line, settings.separator, settings.leftWrap, settings.rightWrap);
    if (n == 1) firstLine = rewritten;
    q.question = textBetween(toHalfWidth(rewritten), settings.separator,
                             concatText(settings.leftWrap, settings.leftWrap));
    q.key = normalizeQuestion(q.question);
    q.answer = trimBlanks(extractPupilAnswer(rewritten, settings.leftWrap, settings.rightWrap));
    q.optionLine = lines[2 * n - 1];
    sheet.questions.push_back(std::move(q));
  }
  return sheet;
}

// The option texts under the first four labels, as they stand and folded.
struct Options {
  std::vector<std::optional<Text>> raw;
  std::vector<Text> folded;
};

Options readOptions(std::string_view optionLine, const Settings& settings) {
  Options options;
  const int32_t tried = std::min(listSize(settings.labels), kLabelsTried);
  // extractOptionText cut from a line folded once rather than once per label.
  const Text folded = normalizeAnswer(optionLine);
  for (int32_t i = 1; i <= tried; ++i) {
    const Text& label = listItem(settings.labels, i);
    options.raw.push_back(extractRawOptionText(optionLine, label));
    options.folded.push_back(textBetween(folded, label, blankText(2)));
  }
  return options;
}

// The number (1-based) of the option that carries `correctAnswer`: the last one that
// equals it exactly; when none does, the last one that equals it folded (options retyped
// in another width or case). 0 when none, or when its number has no letter.
int32_t findAnswerOption(const Options& options, std::string_view correctAnswer,
                         const TextList& letters) {
  const int32_t count = std::min(static_cast<int32_t>(options.folded.size()), listSize(letters));
  for (int32_t i = count; i >= 1; --i) {
    const std::optional<Text>& raw = options.raw[static_cast<size_t>(i - 1)];
    if (raw && *raw == correctAnswer) return i;
  }
  const Text wanted = normalizeAnswer(correctAnswer);
  for (int32_t i = count; i >= 1; --i) {
    if (options.folded[static_cast<size_t>(i - 1)] == wanted) return i;
  }
  return 0;
}

// The option the pupil's letter names, for the class statistics.
Text chosenOptionText(const Options& options, std::string_view answer, const TextList& letters) {
  if (answer.empty()) return Text();
  const Text wanted = comparableLetter(answer);
  const int32_t count = std::min(static_cast<int32_t>(options.folded.size()), listSize(letters));
  for (int32_t i = 1; i <= count; ++i) {
    if (comparableLetter(listItem(letters, i)) != wanted) continue;
    const std::optional<Text>& raw = options.raw[static_cast<size_t>(i - 1)];
    return raw ? *raw : options.folded[static_cast<size_t>(i - 1)];
  }
  return Text();
}

Text reviewHeader(const std::vector<QuestionMark>& marks) {
  Text yours, correct;
  for (const QuestionMark& mark : marks) {
    if (mark.outcome != Outcome::Wrong && mark.outcome != Outcome::Blank) continue;
    yours += toUpperText(concatText(mark.number, ":", mark.answer, ","));
    correct += toHalfWidth(concatText(mark.number, ":", toUpperText(mark.rightLetter), ","));
  }
  if (yours.empty()) return concatText(texts::allRight, "\r\n");
  return concatText(texts::yourAnswers, withoutCtrlZ(std::move(yours)), "\r\n",
                    texts::correctAnswers, withoutCtrlZ(std::move(correct)), "\r\n");
}

// Marks one parsed sheet. For each question the key lines with the same question are
// visited in key order; one without a correct answer, or whose correct answer is not
// among this pair's options (another version of the question), is passed over; the
// first remaining one whose letter differs from the pupil's makes the question wrong.
SheetMarks markParsed(ParsedSheet&& sheet, std::span<const std::string_view> keyLines,
                      const KeyIndex& index, const Settings& settings) {
  SheetMarks marks;
  if (sheet.alreadyReviewed) {
    marks.alreadyReviewed = true;
    return marks;
  }
  marks.questions.reserve(sheet.questions.size());
  for (SheetQuestion& q : sheet.questions) {
    QuestionMark mark;
    // Moved, not copied: a sheet of a million questions is not held twice.
    mark.number = std::move(q.number);
    mark.question = std::move(q.question);
    mark.answer = std::move(q.answer);
    std::optional<Options> options;  // read once, on the first matching key line
    for (int32_t k = index.firstLine(q.key); k != 0; k = index.nextLine(k)) {
      const std::vector<std::string_view> fields =
          splitTextViews(keyLines[static_cast<size_t>(k - 1)], settings.separator);
      const std::string_view correctAnswer = fields.size() >= 2 ? fields[1] : std::string_view();
      if (correctAnswer.empty()) continue;
      if (!options) options = readOptions(q.optionLine, settings);
      const int32_t option = findAnswerOption(*options, correctAnswer, settings.letters);
      if (option == 0) continue;
      mark.rightLetter = listItem(settings.letters, option);
      mark.keyLine = k;
      mark.keyQuestion = fields.front();
      mark.correctAnswer = correctAnswer;
      if (comparableLetter(mark.answer) == comparableLetter(mark.rightLetter)) {
        mark.outcome = Outcome::Right;
        continue;
      }
      mark.outcome = mark.answer.empty() ? Outcome::Blank : Outcome::Wrong;
      break;
    }
    if (options) mark.chosenOption = chosenOptionText(*options, mark.answer, settings.letters);
    Text().swap(q.key);
    marks.questions.push_back(std::move(mark));
  }
  marks.header = reviewHeader(marks.questions);
  return marks;
}

// Views into the parsed sheets, which the index copies what it needs from.
std::vector<std::string_view> questionKeys(std::span<const ParsedSheet> sheets) {
  std::vector<std::string_view> keys;
  for (const ParsedSheet& sheet : sheets) {
    for (const SheetQuestion& q : sheet.questions) keys.push_back(q.key);
  }
  return keys;
}

}  // namespace

int32_t SheetMarks::count(Outcome outcome) const {
  return static_cast<int32_t>(
      std::count_if(questions.begin(), questions.end(),
                    [outcome](const QuestionMark& mark) { return mark.outcome == outcome; }));
}

int32_t SheetMarks::inKey() const {
  return static_cast<int32_t>(questions.size()) - count(Outcome::NotInKey);
}

SheetMarks markAnswers(std::string_view keyText, std::string_view sheetText,
                       const Settings& settings) {
  const std::string_view sheets[] = {sheetText};
  return std::move(markClass(keyText, sheets, settings).front());
}

std::vector<SheetMarks> markClass(std::string_view keyText,
                                  std::span<const std::string_view> sheetTexts,
                                  const Settings& settings) {
  std::vector<ParsedSheet> sheets;
  sheets.reserve(sheetTexts.size());
  for (std::string_view text : sheetTexts) sheets.push_back(parseSheet(text, settings));

  // The key is read and indexed once for the whole class, for the questions it asks.
  const std::vector<std::string_view> keyLines = splitLineViews(keyText);
  const KeyIndex index(questionKeys(sheets), keyLines, settings.separator);

  std::vector<SheetMarks> marks;
  marks.reserve(sheets.size());
  for (ParsedSheet& sheet : sheets) {
    marks.push_back(markParsed(std::move(sheet), keyLines, index, settings));
    sheet.questions = {};
  }
  return marks;
}

}  // namespace drill
