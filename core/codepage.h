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

// UTF-8 form of an inner-form text, for the display, the clipboard and UTF-8 files.
// Bytes that are no character become U+FFFD; never fails.
// Example: innerToUtf8("\xD6\xD0") == "中".
std::string innerToUtf8(std::string_view text);

// Inner form of UTF-8: lossless for valid UTF-8; each invalid piece becomes U+FFFD.
// Example: utf8ToInner("中") == "\xD6\xD0".
Text utf8ToInner(std::string_view utf8);

// Code page 936 proper, for files and names that must be code page 936: the inner form
// with every four-byte character replaced by "?". Example: innerToCp936("中" + 𠮷) ==
// "\xD6\xD0?".
Text innerToCp936(std::string_view text);

// Older names, kept for the many callers that speak of code page 936.
inline std::string cp936ToUtf8(std::string_view text) { return innerToUtf8(text); }
inline Text utf8ToCp936(std::string_view utf8) { return innerToCp936(utf8ToInner(utf8)); }

}  // namespace drill
