// Options that name other options by letter ("A和B", "AB", "A、C都对", "以上A、B"): once
// the options are shuffled the letters name other options, so the report lists them.
#include <array>
#include <bit>

#include "convert/reading.h"
#include "core/side_by_side.h"
#include "core/texts.h"
#include "core/tuning.h"

namespace drill {
namespace {

using convert::Glyph;
using convert::glyphAt;

// Where a joiner between two letters ends (after blanks), or `pos` when there is none.
size_t skipJoiner(std::string_view text, size_t pos) {
  const size_t at = convert::skipBlanks(text, pos);
  if (at >= text.size()) return pos;
  const Glyph g = glyphAt(text, at);
  if (g.ascii == ',' || g.ascii == '&') return convert::skipBlanks(text, at + g.size);
  if (const size_t n = convert::wordAt(text, at, convert::wordLists().letterJoiners)) {
    return convert::skipBlanks(text, at + n);
  }
  return at;  // letters may stand side by side, or apart by blanks: "AB", "A B"
}

}  // namespace

bool namesOtherOptions(std::string_view option, int32_t optionCount) {
  if (option.empty() || !convert::letterListStarts()[static_cast<unsigned char>(option[0])]) {
    return false;
  }
  const std::string_view text = convert::trimmed(option);
  size_t pos = convert::wordAt(text, 0, convert::wordLists().letterHeads);
  pos = convert::skipBlanks(text, pos);
  uint32_t named = 0;
  size_t letters = 0;
  for (;;) {
    if (pos >= text.size()) break;
    const Glyph g = glyphAt(text, pos);
    const int32_t letter = g.ascii - 'A';
    if (!convert::isUpperLetter(g.ascii) || letter >= optionCount) break;
    named |= uint32_t{1} << letter;
    ++letters;
    const size_t after = pos + g.size;
    const size_t next = skipJoiner(text, after);
    // A joiner must lead to another letter; otherwise the letters end here.
    if (next < text.size() && convert::isUpperLetter(glyphAt(text, next).ascii)) {
      pos = next;
      continue;
    }
    pos = after;
    break;
  }
  if (letters < 2 || std::popcount(named) < 2) return false;
  pos = convert::skipBlanks(text, pos);
  if (pos >= text.size()) return true;
  return convert::wordAt(text, pos, convert::wordLists().letterTails) > 0;
}

namespace convert {

const std::array<bool, 256>& letterListStarts() {
  static const std::array<bool, 256> starts = [] {
    std::array<bool, 256> table{};
    for (const unsigned char c : {' ', '\t', '\xA1', '\xA3'}) table[c] = true;
    for (unsigned char c = 'A'; c <= 'Z'; ++c) table[c] = true;
    for (const Text& word : wordLists().letterHeads.items()) {
      if (!word.empty()) table[static_cast<unsigned char>(word[0])] = true;
    }
    return table;
  }();
  return starts;
}

namespace {

// findLetterOptionLines over `text`, whose first line is line `number` + 1.
void appendLetterOptionLines(std::string_view text, std::string_view separator, int32_t number,
                             std::vector<int32_t>& found) {
  std::vector<std::string_view> fields;
  for (size_t start = 0; start < text.size();) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    ++number;
    std::string_view line = text.substr(start, end - start);
    if (line.ends_with('\r')) line.remove_suffix(1);
    start = end + 1;
    if (!convert::mayHoldCapital(line)) continue;
    fields = splitTextViews(line, separator);
    if (fields.size() < 3) continue;
    const auto count = static_cast<int32_t>(fields.size() - 1);
    for (size_t f = 1; f < fields.size(); ++f) {
      if (namesOtherOptions(fields[f], count)) {
        found.push_back(number);
        break;
      }
    }
  }
}

}  // namespace

std::vector<int32_t> findLetterOptionLines(std::string_view text, std::string_view separator) {
  std::vector<int32_t> found;
  const size_t cut =
      text.size() >= tuning().textBytesForTwoHalves ? lineCutNearMiddle(text) : text.size();
  if (cut == text.size()) {
    appendLetterOptionLines(text, separator, 0, found);
    return found;
  }
  // A large bank is looked at in two halves at once, cut where a line ends.
  const std::string_view first = text.substr(0, cut);
  std::vector<int32_t> later;
  runSideBySide([&] { appendLetterOptionLines(first, separator, 0, found); },
                [&] {
                  const auto before = static_cast<int32_t>(countByte(first, '\n'));
                  appendLetterOptionLines(text.substr(cut), separator, before, later);
                });
  found.insert(found.end(), later.begin(), later.end());
  return found;
}

}  // namespace convert
}  // namespace drill
