// A pupil's sheet in a live class; see pupil_sheet.h.
#include "live/pupil_sheet.h"

#include <algorithm>

#include "core/number.h"
#include "generate/make_sheet.h"

namespace drill {
namespace {

// True when `line` from `at` on is the labels from `label` on, each followed by one of
// the unused answers and two blanks; the answers taken are written into `chosen`.
bool matchOptions(std::string_view line, size_t at, size_t label, std::span<const Text> labels,
                  std::span<const std::string_view> answers, std::vector<bool>& used,
                  std::vector<Text>& chosen) {
  // When every label is matched, the match holds only if the line ends exactly here, so trailing
  // text fails it.
  if (label == labels.size()) return at == line.size();
  const std::string_view rest = line.substr(at);
  if (!rest.starts_with(labels[label])) return false;
  const std::string_view afterLabel = rest.substr(labels[label].size());
  for (size_t a = 0; a < answers.size(); ++a) {
    if (used[a]) continue;
    // Each option is its answer followed by two blanks, the last one on the line as well.
    const Text option = concatText(answers[a], "  ");
    if (!afterLabel.starts_with(option)) continue;
    used[a] = true;
    chosen[label] = Text(answers[a]);
    // The remaining labels are matched with this answer taken; if they fail, the answer is freed
    // and the next unused one is tried, so a same-prefix answer taken too early does not spoil the
    // match.
    if (matchOptions(line, at + labels[label].size() + option.size(), label + 1, labels, answers,
                     used, chosen)) {
      return true;
    }
    used[a] = false;
  }
  return false;
}

}  // namespace

std::vector<SheetQuestion> readSheetQuestions(std::string_view sheetText,
                                              std::span<const std::string_view> drawnLines,
                                              const Settings& settings) {
  // The sheet is read as pairs of lines, a question line then its options line; `at` is the first
  // line of the next pair.
  const std::vector<std::string_view> lines = splitLineViews(sheetText);
  const std::vector<Text>& labels = settings.labels.items();
  std::vector<SheetQuestion> questions;
  size_t at = 0;
  // `at + 1 < lines.size()` makes sure both lines of a pair exist.
  for (size_t i = 0; i < drawnLines.size() && at + 1 < lines.size(); ++i) {
    const std::vector<std::string_view> fields = splitTextViews(drawnLines[i], settings.separator);
    // A bank line with too few fields was not put on the sheet, so it takes no pair.
    if (fields.size() < labels.size() + 1) continue;  // left out of the sheet
    // Questions are numbered by their place among the drawn lines, so the third drawn line is "3"
    // even if an earlier one was left out.
    const Text number = intToText(static_cast<int32_t>(i + 1));
    // A line that does not match leaves `at` where it is, so the next drawn line is tried against
    // the same pair.
    if (lines[at] != concatText(number, ":", fields[0], settings.leftWrap, settings.rightWrap)) {
      continue;
    }
    // The fields after the question are the answers in the bank's order; matching them against the
    // options line recovers the order on the sheet.
    const std::span<const std::string_view> answers(fields.data() + 1, labels.size());
    std::vector<bool> used(answers.size(), false);
    SheetQuestion question{number, Text(fields[0]), labels, std::vector<Text>(labels.size()), at};
    if (matchOptions(lines[at + 1], 0, 0, labels, answers, used, question.options)) {
      questions.push_back(std::move(question));
    }
    // A pair whose question matched is used up even if its options did not match, and that
    // question is then left out.
    at += 2;
  }
  return questions;
}

PupilSheet drawPupilSheet(const TextFile& bank, const Settings& settings, RandomSource& random) {
  const SheetPlan plan = planSheet(bank, settings, random);
  PupilSheet sheet;
  sheet.bytes = sheetBytes(plan, random);
  sheet.encoding = plan.encoding;
  sheet.settings = plan.settings;
  const Text text = decodeText(sheet.bytes, plan.encoding);
  // The sheet's own bytes are decoded and read back, so the questions hold exactly what the pupil
  // is shown.
  sheet.questions = readSheetQuestions(text, plan.drawnLines, plan.settings);
  return sheet;
}

namespace {

// A whole number from 1 to `most` written without sign or leading zero; 0 for anything
// else.
size_t placeNumber(std::string_view digits, size_t most) {
  // With at most six digits the value cannot overflow; a leading zero is refused, so "01" gives 0
  // and each number has one spelling.
  if (digits.empty() || digits.size() > 6 || digits[0] == '0') return 0;
  size_t value = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return 0;
    value = value * 10 + static_cast<size_t>(c - '0');
  }
  // For example "3" with most 4 gives 3, and "5" gives 0.
  return value <= most ? value : 0;
}

}  // namespace

std::optional<SheetAnswers> readAnswers(std::span<const std::pair<std::string, std::string>> fields,
                                        const PupilSheet& sheet,
                                        std::span<const std::string_view> passedOver) {
  SheetAnswers answers(sheet.questions.size());
  for (const auto& [name, value] : fields) {
    if (std::find(passedOver.begin(), passedOver.end(), name) != passedOver.end()) continue;
    // Every field that is not passed over must be "q" and a question number.
    if (!name.starts_with('q')) return std::nullopt;
    const size_t question = placeNumber(std::string_view(name).substr(1), answers.size());
    // An answer already set means the question came twice, and the whole post is refused.
    if (question == 0 || answers[question - 1]) return std::nullopt;
    const size_t option = placeNumber(value, sheet.questions[question - 1].options.size());
    if (option == 0) return std::nullopt;
    // The posted value counts from 1 and is stored from 0: "2" keeps index 1; unanswered questions
    // stay empty.
    answers[question - 1] = option - 1;
  }
  return answers;
}

Text answerLetter(const Settings& settings, std::span<const Text> labels, size_t index) {
  const std::vector<Text>& letters = settings.letters.items();
  // The letters from the settings come first; past them a label stands in, with its colon removed,
  // so "A:" gives "A".
  if (index < letters.size()) return letters[index];
  if (index >= labels.size()) return Text();
  std::string_view label = labels[index];
  if (label.ends_with(":")) {
    label.remove_suffix(1);
  } else if (label.ends_with("\xa3\xba")) {  // the full-width colon
    label.remove_suffix(2);
  }
  return Text(label);
}

Bytes answeredSheetBytes(const PupilSheet& sheet, const SheetAnswers& answers) {
  const Text text = decodeText(sheet.bytes, sheet.encoding);
  const std::vector<std::string_view> lines = splitLineViews(text);
  Text answered;
  answered.reserve(text.size() + answers.size() * 2);
  size_t copied = 0;
  // The questions come in sheet order with rising lines, so `copied` only moves forward through
  // the text.
  for (size_t q = 0; q < sheet.questions.size() && q < answers.size(); ++q) {
    if (!answers[q]) continue;
    const SheetQuestion& question = sheet.questions[q];
    if (question.line >= lines.size()) continue;
    const std::string_view line = lines[question.line];
    // The letter goes just before the right wrap at the end of the question line.
    const size_t at = static_cast<size_t>(line.data() - text.data()) + line.size() -
                      sheet.settings.rightWrap.size();
    // The offset is the line's place in `text`, found from the view, less the right wrap; the text
    // up to it is copied, then the letter.
    answered.append(text, copied, at - copied);
    answered += answerLetter(sheet.settings, question.labels, *answers[q]);
    copied = at;
  }
  answered.append(text, copied);
  // Cp936 text is returned as its bytes; other encodings are encoded again after their byte order
  // mark.
  if (sheet.encoding == Encoding::Cp936) return answered;
  return concatText(byteOrderMark(sheet.encoding), encodeText(answered, sheet.encoding));
}

}  // namespace drill
