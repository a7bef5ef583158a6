// Code page 936 <-> UTF-8: the Windows table, "?" for what has no code-page-936 form,
// U+FFFD for broken bytes, and never the one-byte substitute 0x1A. Then the inner form:
// every code point survives it, its four-byte characters, and the text walks over them.
#include "core/codepage.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"
#include "support/hex_bytes.h"

namespace drill {
namespace {

const std::string kReplacement = "\xef\xbf\xbd";  // U+FFFD in UTF-8

std::string utf8Of(char32_t cp) {
  std::string out;
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += {static_cast<char>(0xC0 | cp >> 6), static_cast<char>(0x80 | (cp & 0x3F))};
  } else if (cp < 0x10000) {
    out += {static_cast<char>(0xE0 | cp >> 12), static_cast<char>(0x80 | (cp >> 6 & 0x3F)),
            static_cast<char>(0x80 | (cp & 0x3F))};
  } else {
    out += {static_cast<char>(0xF0 | cp >> 18), static_cast<char>(0x80 | (cp >> 12 & 0x3F)),
            static_cast<char>(0x80 | (cp >> 6 & 0x3F)), static_cast<char>(0x80 | (cp & 0x3F))};
  }
  return out;
}

std::u16string utf16Of(char32_t cp) {
  if (cp < 0x10000) return std::u16string(1, static_cast<char16_t>(cp));
  return {static_cast<char16_t>(0xD800 + ((cp - 0x10000) >> 10)),
          static_cast<char16_t>(0xDC00 + (cp & 0x3FF))};
}

TEST(CodepageTest, ToUtf8) {
  struct Case {
    std::string cp936, utf8;
  } cases[] = {
      {"", ""},
      {"abc\r\n", "abc\r\n"},
      {"\xd6\xd0\xb9\xfa", "中国"},
      {"\x80", "€"},
      {"\xa3\xa1", "！"},
      {"\xa1\xa1", "\xe3\x80\x80"},  // ideographic space
      {"\xac"
       "r",
       "瑀"},
      {"\xaa\xa1", "\xee\x80\x80"},  // first user-defined code: U+E000, as on Windows
      {std::string("a\0b", 3), std::string("a\0b", 3)},
      // Broken input: U+FFFD, and the bytes after it are read on their own.
      {"\xff", "\xef\xa3\xb5"},  // as on Windows, the single byte FF is U+F8F5
      {"\xfe", kReplacement},
      {"a\x81", "a" + kReplacement},  // a lone lead byte at the end
      {"\x81"
       "0",
       kReplacement + "0"},
      {"\x81\x7f"
       "b",
       kReplacement + "\x7f"
                      "b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.cp936 + "'");
    EXPECT_EQ(cp936ToUtf8(c.cp936), c.utf8);
  }
}

TEST(CodepageTest, ToCp936) {
  struct Case {
    std::string utf8, cp936;
  } cases[] = {
      {"", ""},
      {"abc\r\n", "abc\r\n"},
      {"中😀", "\xd6\xd0?"},
      {"€", "\x80"},
      {"𠀀x", "?x"},
      {"\xe3\x80\x80", "\xa1\xa1"},
      {"\xee\x80\x80", "\xaa\xa1"},
      {"\xef\xa3\xb5", "\xff"},
      // Invalid UTF-8: "?" for each broken piece, never 0x1A.
      {"a\xff"
       "b",
       "a?b"},
      {"\xc0\x80", "??"},
      {"\xe4\xb8", "?"},
      {"\xed\xa0\x80", "???"},  // an encoded surrogate
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.utf8 + "'");
    EXPECT_EQ(utf8ToCp936(c.utf8), c.cp936);
  }
}

TEST(CodepageTest, NoSingleByteBecomesCtrlZ) {
  for (int b = 0x81; b <= 0xfe; ++b) {
    SCOPED_TRACE(b);
    EXPECT_EQ(cp936ToUtf8(std::string(1, static_cast<char>(b))), kReplacement);
  }
  for (int b = 0; b < 0x80; ++b) {
    SCOPED_TRACE(b);
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(cp936ToUtf8(one), one);
    EXPECT_EQ(utf8ToCp936(one), one);
  }
}

TEST(CodepageTest, EveryMappedDoubleByteCodeRoundTrips) {
  int mapped = 0;
  for (int lead = 0x81; lead <= 0xfe; ++lead) {
    for (int trail = 0x40; trail <= 0xfe; ++trail) {
      const std::string code{static_cast<char>(lead), static_cast<char>(trail)};
      const std::string utf8 = cp936ToUtf8(code);
      if (utf8.find(kReplacement) != std::string::npos) continue;
      ++mapped;
      if (utf8ToCp936(utf8) != code) {
        ADD_FAILURE() << "code " << std::hex << lead << " " << trail;
      }
    }
  }
  // 21,886 GBK characters and 2,149 user-defined codes (less the few the table leaves
  // out): the whole table, not a fraction of it.
  EXPECT_GT(mapped, 23000);
}

// Pins the table, so that the Windows build (MultiByteToWideChar) and this one can never
// read a file differently.
TEST(CodepageTest, SystemTableIsTheWindowsTable) {
  const Cp936Table table = loadSystemCp936Table();
  EXPECT_EQ(cp936TableHash(table), 0xc8a0ec26dc7bb935u);
  ASSERT_EQ(table.pairs.size(), 126u * Cp936Table::kTrailCount);
  int mapped = 0;
  for (int lead = 0x81; lead <= 0xfe; ++lead) {
    for (int trail = 0x40; trail <= 0xfe; ++trail) {
      const char16_t unit = table.pairs[(lead - 0x81) * Cp936Table::kTrailCount + (trail - 0x40)];
      if (unit != Cp936Table::kUnmapped) ++mapped;
      if (trail == 0x7f) {
        EXPECT_EQ(unit, Cp936Table::kUnmapped) << std::hex << lead;
      }
    }
  }
  // Every pair with a proper trail byte: 21,886 GBK characters and the user-defined codes.
  EXPECT_EQ(mapped, 23940);
  for (int b = 0x80; b <= 0xff; ++b) {
    const char16_t expected = b == 0x80 ? u'\u20ac' : b == 0xff ? u'\uf8f5' : Cp936Table::kUnmapped;
    EXPECT_EQ(table.single[b - 0x80], expected) << std::hex << b;
  }
}

// Every scalar value (and every lone surrogate, through UTF-16) goes into the inner form
// and comes back; characters of the table take its code, the others four bytes.
TEST(CodepageTest, EveryCodePointSurvivesTheInnerForm) {
  int oneByte = 0, twoBytes = 0;
  for (char32_t cp = 0; cp <= 0x10ffff; ++cp) {
    const std::u16string utf16 = utf16Of(cp);
    const Text inner = utf16ToInner(utf16);
    if (innerToUtf16(inner) != utf16) {
      ADD_FAILURE() << "UTF-16 of U+" << std::hex << static_cast<uint32_t>(cp);
    }
    const bool surrogate = cp >= 0xd800 && cp <= 0xdfff;
    const std::string utf8 = surrogate ? kReplacement : utf8Of(cp);
    if (innerToUtf8(inner) != utf8) {
      ADD_FAILURE() << "to UTF-8 of U+" << std::hex << static_cast<uint32_t>(cp);
    }
    if (!surrogate && utf8ToInner(utf8) != inner) {
      ADD_FAILURE() << "from UTF-8 of U+" << std::hex << static_cast<uint32_t>(cp);
    }
    switch (inner.size()) {
      case 1:
        if (cp >= 0x80) ++oneByte;
        break;
      case 2:
        ++twoBytes;
        break;
      case 4:
        if (innerToCp936(inner) != "?") {
          ADD_FAILURE() << "cp936 of U+" << std::hex << static_cast<uint32_t>(cp);
        }
        break;
      default:
        ADD_FAILURE() << "U+" << std::hex << static_cast<uint32_t>(cp) << " takes " << inner.size()
                      << " bytes";
    }
  }
  EXPECT_EQ(oneByte, 2);  // "€" and U+F8F5
  EXPECT_EQ(twoBytes, 23940);
}

TEST(CodepageTest, FourByteCharacters) {
  struct Case {
    std::string utf8, inner, cp936;
  } cases[] = {
      {"𠮷", "\x8b\x36\xb4\x31", "?"},
      {"😀", "\x8b\x31\xfe\x32", "?"},
      {"\xc2\x80", "\x81\x30\x8d\x38", "?"},          // U+0080, the first code point past ASCII
      {"\xf4\x8f\xbf\xbf", "\xd9\x34\x9c\x31", "?"},  // U+10FFFF, the last
      {"\xef\xbf\xbd", "\x86\x32\x82\x33", "?"},      // U+FFFD
      {"\xc2\xad", "\x81\x30\x92\x33", "?"},          // soft hyphen: kept, not dropped
      {"a𠮷中1",
       "a\x8b\x36\xb4\x31\xd6\xd0"
       "1",
       "a?\xd6\xd0"
       "1"},
      {"𠮷𠮷", "\x8b\x36\xb4\x31\x8b\x36\xb4\x31", "??"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.inner));
    EXPECT_EQ(utf8ToInner(c.utf8), c.inner);
    EXPECT_EQ(innerToUtf8(c.inner), c.utf8);
    EXPECT_EQ(innerToCp936(c.inner), c.cp936);
  }
}

// Each broken piece of UTF-8 (the longest start of a proper sequence, or one byte) is one
// U+FFFD, in its four-byte form.
TEST(CodepageTest, InvalidUtf8BecomesReplacement) {
  const std::string r = "\x86\x32\x82\x33";
  struct Case {
    std::string utf8, inner;
  } cases[] = {
      {"a\xff"
       "b",
       "a" + r + "b"},
      {"\xc0\x80", r + r},
      {"\xe4\xb8", r},
      {"\xe4\xb8"
       "a",
       r + "a"},
      {"\xed\xa0\x80", r + r + r},
      {"\xf0\x9f\x98", r},
      {"\xf4\x90\x80\x80", r + r + r + r},
      {"\xd6\xd0", r + r},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.utf8));
    EXPECT_EQ(utf8ToInner(c.utf8), c.inner);
  }
}

// Four bytes of the right shape that are no character are read as the broken bytes they
// are, and pass through innerToCp936 unchanged.
TEST(CodepageTest, BrokenFourByteShapes) {
  const std::string r = kReplacement;
  struct Case {
    std::string inner, utf8, cp936;
  } cases[] = {
      {"\x82\x35\xf0\x33", r + "5" + r + "3", "\x82\x35\xf0\x33"},  // "中" in four bytes
      {"\x81\x30\x87\x35", r + "0" + r + "5", "\x81\x30\x87\x35"},  // "A" in four bytes
      {"\xd9\x34\x9c\x32", r + "4" + r + "2", "\xd9\x34\x9c\x32"},  // U+110000
      {"\xfe\x39\xfe\x39", r + "9" + r + "9", "\xfe\x39\xfe\x39"},  // the highest shape
      {"\x8b\x36\xb4", r + "6" + r, "\x8b\x36\xb4"},                // cut short
      // After a broken lead byte the walk goes on with the next byte.
      {"\xfe\x39\x8b\x36\xb4\x31", r + "9𠮷", "\xfe\x39?"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.inner));
    EXPECT_EQ(innerToUtf8(c.inner), c.utf8);
    EXPECT_EQ(innerToCp936(c.inner), c.cp936);
  }
}

TEST(CodepageTest, Utf16KeepsLoneSurrogates) {
  struct Case {
    std::u16string utf16;
    std::string inner, utf8;
  } cases[] = {
      {u"", "", ""},
      {std::u16string(u"a\0\u4e2d", 3), std::string("a\0\xd6\xd0", 4), std::string("a\0中", 5)},
      {u"\U00020BB7", "\x8b\x36\xb4\x31", "𠮷"},
      {u"\u20ac\uf8f5", "\x80\xff", "€\xef\xa3\xb5"},
      {u"\xd800", "\x85\x33\xf0\x36", kReplacement},
      {u"\xd800x", "\x85\x33\xf0\x36x", kReplacement + "x"},
      {u"\xdc00", "\x85\x34\xd9\x30", kReplacement},
      // A low surrogate before a high one is two lone surrogates, not a pair.
      {u"\xdc00\xd800", "\x85\x34\xd9\x30\x85\x33\xf0\x36", kReplacement + kReplacement},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.inner));
    EXPECT_EQ(utf16ToInner(c.utf16), c.inner);
    EXPECT_EQ(innerToUtf16(c.inner), c.utf16);
    EXPECT_EQ(innerToUtf8(c.inner), c.utf8);
  }
  // Broken bytes of the inner form are U+FFFD here as well.
  EXPECT_EQ(innerToUtf16("\x81"
                         "0\xfe"),
            u"\ufffd0\ufffd");
}

TEST(CodepageTest, IsValidUtf8) {
  struct Case {
    std::string bytes;
    bool valid;
  } cases[] = {
      {"", true},
      {std::string("a\0b", 3), true},
      {"中€😀\xf4\x8f\xbf\xbf", true},
      {"\x80", false},              // a continuation byte alone
      {"\xc0\x80", false},          // overlong NUL
      {"\xc1\xbf", false},          // overlong
      {"\xe0\x9f\xbf", false},      // overlong three bytes
      {"\xf0\x8f\xbf\xbf", false},  // overlong four bytes
      {"\xed\xa0\x80", false},      // a surrogate
      {"\xed\x9f\xbf", true},       // U+D7FF, just below
      {"\xf4\x90\x80\x80", false},  // past U+10FFFF
      {"\xf5\x80\x80\x80", false},
      {"\xe4\xb8", false},  // cut short at the end
      {"\xe4\xb8"
       "a",
       false},
      {"abcdefgh\xd6\xd0", false},  // after an ASCII run of a whole word
      {"abcdefgh\xe4\xb8\xad", true},
      {"\xd6\xd0", false},  // "中" in code page 936
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.bytes));
    EXPECT_EQ(isValidUtf8(c.bytes), c.valid);
  }
}

// The text walks take a four-byte character for two lead+trail pairs; since its trails
// are digits, no search, split or fold starts inside one.
TEST(CodepageTest, WalksNeverCutAFourByteCharacter) {
  struct Case {
    std::string text, sought;  // UTF-8; sought as inner bytes
    int32_t first, last;
  } cases[] = {
      {"𠮷", "6", -1, -1},
      {"𠮷", "1", -1, -1},
      {"𠮷1", "1", 5, 5},
      {"1𠮷1", "1", 1, 6},
      {"𠮷x", "1x", -1, -1},         // last byte of 𠮷, then "x"
      {"𠮷𠮷", "\x31\x8b", -1, -1},  // across two of them
      {"𠮷", "\x36\xb4", -1, -1},    // the middle
      {"😀2", "2", 5, 5},
      {"😀😀", "\x8b\x31\xfe\x32", 1, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " / " + hexBytes(c.sought));
    const Text inner = utf8ToInner(c.text);
    EXPECT_EQ(findText(inner, c.sought), c.first);
    EXPECT_EQ(findTextReverse(inner, c.sought), c.last);
  }
}

TEST(CodepageTest, SplitKeepsFourByteCharactersWhole) {
  struct Case {
    std::string text, separator;  // UTF-8
    std::vector<std::string> pieces;
  } cases[] = {
      {"甲／／𠮷／／😀", "／／", {"甲", "𠮷", "😀"}},
      {"𠮷//😀//€", "//", {"𠮷", "😀", "€"}},
      {"𠮷1𠮷", "1", {"𠮷", "𠮷"}},
      {"𠮷𠮷", "6", {"𠮷𠮷"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const TextList split = splitText(utf8ToInner(c.text), utf8ToInner(c.separator));
    std::vector<std::string> pieces;
    for (const Text& piece : split.items()) pieces.push_back(innerToUtf8(piece));
    EXPECT_EQ(pieces, c.pieces);
  }
}

TEST(CodepageTest, FoldsLeaveFourByteCharacters) {
  // U+68AB0 is A3 30 A1 30: lead bytes of the full-width row and of the ideographic
  // space, with digits behind them.
  const std::string a3 = "\xf1\xa8\xaa\xb0";
  struct Case {
    std::string text, upper, half;  // UTF-8
  } cases[] = {
      {"a𠮷b", "A𠮷B", "a𠮷b"},
      {"a😀b中c", "A😀B中C", "a😀b中c"},
      {"（ａ）😀ｂ", "（ａ）😀ｂ", "(a)😀b"},
      {a3 + "ｂ　" + a3, a3 + "ｂ　" + a3, a3 + "b " + a3},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const Text inner = utf8ToInner(c.text);
    EXPECT_EQ(innerToUtf8(toUpperText(inner)), c.upper);
    EXPECT_EQ(innerToUtf8(toHalfWidth(inner)), c.half);
  }
}

}  // namespace
}  // namespace drill
