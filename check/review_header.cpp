// The review header of a marked sheet; see review_header.h.
#include "check/review_header.h"

#include <algorithm>
#include <array>

#include "check/sheet_reader.h"
#include "core/texts.h"

namespace drill {

Text reviewHeader(const QuestionMarks& marks) {
  // Every question that is not right is listed, also one that could not be marked, so
  // that the sheet never reads as all right while one of its questions went unmarked.
  auto listed = [&](size_t i) { return marks.outcome(i) != Outcome::Right; };
  auto rightLetter = [](const QuestionMark& mark) {
    return mark.outcome == Outcome::NotInKey ? texts::unmarkedLetter : mark.rightLetter;
  };
  // Room for both lines is made first (the folds below never lengthen an entry): the
  // header of a large sheet is made in one buffer, never copied as it grows.
  size_t room = 0;
  for (size_t i = 0; i < marks.size(); ++i) {
    if (!listed(i)) continue;
    const QuestionMark mark = marks[i];
    room += 2 * mark.number.size() + mark.answer.size() + rightLetter(mark).size() + 4;
  }
  if (room == 0) return concatText(texts::allRight, "\r\n");
  Text header;
  header.reserve(texts::yourAnswers.size() + texts::correctAnswers.size() + room + 4);
  header += texts::yourAnswers;
  for (size_t i = 0; i < marks.size(); ++i) {
    if (!listed(i)) continue;
    const QuestionMark mark = marks[i];
    header += toUpperText(concatText(mark.number, ":", mark.answer, ","));
  }
  header += "\r\n";
  header += texts::correctAnswers;
  for (size_t i = 0; i < marks.size(); ++i) {
    if (!listed(i)) continue;
    const QuestionMark mark = marks[i];
    header += toHalfWidth(concatText(mark.number, ":", toUpperText(rightLetter(mark)), ","));
  }
  header += "\r\n";
  std::erase(header, '\x1a');
  return header;
}

bool isReviewedSheet(std::string_view sheetText, const Settings& settings) {
  // Only the first four lines matter: they decide whether there are one or two pairs.
  std::array<std::string_view, 4> lines;
  size_t count = 0;
  for (size_t at = 0; count < lines.size() && at < sheetText.size(); ++count) {
    size_t lf = sheetText.find('\n', at);
    if (lf == std::string_view::npos) lf = sheetText.size();
    size_t end = lf;
    if (end > at && sheetText[end - 1] == '\r') --end;
    lines[count] = sheetText.substr(at, end - at);
    at = lf + 1;
  }
  if (count >= 2 && findText(lines[0], texts::reviewMark) != -1) return true;
  return count >= 4 && findText(rewriteQuestionLine(lines[0], settings.separator, settings.leftWrap,
                                                    settings.rightWrap),
                                texts::reviewMark) != -1;
}

}  // namespace drill
