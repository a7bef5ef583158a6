// Whether a sheet holds a pupil's work; see pupil_work.h.
#include "generate/pupil_work.h"

#include "core/encoding.h"
#include "core/text.h"
#include "core/texts.h"

namespace drill {
namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A question line as the writer makes it: the question's number, then ":".
bool isQuestionLine(std::string_view line) {
  size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  return digits > 0 && digits < line.size() && line[digits] == ':';
}

// The answer bracket's content: after the line's last left wrap, up to the right wrap
// after it (the rest of the line when there is none). Empty without a left wrap.
std::string_view answerBracket(std::string_view line, std::string_view left,
                               std::string_view right) {
  if (left.empty()) return {};
  const int32_t at = findTextReverse(line, left);
  if (at < 1) return {};
  std::string_view inside = line.substr(static_cast<size_t>(at - 1) + left.size());
  const int32_t end = right.empty() ? -1 : findText(inside, right);
  if (end >= 1) inside = inside.substr(0, static_cast<size_t>(end - 1));
  return inside;
}

// Whether a bracket's half-width content holds a letter a pupil may have written.
bool holdsLetter(std::string_view inside, const TextList& letters) {
  // Character by character: a trail byte of a two-byte character may equal a letter.
  for (size_t i = 0; i < inside.size(); ++i) {
    const char c = inside[i];
    if (isAsciiLetter(c)) return true;
    if (static_cast<unsigned char>(c) >= 0x80) ++i;
  }
  const Text upper = toUpperText(inside);
  for (const Text& letter : letters.items()) {
    const Text sought = toUpperText(toHalfWidth(trimBlanks(letter)));
    if (!sought.empty() && findText(upper, sought) >= 1) return true;
  }
  return false;
}

}  // namespace

bool holdsPupilWork(std::string_view bytes, const Settings& settings) {
  const Text text = decodeText(bytes, detectEncoding(bytes));
  const Text left = toHalfWidth(settings.leftWrap);
  const Text right = toHalfWidth(settings.rightWrap);
  std::string_view rest = text;
  for (bool first = true; !rest.empty(); first = false) {
    const size_t lf = rest.find('\n');
    std::string_view line = rest.substr(0, lf);
    rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (first && findText(toHalfWidth(line), texts::reviewMark) >= 1) return true;
    if (!isQuestionLine(line)) continue;
    if (holdsLetter(answerBracket(toHalfWidth(line), left, right), settings.letters)) return true;
  }
  return false;
}

}  // namespace drill
