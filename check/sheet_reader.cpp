// Cutting an answered sheet; see sheet_reader.h.
#include "check/sheet_reader.h"

#include <cstdint>

#include "core/text.h"

namespace drill {

Text textBetween(std::string_view text, std::string_view first, std::string_view second) {
  return Text(textBetweenView(text, first, second));
}

std::string_view textBetweenView(std::string_view text, std::string_view first,
                                 std::string_view second) {
  return textBetweenFound(text, findText(text, first), first.size(), second);
}

std::string_view textBetweenFound(std::string_view text, int32_t firstAt, size_t firstLength,
                                  std::string_view second) {
  // Kept as plain position arithmetic: a missing delimiter yields -1, and the results of
  // that (see the header) are what edited sheets depend on.
  const int32_t start = firstAt + static_cast<int32_t>(firstLength);
  const std::string_view rest = midTextView(text, start, textLength(text));
  const int32_t q = findText(rest, second);
  return midTextView(rest, 1, q - 1);
}

namespace {

// Replaces every occurrence of `wrap` from its last case-exact occurrence on by `wrap`
// twice. With no occurrence the search position is -1, which means the whole line.
Text doubleLastWrap(std::string_view line, std::string_view wrap) {
  const Text halfWidth = toHalfWidth(line);
  const int32_t last = findTextReverse(halfWidth, wrap);
  return replaceSubtext(halfWidth, wrap, concatText(wrap, wrap), last);
}

}  // namespace

Text rewriteQuestionLine(std::string_view line, std::string_view bankSeparator,
                         std::string_view leftWrap, std::string_view rightWrap) {
  const Text halfWidth = toHalfWidth(line);
  const int32_t colon = findText(halfWidth, ":");
  const Text numbered = replaceSubtext(halfWidth, ":", bankSeparator, colon, 1);
  return doubleLastWrap(doubleLastWrap(numbered, leftWrap), rightWrap);
}

Text extractOptionText(std::string_view optionLine, std::string_view label) {
  return textBetween(normalizeAnswer(optionLine), label, blankText(2));
}

std::optional<Text> extractRawOptionText(std::string_view optionLine, std::string_view label) {
  if (label.empty() || findText(optionLine, label) < 1) return std::nullopt;
  return textBetween(optionLine, label, blankText(2));
}

Text printedQuestionNumber(std::string_view questionLine) {
  const Text halfWidth = toHalfWidth(questionLine);
  const int32_t colon = findText(halfWidth, ":");
  if (colon <= 1) return Text();
  const Text digits = midText(halfWidth, 1, colon - 1);
  for (const char c : digits) {
    if (c < '0' || c > '9') return Text();
  }
  return digits;
}

}  // namespace drill
