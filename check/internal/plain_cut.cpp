// The engine's in-place cut of an ordinary question line; see plain_cut.h.
#include "check/internal/plain_cut.h"

#include <algorithm>

namespace drill {
namespace {

bool isAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

bool allowsPlainCut(const Settings& settings) {
  const std::string_view left = settings.leftWrap, right = settings.rightWrap;
  auto plainWrap = [](std::string_view wrap) {
    return wrap.size() == 1 && !isLeadByte(wrap[0]) && !isAsciiLetter(wrap[0]) && wrap[0] != ':';
  };
  if (!plainWrap(left) || !plainWrap(right) || left == right) return false;
  const std::string_view separator = settings.separator;
  return !separator.empty() && std::all_of(separator.begin(), separator.end(), [&](char c) {
    return !isLeadByte(c) && !isDigit(c) && c != ':' && c != left[0] && c != right[0];
  });
}

bool cutPlainLine(std::string_view line, const Settings& settings, Text& madeKey,
                  QuestionCutView& cut) {
  const char left = settings.leftWrap[0], right = settings.rightWrap[0];
  constexpr size_t kNone = std::string_view::npos;
  // firstLower: the first lower-case letter after the colon, which the question's
  // compared form would change if it stands before the left wrap.
  size_t colon = kNone, lastLeft = kNone, lastRight = kNone, firstLower = kNone;
  for (size_t pos = 0; pos < line.size();) {
    const char c = line[pos];
    if (isLeadByte(c)) {
      if (isWidthFoldLead(c) || colon == kNone) return false;
      pos += pos + 1 < line.size() ? 2 : 1;
      continue;
    }
    if (colon == kNone) {
      if (c == ':') {
        colon = pos;
      } else if (!isDigit(c)) {
        return false;
      }
    } else if (c == left) {
      lastLeft = pos;
    } else if (c == right) {
      lastRight = pos;
    } else if (firstLower == kNone && c >= 'a' && c <= 'z') {
      firstLower = pos;
    }
    ++pos;
  }
  // A line without a printed number gets the pair's number: the general cut makes it.
  if (colon == kNone || colon == 0 || lastLeft == kNone || lastRight == kNone ||
      lastRight < lastLeft) {
    return false;
  }
  // A wrap next to another would be found as the doubled one; so would a trail byte
  // that equals a wrap, and the general cut sorts those out.
  const std::string_view afterColon = line.substr(colon + 1);
  const char doubledLeft[] = {left, left}, doubledRight[] = {right, right};
  if (afterColon.find(std::string_view(doubledLeft, 2)) != kNone ||
      afterColon.find(std::string_view(doubledRight, 2)) != kNone ||
      std::count(afterColon.begin(), afterColon.end(), left) != 1) {
    return false;
  }
  cut.number = line.substr(0, colon);
  cut.question = line.substr(colon + 1, lastLeft - colon - 1);
  cut.key = cut.question;
  // No folding lead byte is on the line, so only a lower-case letter needs the fold.
  if (firstLower < lastLeft) {
    madeKey = normalizeQuestion(cut.question);
    cut.key = madeKey;
  }
  cut.written = trimBlanksView(line.substr(lastLeft + 1, lastRight - lastLeft - 1));
  return true;
}

}  // namespace drill
