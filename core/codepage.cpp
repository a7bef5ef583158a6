// Conversions between the inner form, UTF-8 and UTF-16: plain walks over two tables
// built once per process from the system's code page 936 table.
//
// The walks collect their output in a small stack buffer and append it in blocks, so
// that the inner loops store plain bytes: a bank of 60 MB is converted at import.
#include "core/codepage.h"

#include <cstring>

namespace drill {
namespace {

constexpr uint16_t kNoCode = 0xFFFF;  // no lead byte is 0xFF, so no code has this value
constexpr char32_t kReplacement = 0xFFFD;
constexpr char32_t kLastCodePoint = 0x10FFFF;
constexpr size_t kLeadCount = 0xFE - 0x81 + 1;

struct Tables {
  Cp936Table decode;
  // UTF-16 unit -> code: below 0x100 a single byte, otherwise lead << 8 | trail.
  std::array<uint16_t, 0x10000> encode;
  // The UTF-8 form of each pair (U+FFFD where unmapped): up to three bytes, then the
  // length, so that the walk copies four bytes at once and moves on by the length.
  std::vector<std::array<char, 4>> utf8Pairs;
};

// A system table that decoded a code to ASCII or to half a surrogate pair would make
// the walks emit text that reads back differently, so such entries count as unmapped.
char16_t usableUnit(char16_t unit) {
  if (unit < 0x80 || (unit >= 0xD800 && unit <= 0xDFFF)) return Cp936Table::kUnmapped;
  return unit;
}

Tables buildTables() {
  Tables tables;
  tables.decode = loadSystemCp936Table();
  tables.decode.pairs.resize(kLeadCount * Cp936Table::kTrailCount, Cp936Table::kUnmapped);
  for (char16_t& unit : tables.decode.single) unit = usableUnit(unit);
  for (char16_t& unit : tables.decode.pairs) unit = usableUnit(unit);

  // Where two codes decode to the same character, the lowest wins, as the system's own
  // encoder does ("€" is both 0x80 and, in some tables, a pair). Every character then
  // goes to a code that decodes back to it.
  tables.encode.fill(kNoCode);
  for (uint16_t c = 0; c < 0x80; ++c) tables.encode[c] = c;
  for (uint16_t byte = 0x80; byte <= 0xFF; ++byte) {
    const char16_t unit = tables.decode.single[byte - 0x80];
    if (unit != Cp936Table::kUnmapped && tables.encode[unit] == kNoCode) {
      tables.encode[unit] = byte;
    }
  }
  size_t index = 0;
  for (uint16_t lead = 0x81; lead <= 0xFE; ++lead) {
    for (uint16_t trail = 0x40; trail <= 0xFE; ++trail, ++index) {
      const char16_t unit = tables.decode.pairs[index];
      if (unit != Cp936Table::kUnmapped && tables.encode[unit] == kNoCode) {
        tables.encode[unit] = static_cast<uint16_t>(lead << 8 | trail);
      }
    }
  }

  tables.utf8Pairs.reserve(tables.decode.pairs.size());
  for (const char16_t mapped : tables.decode.pairs) {
    const char32_t unit = mapped == Cp936Table::kUnmapped ? 0xFFFD : mapped;  // never ASCII
    if (unit < 0x800) {
      tables.utf8Pairs.push_back(
          {static_cast<char>(0xC0 | unit >> 6), static_cast<char>(0x80 | (unit & 0x3F)), 0, 2});
    } else {
      tables.utf8Pairs.push_back({static_cast<char>(0xE0 | unit >> 12),
                                  static_cast<char>(0x80 | (unit >> 6 & 0x3F)),
                                  static_cast<char>(0x80 | (unit & 0x3F)), 3});
    }
  }
  return tables;
}

const Tables& tables() {
  // Never destroyed, so that a conversion in another static's destructor still works.
  static const Tables* const built = new Tables(buildTables());
  return *built;
}

bool isDigit(unsigned char b) { return b >= 0x30 && b <= 0x39; }
bool isLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool isTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Index in Cp936Table::pairs of the lead and trail byte at `p`.
size_t pairIndex(const unsigned char* p) {
  return (p[0] - 0x81u) * Cp936Table::kTrailCount + (p[1] - 0x40u);
}

bool encodable(const Tables& t, char32_t cp) { return cp < 0x10000 && t.encode[cp] != kNoCode; }

// One step of the inner form: the character at the front, or kBroken for a byte (or a
// pair of a lead and a trail byte) that is no character.
constexpr char32_t kBroken = 0xFFFFFFFF;
struct InnerChar {
  char32_t codePoint;
  size_t length;
};

InnerChar nextInnerChar(const Tables& t, const unsigned char* p, size_t left) {
  const unsigned char b = p[0];
  if (b < 0x80) return {b, 1};
  if (!isLead(b)) {
    const char16_t unit = t.decode.single[b - 0x80];
    return {unit == Cp936Table::kUnmapped ? kBroken : unit, 1};
  }
  if (left >= 4 && isDigit(p[1]) && isLead(p[2]) && isDigit(p[3])) {
    const char32_t cp =
        ((b - 0x81u) * 10 + (p[1] - 0x30u)) * 1260 + (p[2] - 0x81u) * 10 + (p[3] - 0x30u);
    // Only the one spelling of a character counts: a character that code page 936 has
    // is written as its code. Code points of lone surrogates are characters here, so
    // that a UTF-16 file keeps them.
    if (cp <= kLastCodePoint && !encodable(t, cp)) return {cp, 4};
  }
  if (left >= 2 && isTrail(p[1])) {
    // An unmapped pair is one broken character, as the text walks take it; only a byte
    // that cannot be a trail is read again on its own.
    const char16_t unit = t.decode.pairs[pairIndex(p)];
    return {unit == Cp936Table::kUnmapped ? kBroken : unit, 2};
  }
  return {kBroken, 1};
}

// Collects output bytes in a stack buffer and appends them to `out` in blocks.
class Writer {
 public:
  explicit Writer(std::string& out) : out_(out) {}
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;

  // Makes room for at least four more bytes.
  void makeRoom() {
    if (used_ > sizeof buffer_ - 4) flush();
  }
  void put(unsigned char b) { buffer_[used_++] = static_cast<char>(b); }
  // Copies four bytes and keeps the first `length` of them.
  void putFour(const char* bytes, size_t length) {
    std::memcpy(buffer_ + used_, bytes, 4);
    used_ += length;
  }
  void append(const unsigned char* bytes, size_t length) {
    if (length > sizeof buffer_ - used_) {
      flush();
      if (length > sizeof buffer_) {
        out_.append(reinterpret_cast<const char*>(bytes), length);
        return;
      }
    }
    std::memcpy(buffer_ + used_, bytes, length);
    used_ += length;
  }
  void flush() {
    out_.append(buffer_, used_);
    used_ = 0;
  }

 private:
  std::string& out_;
  char buffer_[4096];
  size_t used_ = 0;
};

void putUtf8(Writer& w, char32_t cp) {
  if (cp < 0x80) {
    w.put(static_cast<unsigned char>(cp));
  } else if (cp < 0x800) {
    w.put(static_cast<unsigned char>(0xC0 | cp >> 6));
    w.put(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
  } else if (cp < 0x10000) {
    w.put(static_cast<unsigned char>(0xE0 | cp >> 12));
    w.put(static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F)));
    w.put(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
  } else {
    w.put(static_cast<unsigned char>(0xF0 | cp >> 18));
    w.put(static_cast<unsigned char>(0x80 | (cp >> 12 & 0x3F)));
    w.put(static_cast<unsigned char>(0x80 | (cp >> 6 & 0x3F)));
    w.put(static_cast<unsigned char>(0x80 | (cp & 0x3F)));
  }
}

// The inner form of one code point (<= 0x10FFFF): its code, or its four-byte form.
void putInner(Writer& w, const Tables& t, char32_t cp) {
  if (cp < 0x10000) {
    const uint16_t code = t.encode[cp];
    if (code < 0x100) {
      w.put(static_cast<unsigned char>(code));
      return;
    }
    if (code != kNoCode) {
      w.put(static_cast<unsigned char>(code >> 8));
      w.put(static_cast<unsigned char>(code & 0xFF));
      return;
    }
  }
  w.put(static_cast<unsigned char>(0x81 + cp / 12600));
  w.put(static_cast<unsigned char>(0x30 + cp / 1260 % 10));
  w.put(static_cast<unsigned char>(0x81 + cp % 1260 / 10));
  w.put(static_cast<unsigned char>(0x30 + cp % 10));
}

// One step of UTF-8: the character at the front, or kBroken with the length of the
// longest start of a well-formed sequence there (at least 1), so that each broken piece
// becomes one U+FFFD, as ICU and the Unicode standard's recommended practice do.
InnerChar nextUtf8Char(const unsigned char* p, size_t left) {
  const unsigned char b = p[0];
  if (b < 0x80) return {b, 1};
  auto continues = [&](size_t i, unsigned char low, unsigned char high) {
    return i < left && p[i] >= low && p[i] <= high;
  };
  if (b >= 0xC2 && b <= 0xDF) {
    if (!continues(1, 0x80, 0xBF)) return {kBroken, 1};
    return {(b & 0x1Fu) << 6 | (p[1] & 0x3Fu), 2};
  }
  if (b >= 0xE0 && b <= 0xEF) {
    // E0 excludes overlong forms, ED the surrogates.
    if (!continues(1, b == 0xE0 ? 0xA0 : 0x80, b == 0xED ? 0x9F : 0xBF)) return {kBroken, 1};
    if (!continues(2, 0x80, 0xBF)) return {kBroken, 2};
    return {(b & 0x0Fu) << 12 | (p[1] & 0x3Fu) << 6 | (p[2] & 0x3Fu), 3};
  }
  if (b >= 0xF0 && b <= 0xF4) {
    // F0 excludes overlong forms, F4 everything beyond U+10FFFF.
    if (!continues(1, b == 0xF0 ? 0x90 : 0x80, b == 0xF4 ? 0x8F : 0xBF)) return {kBroken, 1};
    if (!continues(2, 0x80, 0xBF)) return {kBroken, 2};
    if (!continues(3, 0x80, 0xBF)) return {kBroken, 3};
    return {(b & 0x07u) << 18 | (p[1] & 0x3Fu) << 12 | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu), 4};
  }
  return {kBroken, 1};
}

const unsigned char* bytesOf(std::string_view text) {
  return reinterpret_cast<const unsigned char*>(text.data());
}

// Length of the run of ASCII bytes at the front of [p, end).
size_t asciiRun(const unsigned char* p, const unsigned char* end) {
  const unsigned char* q = p;
  while (end - q >= 8) {
    uint64_t word;
    std::memcpy(&word, q, sizeof word);
    if (word & 0x8080808080808080u) break;
    q += 8;
  }
  while (q < end && *q < 0x80) ++q;
  return static_cast<size_t>(q - p);
}

}  // namespace

uint64_t cp936TableHash(const Cp936Table& table) {
  uint64_t hash = 1469598103934665603u;
  for (size_t lead = 0; lead < kLeadCount; ++lead) {
    for (size_t trail = 0x40; trail <= 0xFE; ++trail) {
      if (trail == 0x7F) continue;
      const size_t index = lead * Cp936Table::kTrailCount + (trail - 0x40);
      const char16_t unit = index < table.pairs.size() ? table.pairs[index] : Cp936Table::kUnmapped;
      hash = (hash ^ (unit == Cp936Table::kUnmapped ? 0xFFFFFFFFu : unit)) * 1099511628211u;
    }
  }
  return hash;
}

bool isValidUtf8(std::string_view bytes) {
  const unsigned char* p = bytesOf(bytes);
  const unsigned char* const end = p + bytes.size();
  while (p < end) {
    p += asciiRun(p, end);
    if (p == end) break;
    const InnerChar c = nextUtf8Char(p, static_cast<size_t>(end - p));
    if (c.codePoint == kBroken) return false;
    p += c.length;
  }
  return true;
}

std::string innerToUtf8(std::string_view text) {
  const Tables& t = tables();
  std::string out;
  out.reserve(text.size() + text.size() / 2);  // exact for text of two-byte characters
  Writer w(out);
  const unsigned char* p = bytesOf(text);
  const unsigned char* const end = p + text.size();
  while (p < end) {
    if (*p < 0x80) {
      const size_t run = asciiRun(p, end);
      w.append(p, run);
      p += run;
      continue;
    }
    w.makeRoom();
    // Lead and trail, the bulk of a Chinese text. A trail byte is never a digit, so this
    // is never the start of a four-byte character.
    if (isLead(*p) && end - p >= 2 && isTrail(p[1])) {
      const std::array<char, 4>& utf8 = t.utf8Pairs[pairIndex(p)];
      w.putFour(utf8.data(), static_cast<size_t>(utf8[3]));
      p += 2;
      continue;
    }
    const InnerChar c = nextInnerChar(t, p, static_cast<size_t>(end - p));
    // A lone surrogate has no UTF-8 form.
    const bool surrogate = c.codePoint >= 0xD800 && c.codePoint <= 0xDFFF;
    putUtf8(w, c.codePoint == kBroken || surrogate ? kReplacement : c.codePoint);
    p += c.length;
  }
  w.flush();
  return out;
}

Text utf8ToInner(std::string_view utf8) {
  const Tables& t = tables();
  Text out;
  out.reserve(utf8.size());
  Writer w(out);
  const unsigned char* p = bytesOf(utf8);
  const unsigned char* const end = p + utf8.size();
  while (p < end) {
    if (*p < 0x80) {
      const size_t run = asciiRun(p, end);
      w.append(p, run);
      p += run;
      continue;
    }
    const InnerChar c = nextUtf8Char(p, static_cast<size_t>(end - p));
    w.makeRoom();
    putInner(w, t, c.codePoint == kBroken ? kReplacement : c.codePoint);
    p += c.length;
  }
  w.flush();
  return out;
}

Text innerToCp936(std::string_view text) {
  const Tables& t = tables();
  Text out;
  out.reserve(text.size());
  const unsigned char* const begin = bytesOf(text);
  const unsigned char* const end = begin + text.size();
  const unsigned char* copied = begin;
  for (const unsigned char* p = begin; p < end;) {
    if (*p < 0x80) {
      ++p;
      continue;
    }
    // Only a lead byte with a digit behind it can start a four-byte character; other
    // steps are those of nextInnerChar, without the table.
    const auto left = static_cast<size_t>(end - p);
    if (left < 4 || !isDigit(p[1])) {
      p += isLead(*p) && left >= 2 && isTrail(p[1]) ? 2 : 1;
      continue;
    }
    const InnerChar c = nextInnerChar(t, p, left);
    if (c.length == 4) {
      out.append(reinterpret_cast<const char*>(copied), static_cast<size_t>(p - copied));
      out.push_back('?');
      copied = p + 4;
    }
    p += c.length;
  }
  out.append(reinterpret_cast<const char*>(copied), static_cast<size_t>(end - copied));
  return out;
}

std::u16string innerToUtf16(std::string_view text) {
  const Tables& t = tables();
  std::u16string out;
  out.reserve(text.size());
  const unsigned char* p = bytesOf(text);
  const unsigned char* const end = p + text.size();
  while (p < end) {
    if (*p < 0x80) {
      out.push_back(*p++);
      continue;
    }
    if (isLead(*p) && end - p >= 2 && isTrail(p[1])) {
      const char16_t unit = t.decode.pairs[pairIndex(p)];
      out.push_back(unit == Cp936Table::kUnmapped ? char16_t{0xFFFD} : unit);
      p += 2;
      continue;
    }
    const InnerChar c = nextInnerChar(t, p, static_cast<size_t>(end - p));
    p += c.length;
    if (c.codePoint == kBroken) {
      out.push_back(static_cast<char16_t>(kReplacement));
    } else if (c.codePoint < 0x10000) {
      out.push_back(static_cast<char16_t>(c.codePoint));  // lone surrogates too
    } else {
      out.push_back(static_cast<char16_t>(0xD800 + ((c.codePoint - 0x10000) >> 10)));
      out.push_back(static_cast<char16_t>(0xDC00 + (c.codePoint & 0x3FF)));
    }
  }
  return out;
}

Text utf16ToInner(std::u16string_view utf16) {
  const Tables& t = tables();
  Text out;
  out.reserve(utf16.size() * 2);
  Writer w(out);
  for (size_t i = 0; i < utf16.size(); ++i) {
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[++i] - 0xDC00u);
    }
    w.makeRoom();
    putInner(w, t, cp);
  }
  w.flush();
  return out;
}

}  // namespace drill
