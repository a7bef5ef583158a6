// Code page 936 and the program's inner text form: the one place where texts change
// character set.
//
// The inner form is code page 936 bytes (the Windows table: 0x80 is "€", user-defined
// codes are the private-use area), so that code-page-936 files pass through unchanged.
// A character that code page 936 lacks (𠮷, an emoji) is written as four bytes
//   [81–FE] [30–39] [81–FE] [30–39]
// numbering its code point (the shape of GB18030's four-byte codes, which code page 936
// never uses). Every text walk that treats a byte >= 0x80 as the lead of a two-byte
// character therefore still cuts only between characters, and nothing of a UTF-8 or
// UTF-16 file is lost. The conversions are table lookups; the table itself comes from
// the system (ICU's "windows-936-2000" on Linux, MultiByteToWideChar(936) on Windows).
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace drill {

// What the system's code page 936 decodes each code to: one UTF-16 unit, or
// kUnmapped when the code is invalid or unmapped.
struct Cp936Table {
  static constexpr char16_t kUnmapped = 0xFFFF;
  static constexpr int kTrailCount = 0xFF - 0x40;  // trail bytes 0x40 .. 0xFE
  // Single bytes 0x80 .. 0xFF.
  std::array<char16_t, 128> single{};
  // Pairs: index (lead - 0x81) * kTrailCount + (trail - 0x40), for lead 0x81 .. 0xFE.
  std::vector<char16_t> pairs;
};

// The system's table; implemented once per system (codepage_icu.cpp, codepage_win.cpp).
Cp936Table loadSystemCp936Table();

// The 64-bit fingerprint of a table, over every lead 0x81–0xFE and trail 0x40–0xFE
// except 0x7F in that order: h = (h xor unit) * 1099511628211, from 1469598103934665603,
// with 0xFFFFFFFF for an unmapped code. Both systems' tables give 0xc8a0ec26dc7bb935.
uint64_t cp936TableHash(const Cp936Table& table);

// Whether `bytes` are well-formed UTF-8: no overlong form, no surrogate, nothing beyond
// U+10FFFF, no sequence cut short at the end. The empty text is.
// Example: isValidUtf8("中") == true; isValidUtf8("\xD6\xD0") == false.
bool isValidUtf8(std::string_view bytes);

// UTF-8 form of an inner-form text, for the display, the clipboard and UTF-8 files.
// Bytes that are no character become U+FFFD: a lone byte >= 0x80 that no code uses, a
// lead byte followed by a byte that cannot be a trail (the lead alone; so four bytes of
// the four-byte shape that spell a character the table has, or no code point, are read
// as two such leads and two digits), and a lead and trail that the table leaves out (the
// pair). A lone surrogate (kept from a UTF-16 file) has no UTF-8 form and becomes U+FFFD
// too. Never fails. Example: innerToUtf8("\xD6\xD0") == "中".
std::string innerToUtf8(std::string_view text);

// Inner form of UTF-8: lossless for valid UTF-8; each invalid piece (the longest start
// of a well-formed sequence, or one byte) becomes U+FFFD, in its four-byte form.
// Example: utf8ToInner("中") == "\xD6\xD0".
Text utf8ToInner(std::string_view utf8);

// UTF-16 form of an inner-form text, for UTF-16 files and the Windows API. Broken bytes
// become U+FFFD as in innerToUtf8; lone surrogates come back as they were.
// Example: innerToUtf16("a\xD6\xD0") == u"a中".
std::u16string innerToUtf16(std::string_view text);

// Inner form of UTF-16: lossless for any sequence of units, lone surrogates included
// (each is kept in the four-byte form). Example: utf16ToInner(u"中") == "\xD6\xD0".
Text utf16ToInner(std::u16string_view utf16);

// Code page 936 proper, for files and names that must be code page 936: the inner form
// with every four-byte character replaced by "?". Example: innerToCp936("中" + 𠮷) ==
// "\xD6\xD0?".
Text innerToCp936(std::string_view text);

// The same conversions named for callers whose texts are code page 936 proper, which is
// already the inner form: to UTF-8 as innerToUtf8, from UTF-8 as innerToCp936 does.
inline std::string cp936ToUtf8(std::string_view text) { return innerToUtf8(text); }
inline Text utf8ToCp936(std::string_view utf8) { return innerToCp936(utf8ToInner(utf8)); }

}  // namespace drill
