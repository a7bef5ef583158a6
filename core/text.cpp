// Text operations over code-page-936 bytes.
//
// Searches find candidates with the library's byte search and then check that the
// candidate starts a character. A byte below 0x80 always ends a character (it is either
// a character of its own or a trail byte), so the check only has to count the run of
// bytes >= 0x80 in front of the candidate, and never further back than a position
// already known to start a character. That keeps every walk linear.
#include "core/text.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/memory_hint.h"
#include "core/side_by_side.h"
#include "core/tuning.h"

namespace drill {
namespace {

constexpr size_t kNone = std::string_view::npos;

// True when `pos` starts a character, given that `known` (<= pos) starts one.
bool startsCharacter(std::string_view text, size_t known, size_t pos) {
  size_t run = pos;
  while (run > known && isLeadByte(text[run - 1])) --run;
  return (pos - run) % 2 == 0;
}

// Offset of the first exact occurrence of `sought` (not empty) at or after `pos`, on
// any byte; kNone if none. The first byte is looked for by memchr and the rest compared
// here: the texts sought (separators, labels, brackets) are a few bytes long, and a
// library call to compare each candidate cost more than the comparison.
size_t findBytes(std::string_view text, std::string_view sought, size_t pos) {
  if (sought.size() > text.size()) return kNone;
  const size_t last = text.size() - sought.size();  // the last offset a match may start at
  while (pos <= last) {
    const void* hit = std::memchr(text.data() + pos, sought[0], last - pos + 1);
    if (hit == nullptr) return kNone;
    const auto at = static_cast<size_t>(static_cast<const char*>(hit) - text.data());
    size_t same = 1;
    while (same < sought.size() && text[at + same] == sought[same]) ++same;
    if (same == sought.size()) return at;
    pos = at + 1;
  }
  return kNone;
}

// Offset of the first exact occurrence of `sought` (not empty) that starts a
// character at or after `from`, which must itself start a character; kNone if none.
size_t findOnCharacter(std::string_view text, std::string_view sought, size_t from) {
  size_t known = from;
  for (size_t pos = from;;) {
    size_t candidate = findBytes(text, sought, pos);
    if (candidate == kNone) return kNone;
    if (startsCharacter(text, known, candidate)) return candidate;
    // The candidate is a trail byte, so the byte after it starts a character.
    known = candidate + 1;
    pos = candidate + 1;
  }
}

char foldAsciiCase(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c + 0x20) : c; }

bool equalIgnoringAsciiCase(const char* a, const char* b, size_t n) {
  for (size_t i = 0; i < n; ++i) {
    if (foldAsciiCase(a[i]) != foldAsciiCase(b[i])) return false;
  }
  return true;
}

}  // namespace

int32_t textLength(std::string_view text) { return static_cast<int32_t>(text.size()); }

Text midText(std::string_view text, int32_t start, int32_t length) {
  return Text(midTextView(text, start, length));
}

std::string_view midTextView(std::string_view text, int32_t start, int32_t length) {
  const int64_t n = static_cast<int64_t>(text.size());
  if (start < 1 || start > n || length < 1) return {};
  const int64_t last = std::min<int64_t>(static_cast<int64_t>(start) + length - 1, n);
  return text.substr(static_cast<size_t>(start - 1), static_cast<size_t>(last - start + 1));
}

int32_t findText(std::string_view text, std::string_view sought) {
  if (sought.empty()) return text.empty() ? -1 : 1;
  const size_t at = findOnCharacter(text, sought, 0);
  return at == kNone ? -1 : static_cast<int32_t>(at + 1);
}

int32_t findTextReverse(std::string_view text, std::string_view sought) {
  if (sought.empty()) return text.empty() ? -1 : 1;
  // Walk forwards and keep the last match: a backward search could not tell character
  // starts from trail bytes without walking from the front anyway. The next search
  // starts one character after a match, so overlapping occurrences count.
  size_t last = kNone;
  for (size_t at = findOnCharacter(text, sought, 0); at != kNone;) {
    last = at;
    const size_t next = at + charLength(text, at);
    at = next < text.size() ? findOnCharacter(text, sought, next) : kNone;
  }
  return last == kNone ? -1 : static_cast<int32_t>(last + 1);
}

Text replaceSubtext(std::string_view text, std::string_view sought, std::string_view replacement,
                    int32_t start, std::optional<int32_t> count) {
  if (text.empty() || sought.empty()) return Text(text);
  const size_t offset = start < 1 ? 0 : static_cast<size_t>(start) - 1;
  if (offset >= text.size()) return Text(text);
  if (count && *count <= 0) return Text(text);

  Text out;
  out.reserve(text.size());
  // Unchanged bytes are copied in runs, from `copied` up to the current position.
  size_t copied = 0;
  size_t pos = offset;
  int64_t done = 0;
  const char first = foldAsciiCase(sought[0]);
  while (text.size() - pos >= sought.size()) {
    if (foldAsciiCase(text[pos]) == first &&
        equalIgnoringAsciiCase(text.data() + pos, sought.data(), sought.size())) {
      out.append(text.substr(copied, pos - copied));
      out.append(replacement);
      pos += sought.size();
      copied = pos;
      if (count && ++done == *count) break;
    } else {
      pos += charLength(text, pos);
    }
  }
  out.append(text.substr(copied));
  return out;
}

namespace {

// Hands `piece` each piece of splitText(text, separator) in turn, as a view, until it
// returns false.
template <typename Visit>
void forEachPiece(std::string_view text, std::string_view separator, Visit&& piece) {
  if (text.empty()) return;
  if (separator.empty()) {
    piece(text);
    return;
  }
  size_t pieceStart = 0;
  for (size_t at = findOnCharacter(text, separator, 0); at != kNone;) {
    if (!piece(text.substr(pieceStart, at - pieceStart))) return;
    pieceStart = at + separator.size();
    at = pieceStart < text.size() ? findOnCharacter(text, separator, pieceStart) : kNone;
  }
  if (pieceStart < text.size()) piece(text.substr(pieceStart));
}

}  // namespace

std::vector<std::string_view> splitTextViews(std::string_view text, std::string_view separator) {
  std::vector<std::string_view> pieces;
  forEachPiece(text, separator, [&](std::string_view p) {
    pieces.push_back(p);
    return true;
  });
  return pieces;
}

size_t splitTextInto(std::string_view text, std::string_view separator,
                     std::span<std::string_view> pieces) {
  size_t count = 0;
  if (pieces.empty()) return 0;
  forEachPiece(text, separator, [&](std::string_view p) {
    pieces[count++] = p;
    return count < pieces.size();
  });
  return count;
}

size_t countTextPieces(std::string_view text, std::string_view separator, size_t limit) {
  size_t count = 0;
  if (limit == 0) return 0;
  forEachPiece(text, separator, [&](std::string_view) { return ++count < limit; });
  return count;
}

TextList splitText(std::string_view text, std::string_view separator) {
  const std::vector<std::string_view> views = splitTextViews(text, separator);
  TextList pieces;
  pieces.items().assign(views.begin(), views.end());
  return pieces;
}

size_t countByte(std::string_view text, char byte) {
  // Sixteen one-byte counters over blocks of at most 255 steps, so that none overflows:
  // a loop the compiler turns into vector compares and adds, several times faster than
  // counting by words.
  constexpr size_t kLanes = 16;
  constexpr size_t kBlock = 255 * kLanes;
  size_t count = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t end = pos + std::min(kBlock, text.size() - pos);
    std::array<uint8_t, kLanes> lanes{};
    for (; pos + kLanes <= end; pos += kLanes) {
      for (size_t lane = 0; lane < kLanes; ++lane) {
        lanes[lane] = static_cast<uint8_t>(lanes[lane] + (text[pos + lane] == byte ? 1 : 0));
      }
    }
    for (const uint8_t lane : lanes) count += lane;
    for (; pos < end; ++pos) count += text[pos] == byte ? 1 : 0;
  }
  return count;
}

namespace {

// Writes the lines of `text` from `out` on, as splitLineViews gives them; gives how many
// (at most one more than the LFs in `text`).
size_t writeLineViews(std::string_view text, std::string_view* out) {
  // Every LF ends a line, even one after a stray lead byte: in code page 936 LF and CR
  // are never trail bytes, and one broken character must not merge two lines.
  std::string_view* const first = out;
  size_t lineStart = 0;
  auto endLine = [&](size_t lf) {
    size_t lineEnd = lf;
    if (lineEnd > lineStart && text[lineEnd - 1] == '\r') --lineEnd;
    *out++ = text.substr(lineStart, lineEnd - lineStart);
    lineStart = lf + 1;
  };
  // Eight bytes at a time rather than a search per line, as lines are short: an LF is
  // a zero byte of the word XOR LF in every byte, which the test marks with its top bit
  // (adding 0x7F to the low seven bits sets the top bit of every byte but a zero one,
  // and no carry leaves a byte).
  constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7F, kOnes = 0x0101010101010101;
  size_t pos = 0;
  for (; pos + 8 <= text.size(); pos += 8) {
    // The first byte lowest, on every machine.
    uint64_t word = 0;
    std::memcpy(&word, text.data() + pos, 8);
    if constexpr (std::endian::native == std::endian::big) word = __builtin_bswap64(word);
    word ^= kOnes * '\n';
    for (uint64_t found = ~(((word & kLows) + kLows) | word | kLows); found != 0;
         found &= found - 1) {
      endLine(pos + static_cast<size_t>(std::countr_zero(found) / 8));
    }
  }
  for (; pos < text.size(); ++pos) {
    if (text[pos] == '\n') endLine(pos);
  }
  if (lineStart < text.size()) *out++ = text.substr(lineStart);
  return static_cast<size_t>(out - first);
}

}  // namespace

std::vector<std::string_view> splitLineViews(std::string_view text) {
  // A large text is cut in two halves at once, where a line ends. Both write into the
  // one list, sized first from the LFs.
  const size_t cut =
      text.size() >= tuning().textBytesForTwoHalves ? lineCutNearMiddle(text) : text.size();
  const std::string_view first = text.substr(0, cut), second = text.substr(cut);
  size_t firstLines = 0, secondRoom = 0;
  if (second.empty()) {
    firstLines = countByte(first, '\n') + 1;
  } else {
    runSideBySide([&] { firstLines = countByte(first, '\n'); },
                  [&] { secondRoom = countByte(second, '\n') + 1; });
  }
  std::vector<std::string_view> lines;
  reserveOnHugePages(lines, firstLines + secondRoom);
  lines.resize(firstLines + secondRoom);
  size_t made = 0;
  if (second.empty()) {
    made = writeLineViews(first, lines.data());
  } else {
    // The first half ends with an LF: each of its LFs ends one of its lines.
    runSideBySide([&] { writeLineViews(first, lines.data()); },
                  [&] { made = firstLines + writeLineViews(second, lines.data() + firstLines); });
  }
  lines.resize(made);
  return lines;
}

size_t lineCutNearMiddle(std::string_view text) {
  const size_t lf = text.find('\n', text.size() / 2);
  return lf == std::string_view::npos ? text.size() : lf + 1;
}

TextList splitLines(std::string_view text) {
  const std::vector<std::string_view> views = splitLineViews(text);
  TextList lines;
  lines.items().assign(views.begin(), views.end());
  return lines;
}

Text toUpperText(std::string_view text) {
  Text out(text);
  // Nothing to do without a lower-case byte; the walk that keeps trail bytes alone is
  // only needed when there is one.
  if (std::none_of(text.begin(), text.end(), [](char c) { return c >= 'a' && c <= 'z'; })) {
    return out;
  }
  for (size_t pos = 0; pos < out.size();) {
    const char c = out[pos];
    if (c >= 'a' && c <= 'z') out[pos] = static_cast<char>(c - 0x20);
    pos += charLength(out, pos);
  }
  return out;
}

bool mayFoldWidth(std::string_view text) {
  // Only characters with the lead byte A1 or A3 fold.
  return text.find(kWidthFoldLeads[0]) != std::string_view::npos ||
         text.find(kWidthFoldLeads[1]) != std::string_view::npos;
}

Text toHalfWidth(std::string_view text) {
  // A text without a lead byte that folds is copied as it is, without the walk.
  if (!mayFoldWidth(text)) return Text(text);
  Text out;
  out.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    const size_t len = charLength(text, pos);
    if (len == 1) {
      // Single bytes, and a lone lead byte at the very end, are kept as they are.
      out.push_back(text[pos]);
      pos += 1;
      continue;
    }
    const auto lead = static_cast<unsigned char>(text[pos]);
    const auto trail = static_cast<unsigned char>(text[pos + 1]);
    if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) {
      out.push_back(static_cast<char>(trail - 0x80));  // full-width row: "！" .. "￣"
    } else if (lead == 0xA1 && trail == 0xA1) {
      out.push_back(' ');  // ideographic space
    } else if (lead == 0xA1 && trail == 0xAB) {
      out.push_back('~');  // "～"
    } else if (lead == 0xA1 && (trail == 0xEE || trail == 0xEF)) {
      out.push_back('*');  // "☆", "★"
    } else {
      out.append(text.substr(pos, 2));
    }
    pos += 2;
  }
  return out;
}

Text normalizeQuestion(std::string_view question) { return toUpperText(toHalfWidth(question)); }

Text normalizeAnswer(std::string_view answer) { return toHalfWidth(toUpperText(answer)); }

bool isComparedForm(std::string_view text) {
  auto mayFold = [](unsigned char b) {
    return static_cast<unsigned char>(b - 'a') < 26 || isWidthFoldLead(static_cast<char>(b));
  };
  // Most texts hold no such byte at all: one pass without an early exit, in blocks of
  // a fixed size, which the compiler does sixteen bytes at a time. In a text that does,
  // the byte may be a trail byte (Chinese characters often have one in a-z), which no
  // fold touches, or a lone lead byte at the very end, which stays as it is.
  constexpr size_t kBlock = 16;
  bool any = false;
  size_t pos = 0;
  for (; pos + kBlock <= text.size(); pos += kBlock) {
    bool inBlock = false;
    for (size_t i = 0; i < kBlock; ++i) {
      inBlock |= mayFold(static_cast<unsigned char>(text[pos + i]));
    }
    any |= inBlock;
  }
  for (; pos < text.size(); ++pos) any |= mayFold(static_cast<unsigned char>(text[pos]));
  if (!any) return true;
  for (pos = 0; pos < text.size();) {
    const auto b = static_cast<unsigned char>(text[pos]);
    if (b < 0x80) {
      if (mayFold(b)) return false;
      ++pos;
    } else {
      if (mayFold(b) && pos + 1 < text.size()) return false;
      pos += 2;
    }
  }
  return true;
}

Text blankText(int32_t n) { return n < 1 ? Text() : Text(static_cast<size_t>(n), ' '); }

int compareText(std::string_view a, std::string_view b) {
  // std::string_view compares through char_traits<char>, which compares as unsigned char.
  const int c = a.compare(b);
  return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

Bytes textToBytes(std::string_view text) { return Bytes(text); }

Text bytesToText(std::string_view bytes) { return Text(bytes.substr(0, bytes.find('\0'))); }

Text trimBlanks(std::string_view text) { return Text(trimBlanksView(text)); }

std::string_view trimBlanksView(std::string_view text) {
  size_t begin = text.size(), end = 0;
  for (size_t pos = 0; pos < text.size();) {
    const size_t length = charLength(text, pos);
    const std::string_view c = text.substr(pos, length);
    if (c != " " && c != "\t" && c != kFullWidthBlank) {
      begin = std::min(begin, pos);
      end = pos + length;
    }
    pos += length;
  }
  return begin < end ? text.substr(begin, end - begin) : std::string_view();
}

size_t textEnd(std::string_view bytes) {
  const char* data = bytes.data();
  const size_t size = bytes.size();
  auto next = [&](char byte, size_t from) -> size_t {
    const void* p = from < size ? std::memchr(data + from, byte, size - from) : nullptr;
    return p ? static_cast<size_t>(static_cast<const char*>(p) - data) : size;
  };
  size_t known = 0;  // a known character start: everything before it has been walked
  size_t nextNul = next('\0', 0);
  size_t nextCtrlZ = next('\x1a', 0);
  for (;;) {
    const size_t candidate = std::min(nextNul, nextCtrlZ);
    if (candidate == size) return size;
    const bool onStart = startsCharacter(bytes, known, candidate);
    // NUL is never a trail byte of a proper character: after a lead byte it ends the
    // text before that lead byte.
    if (candidate == nextNul) return onStart ? candidate : candidate - 1;
    if (onStart) return candidate;
    // A trail byte 0x1A: the character ends with it, the walk goes on after it.
    known = candidate + 1;
    nextCtrlZ = next('\x1a', candidate + 1);
  }
}

}  // namespace drill
