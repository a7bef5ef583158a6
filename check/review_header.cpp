// The review header of a marked sheet; see review_header.h.
#include "check/review_header.h"

#include <algorithm>
#include <array>

#include "check/sheet_reader.h"
#include "core/memory_hint.h"
#include "core/side_by_side.h"
#include "core/texts.h"
#include "core/tuning.h"

namespace drill {

namespace {

// `text` upper case, for a text of single-byte characters only.
void appendAsciiUpper(Text& out, std::string_view text) {
  const size_t start = out.size();
  out += text;
  for (size_t i = start; i < out.size(); ++i) {
    if (out[i] >= 'a' && out[i] <= 'z') out[i] = static_cast<char>(out[i] - 0x20);
  }
}

// The entries of marks [begin, end) that are not right: "<number>:<answer>," after
// `answers` (upper case) and "<number>:<right letter>," after `rights` (upper case, half
// width).
void appendEntries(const QuestionMarks& marks, size_t begin, size_t end, Text& answers,
                   Text& rights) {
  for (size_t i = begin; i < end; ++i) {
    if (marks.outcome(i) == Outcome::Right) continue;
    const QuestionMark mark = marks[i];
    const std::string_view right =
        mark.outcome == Outcome::NotInKey ? texts::unmarkedLetter : mark.rightLetter;
    // Entries of single-byte characters (nearly all) are made in place; the others by
    // the folds themselves, which keep the trail bytes of double-byte characters.
    if (isSingleByteText(mark.number) && isSingleByteText(mark.answer)) {
      appendAsciiUpper(answers, mark.number);
      answers += ':';
      appendAsciiUpper(answers, mark.answer);
      answers += ',';
    } else {
      answers += toUpperText(concatText(mark.number, ":", mark.answer, ","));
    }
    if (isSingleByteText(mark.number) && isSingleByteText(right)) {
      rights += mark.number;  // half width already: no byte of a double-byte character
      rights += ':';
      appendAsciiUpper(rights, right);
      rights += ',';
    } else {
      rights += toHalfWidth(concatText(mark.number, ":", toUpperText(right), ","));
    }
  }
}

// Room for `bytes`, asked for on huge pages; untouched room costs nothing.
void makeRoom(Text& text, size_t bytes) {
  text.reserve(bytes);
  preferHugePages(text.data(), text.capacity());
}

}  // namespace

Text reviewHeader(const QuestionMarks& marks) {
  // Every question that is not right is listed, also one that could not be marked, so
  // that the sheet never reads as all right while one of its questions went unmarked.
  size_t listed = 0;
  for (size_t i = 0; i < marks.size(); ++i) listed += marks.outcome(i) != Outcome::Right ? 1 : 0;
  if (listed == 0) return concatText(texts::allRight, "\r\n");
  // The first line is made in the header itself, the second beside it until it is
  // appended, with room for the usual entries made first so that a large sheet's lines
  // are not copied as they grow. A large sheet's later entries are made on a second
  // thread meanwhile, and appended after the earlier ones.
  const size_t half =
      marks.size() >= tuning().headerMarksForTwoHalves ? marks.size() / 2 : marks.size();
  Text header, rights, laterAnswers, laterRights;
  makeRoom(header, texts::yourAnswers.size() + texts::correctAnswers.size() + listed * 32);
  makeRoom(rights, listed * 16);
  header += texts::yourAnswers;
  if (half == marks.size()) {
    appendEntries(marks, 0, marks.size(), header, rights);
  } else {
    runSideBySide([&] { appendEntries(marks, 0, half, header, rights); },
                  [&] {
                    makeRoom(laterAnswers, listed * 16);
                    makeRoom(laterRights, listed * 16);
                    appendEntries(marks, half, marks.size(), laterAnswers, laterRights);
                  });
  }
  header += laterAnswers;
  header += "\r\n";
  Text().swap(laterAnswers);
  header += texts::correctAnswers;
  header += rights;
  header += laterRights;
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
