// The review header of a marked sheet; see review_header.h.
#include "check/review_header.h"

#include <algorithm>
#include <array>

#include "check/sheet_reader.h"
#include "core/texts.h"

namespace drill {

void ReviewHeader::add(const QuestionMark& mark) {
  if (mark.outcome == Outcome::Right) return;
  // A question that could not be marked is listed too, so that the sheet never reads as
  // all right while one of its questions went unmarked.
  const std::string_view right =
      mark.outcome == Outcome::NotInKey ? texts::unmarkedLetter : mark.rightLetter;
  yours_ += toUpperText(concatText(mark.number, ":", mark.answer, ","));
  correct_ += toHalfWidth(concatText(mark.number, ":", toUpperText(right), ","));
}

void ReviewHeader::append(ReviewHeader&& later) {
  yours_ += later.yours_;
  correct_ += later.correct_;
}

Text ReviewHeader::text() && {
  if (yours_.empty()) return concatText(texts::allRight, "\r\n");
  std::erase(yours_, '\x1a');
  std::erase(correct_, '\x1a');
  return concatText(texts::yourAnswers, yours_, "\r\n", texts::correctAnswers, correct_, "\r\n");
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
