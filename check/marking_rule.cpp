// How a sheet is marked; see marking_rule.h.
#include "check/marking_rule.h"

#include <algorithm>
#include <array>
#include <optional>

#include "check/review_header.h"
#include "check/sheet_reader.h"
#include "core/number.h"
#include "core/texts.h"

namespace drill {
namespace {

constexpr size_t kNotFound = std::string_view::npos;

// The first `sought` in `text` from byte `from` (a character boundary) on, on character
// boundaries; kNotFound when none (or when `sought` is empty).
size_t findFrom(std::string_view text, std::string_view sought, size_t from) {
  if (sought.empty() || from >= text.size()) return kNotFound;
  const int32_t at = findText(text.substr(from), sought);
  return at < 1 ? kNotFound : from + static_cast<size_t>(at - 1);
}

// The last `sought` in `text`, on character boundaries; kNotFound when none.
size_t findLast(std::string_view text, std::string_view sought) {
  if (sought.empty() || text.empty()) return kNotFound;
  const int32_t at = findTextReverse(text, sought);
  return at < 1 ? kNotFound : static_cast<size_t>(at - 1);
}

// The text without the blanks at its end.
std::string_view withoutTrailingBlanks(std::string_view text) {
  const std::string_view trimmed = trimBlanksView(text);
  if (trimmed.empty()) return {};
  return text.substr(0, static_cast<size_t>(trimmed.data() - text.data()) + trimmed.size());
}

// Whether a line holds nothing but blanks; nearly every line is told by its first byte.
bool isBlankLine(std::string_view line) {
  if (line.empty()) return true;
  if (line[0] != ' ' && line[0] != '\t' && !line.starts_with(kFullWidthBlank)) return false;
  return trimBlanksView(line).empty();
}

bool isAsciiLetterOrDigit(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
}

// What follows the question number's colon in the half-width line; the whole line when
// it has no colon.
std::string_view afterColon(std::string_view halfWidthLine) {
  const int32_t colon = findText(halfWidthLine, ":");
  return colon < 1 ? halfWidthLine : halfWidthLine.substr(static_cast<size_t>(colon));
}

Text questionNumber(std::string_view line, size_t place) {
  Text number = printedQuestionNumber(line);
  return number.empty() ? intToText(static_cast<int32_t>(place)) : number;
}

// How many options are looked at: the first kLabelsTried labels that have a letter.
int32_t optionsTried(const Settings& settings) {
  return std::min({listSize(settings.labels), kLabelsTried, listSize(settings.letters)});
}

}  // namespace

// --- Finding the questions -------------------------------------------------------------

bool isNumberedLine(std::string_view line) {
  // Character by character, each in half width: digits, then the colon.
  size_t digits = 0;
  for (size_t pos = 0; pos < line.size();) {
    const size_t length = charLength(line, pos);
    char c = line[pos];
    if (length == 2) {
      if (!isWidthFoldLead(c)) return false;
      const Text folded = toHalfWidth(line.substr(pos, 2));
      if (folded.size() != 1) return false;
      c = folded[0];
    }
    if (c == ':') return digits > 0;
    if (c < '0' || c > '9') return false;
    ++digits;
    pos += length;
  }
  return false;
}

QuestionWalk::QuestionWalk(std::string_view text, const Settings& settings, size_t from)
    : text_(text), at_(from), anyLabel_(listSize(settings.labels) > 0) {
  if (!anyLabel_) return;
  rawFirstLabel_ = settings.labels.items()[0];
  firstLabel_ = normalizeAnswer(rawFirstLabel_);
}

bool QuestionWalk::isOptionLine(std::string_view line) const {
  if (!anyLabel_) return !isNumberedLine(line);
  // The usual option line starts with the label as it is set.
  if (line.starts_with(rawFirstLabel_)) return true;
  // The line folded character by character, only as far as the label goes.
  const std::string_view label = firstLabel_;
  size_t pos = 0, matched = 0;
  while (pos < line.size() && (line[pos] == ' ' || line[pos] == '\t')) ++pos;
  if (line.substr(pos).starts_with(kFullWidthBlank)) return isOptionLine(line.substr(pos + 2));
  while (matched < label.size()) {
    if (pos >= line.size()) return false;
    const size_t length = charLength(line, pos);
    const Text folded = normalizeAnswer(line.substr(pos, length));
    if (label.substr(matched, folded.size()) != folded) return false;
    matched += folded.size();
    pos += length;
  }
  return true;
}

bool QuestionWalk::next(std::string_view& questionLine, std::string_view& optionLine) {
  std::optional<std::string_view> pending;
  bool pendingNumbered = false;
  while (at_ < text_.size()) {
    // The next line, by splitLineViews' rules.
    size_t lf = text_.find('\n', at_);
    if (lf == kNotFound) lf = text_.size();
    size_t end = lf;
    if (end > at_ && text_[end - 1] == '\r') --end;
    const std::string_view line = text_.substr(at_, end - at_);
    at_ = lf + 1;

    if (isBlankLine(line)) continue;
    if (pending && isOptionLine(line)) {
      questionLine = *pending;
      optionLine = line;
      return true;
    }
    if (isNumberedLine(line)) {
      pending = line;
      pendingNumbered = true;
    } else if (!(pending && pendingNumbered) && !isOptionLine(line)) {
      pending = line;
      pendingNumbered = false;
    }
  }
  at_ = text_.size();
  return false;
}

Text pupilNameBefore(std::string_view before) {
  std::optional<Text> firstShort;
  bool firstSeen = false;
  for (const std::string_view line : splitLineViews(before)) {
    const std::string_view trimmed = trimBlanksView(line);
    if (trimmed.empty()) continue;
    if (trimmed.starts_with(texts::nameLabel)) {
      const Text rest = toHalfWidth(trimBlanksView(trimmed.substr(texts::nameLabel.size())));
      if (rest.starts_with(":")) return trimBlanks(std::string_view(rest).substr(1));
    }
    if (!firstSeen && trimmed.size() <= kShortNameLine) firstShort = Text(trimmed);
    firstSeen = true;
  }
  return firstShort.value_or(Text());
}

// --- Reading one question line ---------------------------------------------------------

QuestionCut readLetterAtEnd(std::string_view line, size_t place, const Settings& settings) {
  QuestionCut cut;
  cut.number = questionNumber(line, place);
  const Text halfWidth = toHalfWidth(line);
  const std::string_view text = afterColon(halfWidth);
  cut.question = Text(text);
  // The last character, and the one before it.
  const std::string_view kept = withoutTrailingBlanks(text);
  size_t last = kNotFound, before = kNotFound;
  for (size_t pos = 0; pos < kept.size(); pos += charLength(kept, pos)) {
    before = last;
    last = pos;
  }
  const bool afterLetterOrDigit =
      before != kNotFound && last - before == 1 && isAsciiLetterOrDigit(kept[before]);
  if (before != kNotFound && !afterLetterOrDigit && isAnswerLetter(kept.substr(last), settings) &&
      !trimBlanksView(kept.substr(0, last)).empty()) {
    cut.question = Text(kept.substr(0, last));
    cut.written = Text(kept.substr(last));
  }
  cut.key = normalizeQuestion(cut.question);
  return cut;
}

QuestionCut cutAtAnswerBracket(std::string_view line, size_t place, const Settings& settings) {
  const Text left = toHalfWidth(settings.leftWrap), right = toHalfWidth(settings.rightWrap);
  const Text halfWidth = toHalfWidth(line);
  const std::string_view text = afterColon(halfWidth);
  const size_t lastLeft = findLast(text, left);
  if (lastLeft == kNotFound) return readLetterAtEnd(line, place, settings);
  QuestionCut cut;
  cut.number = questionNumber(line, place);
  cut.question = Text(text.substr(0, lastLeft));
  cut.key = normalizeQuestion(cut.question);
  const std::string_view inside = text.substr(lastLeft + left.size());
  const size_t lastRight = findLast(inside, right);
  cut.written = trimBlanks(lastRight == kNotFound ? inside : inside.substr(0, lastRight));
  return cut;
}

std::vector<QuestionCut> readingsOf(std::string_view line, size_t place, const Settings& settings) {
  std::vector<QuestionCut> readings = {cutAtAnswerBracket(line, place, settings)};
  // Text after the answer bracket: the bracket may be one inside the question, the
  // line's own brackets deleted.
  const Text left = toHalfWidth(settings.leftWrap), right = toHalfWidth(settings.rightWrap);
  const Text halfWidth = toHalfWidth(line);
  const std::string_view text = afterColon(halfWidth);
  const size_t lastLeft = findLast(text, left);
  if (lastLeft == kNotFound) return readings;
  const std::string_view inside = text.substr(lastLeft + left.size());
  const size_t lastRight = findLast(inside, right);
  if (lastRight != kNotFound && !trimBlanksView(inside.substr(lastRight + right.size())).empty()) {
    readings.push_back(readLetterAtEnd(line, place, settings));
  }
  return readings;
}

Text comparableLetter(std::string_view letter) { return toUpperText(toHalfWidth(letter)); }

bool isAnswerLetter(std::string_view text, const Settings& settings) {
  if (text.empty()) return false;
  const Text wanted = comparableLetter(text);
  return std::any_of(settings.letters.items().begin(), settings.letters.items().end(),
                     [&](const Text& letter) { return comparableLetter(letter) == wanted; });
}

namespace {

// The answer a bracket's text stands for; empty when it stands for none.
Text answerIn(std::string_view bracketText, std::string_view optionLine, const Settings& settings) {
  const Text text = trimBlanks(toHalfWidth(bracketText));
  if (isAnswerLetter(text, settings)) return text;
  // A letter with the punctuation of a label after it.
  for (const std::string_view mark :
       {std::string_view("."), std::string_view(":"), std::string_view(texts::enumerationComma)}) {
    if (!text.ends_with(mark)) continue;
    const std::string_view letter = std::string_view(text).substr(0, text.size() - mark.size());
    if (isAnswerLetter(letter, settings)) return Text(letter);
  }
  // The whole text of exactly one option.
  const Text folded = normalizeAnswer(text);
  int32_t found = 0, count = 0;
  for (int32_t i = 1; i <= optionsTried(settings) && !folded.empty(); ++i) {
    if (extractOptionText(optionLine, listItem(settings.labels, i)) != folded) continue;
    found = i;
    ++count;
  }
  return count == 1 ? listItem(settings.letters, found) : Text();
}

}  // namespace

Text pupilAnswer(std::string_view written, std::string_view question, std::string_view optionLine,
                 const Settings& settings) {
  if (!written.empty()) {
    Text answer = answerIn(written, optionLine, settings);
    return answer.empty() ? Text(written) : answer;
  }
  // The blank inside the question, when exactly one of its bracket pairs holds an answer.
  const Text left = toHalfWidth(settings.leftWrap), right = toHalfWidth(settings.rightWrap);
  Text found;
  int32_t count = 0;
  for (size_t at = findFrom(question, left, 0); at != kNotFound;) {
    const size_t inside = at + left.size();
    const size_t close = findFrom(question, right, inside);
    if (close == kNotFound) break;
    Text answer = answerIn(question.substr(inside, close - inside), optionLine, settings);
    if (!answer.empty()) {
      found = std::move(answer);
      ++count;
    }
    at = findFrom(question, left, close + right.size());
  }
  return count == 1 ? found : Text();
}

// --- Looking the question up -----------------------------------------------------------

Text questionForm(QuestionForm form, std::string_view question, const Settings& settings) {
  if (form == QuestionForm::Compared) return normalizeQuestion(question);
  const Text compared = trimBlanks(normalizeQuestion(question));
  const Text left = normalizeQuestion(settings.leftWrap);
  const Text right = normalizeQuestion(settings.rightWrap);
  // Every bracket pair, with whatever it holds, as an empty one.
  Text loose;
  size_t from = 0;
  for (size_t at = findFrom(compared, left, 0); at != kNotFound && !right.empty();) {
    const size_t close = findFrom(compared, right, at + left.size());
    if (close == kNotFound) break;
    loose += std::string_view(compared).substr(from, at - from);
    loose += left;
    loose += right;
    from = close + right.size();
    at = findFrom(compared, left, from);
  }
  loose += std::string_view(compared).substr(from);
  // Empty pairs at the end are left out: a second answer bracket the pupil added.
  const Text emptyPair = concatText(left, right);
  while (!emptyPair.empty() && loose.ends_with(emptyPair)) {
    loose.resize(loose.size() - emptyPair.size());
    loose = trimBlanks(loose);
  }
  return loose;
}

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

void markQuestion(std::string_view questionLine, std::string_view optionLine, size_t place,
                  std::span<const std::string_view> keyLines, KeyLookup& lookup,
                  const Settings& settings, RuleMark& out) {
  const std::vector<QuestionCut> readings = readingsOf(questionLine, place, settings);
  for (const QuestionCut& reading : readings) {
    const Text answer = pupilAnswer(reading.written, reading.question, optionLine, settings);
    for (const QuestionForm form : {QuestionForm::Compared, QuestionForm::Loose}) {
      const Text question = questionForm(form, reading.question, settings);
      if (question.empty() && form == QuestionForm::Loose) continue;
      QuestionMark mark;
      for (const int32_t k : lookup.linesWith(form, question)) {
        std::array<std::string_view, 2> fields;
        const size_t fieldCount =
            splitTextInto(keyLines[static_cast<size_t>(k - 1)], settings.separator, fields);
        const std::string_view correctAnswer = fieldCount >= 2 ? fields[1] : std::string_view();
        if (correctAnswer.empty()) continue;
        const int32_t option = answerOption(optionLine, correctAnswer, settings);
        if (option == 0) continue;
        mark.rightLetter = listItem(settings.letters, option);
        mark.keyLine = k;
        mark.keyQuestion = fields[0];
        mark.correctAnswer = correctAnswer;
        if (comparableLetter(answer) == comparableLetter(mark.rightLetter)) {
          mark.outcome = Outcome::Right;
          continue;
        }
        mark.outcome = answer.empty() ? Outcome::Blank : Outcome::Wrong;
        break;
      }
      if (mark.keyLine == 0) continue;
      out.number = reading.number;
      out.question = reading.question;
      out.answer = answer;
      out.chosen = chosenOption(optionLine, answer, settings);
      out.mark = mark;
      out.mark.number = out.number;
      out.mark.question = out.question;
      out.mark.answer = out.answer;
      out.mark.chosenOption = out.chosen;
      return;
    }
  }
  // Not in the key: read the usual way.
  const QuestionCut& usual = readings.front();
  out.number = usual.number;
  out.question = usual.question;
  out.answer = pupilAnswer(usual.written, usual.question, optionLine, settings);
  out.chosen.clear();
  out.mark = QuestionMark();
  out.mark.number = out.number;
  out.mark.question = out.question;
  out.mark.answer = out.answer;
}

namespace {

// The rule's lookup: every key line, in order, compared in the form asked for.
class WholeKeyWalk : public KeyLookup {
 public:
  WholeKeyWalk(std::span<const std::string_view> keyLines, const Settings& settings)
      : keyLines_(keyLines), settings_(settings) {}

  std::vector<int32_t> linesWith(QuestionForm form, std::string_view question) override {
    std::vector<int32_t> lines;
    for (size_t k = 0; k < keyLines_.size(); ++k) {
      if (keyLines_[k].empty()) continue;
      std::array<std::string_view, 1> field;
      splitTextInto(keyLines_[k], settings_.separator, field);
      if (questionForm(form, field[0], settings_) == question) {
        lines.push_back(static_cast<int32_t>(k + 1));
      }
    }
    return lines;
  }

 private:
  std::span<const std::string_view> keyLines_;
  const Settings& settings_;
};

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
  WholeKeyWalk lookup(keyLines, settings);
  QuestionWalk walk(sheetText, settings);
  std::string_view questionLine, optionLine;
  for (size_t place = 1; walk.next(questionLine, optionLine); ++place) {
    if (place == 1) {
      marks.pupilName = pupilNameBefore(
          sheetText.substr(0, static_cast<size_t>(questionLine.data() - sheetText.data())));
    }
    RuleMark marked;
    markQuestion(questionLine, optionLine, place, keyLines, lookup, settings, marked);
    marks.questions.push_back(marked.mark);
  }
  if (marks.questions.empty()) marks.pupilName = pupilNameBefore(sheetText);
  marks.header = reviewHeader(marks.questions);
  return marks;
}

}  // namespace drill
