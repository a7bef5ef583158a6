// Text operations: byte positions, character steps over double-byte characters, the
// fixed rules of replacing, splitting, trimming and folding, and where a text ends.
//
// Chinese texts are written as their code-page-936 bytes (scripts/gbk_literal.py), so
// these tests do not depend on the code page converter.
#include "core/text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <iterator>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "core/tuning.h"

namespace drill {
namespace {

using Items = std::vector<std::string>;

// Bytes of "旻" (95 46): its trail byte is the letter "F".
constexpr const char* kMin =
    "\x95"
    "F";
// Bytes of "瑀" (AC 72): its trail byte is the letter "r".
constexpr const char* kYu =
    "\xac"
    "r";
// Bytes of "中" (D6 D0).
constexpr const char* kZhong = "\xd6\xd0";

TEST(TextTest, LengthCountsBytes) {
  EXPECT_EQ(textLength(""), 0);
  EXPECT_EQ(textLength(concatText(kZhong, "A")), 3);
}

TEST(TextTest, MidTextCutsBytes) {
  struct Case {
    std::string text;
    int32_t start, length;
    std::string expected;
  } cases[] = {
      {"abcdef", 3, 2, "cd"},
      {"abcdef", 5, 10, "ef"},
      {"abcdef", 1, 6, "abcdef"},
      {"abcdef", 6, 1, "f"},
      {"abcdef", 0, 2, ""},
      {"abcdef", -3, 5, ""},
      {"abcdef", 7, 1, ""},
      {"abcdef", 2, 0, ""},
      {"abcdef", 2, -1, ""},
      {"abcdef", 2, INT32_MAX, "bcdef"},
      {"", 1, 1, ""},
      // Cuts through a double-byte character.
      {concatText(kZhong, "a"), 2, 2,
       "\xd0"
       "a"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text + " start " + std::to_string(c.start) + " length " +
                 std::to_string(c.length));
    EXPECT_EQ(midText(c.text, c.start, c.length), c.expected);
  }
}

TEST(TextTest, FindTextMatchesOnlyAtCharacterStarts) {
  struct Case {
    std::string text, sought;
    int32_t first, last;
  } cases[] = {
      {"x", "", 1, 1},
      {"xyz", "", 1, 1},
      {"", "", -1, -1},
      {"", "a", -1, -1},
      {"abc", "abcd", -1, -1},
      {"abcabc", "bc", 2, 5},
      {"aaa", "aa", 1, 2},
      {"abc", "B", -1, -1},
      {concatText(kMin, "F"), "F", 3, 3},
      {kMin, "F", -1, -1},
      {concatText(kZhong, kMin, "F"), "F", 5, 5},
      // Runs of bytes >= 0x80: 95 95 | 95 46 | 46 -- only the last "F" starts a character.
      {"\x95\x95\x95"
       "FF",
       "F", 5, 5},
      {"\x95\x95\x95"
       "F",
       "F", -1, -1},
      {concatText(kZhong, kZhong), "\xd0\xd6", -1, -1},
      {concatText(kZhong, "a", kZhong), kZhong, 1, 4},
      {concatText("a", kYu, "r"), "r", 4, 4},
      // A lone lead byte at the end is a character of its own.
      {"a\x95", "\x95", 2, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "' sought '" + c.sought + "'");
    EXPECT_EQ(findText(c.text, c.sought), c.first);
    EXPECT_EQ(findTextReverse(c.text, c.sought), c.last);
  }
}

TEST(TextTest, ReplaceSubtextStartCountAndCase) {
  struct Case {
    std::string text, sought, replacement;
    int32_t start;
    std::optional<int32_t> count;
    std::string expected;
  } cases[] = {
      {"a:b:c", ":", "//", 3, 1, "a:b//c"},
      {"a:b:c", ":", "//", -1, 1, "a//b:c"},
      {"a:b:c", ":", "//", 0, std::nullopt, "a//b//c"},
      {"a:b:c", ":", "//", 5, std::nullopt, "a:b:c"},
      {"a:b:c", ":", "//", 6, std::nullopt, "a:b:c"},
      {"a:b:c", ":", "//", 1, 0, "a:b:c"},
      {"a:b:c", ":", "//", 1, -2, "a:b:c"},
      {"(x)(y)", "(", "((", 4, std::nullopt, "(x)((y)"},
      {"AbcABC", "abc", "x", 1, std::nullopt, "xx"},
      {"a::b", ":", "", 1, std::nullopt, "ab"},
      // The replacement is never searched again.
      {"aa", "a", "aa", 1, std::nullopt, "aaaa"},
      {"", "a", "b", 1, std::nullopt, ""},
      {"abc", "", "x", 1, std::nullopt, "abc"},
      {"abc", "abcd", "x", 1, std::nullopt, "abc"},
      // A trail byte is not a match; the letter after the character is, in any case.
      {concatText(kMin, "F"), "f", "x", 1, std::nullopt, concatText(kMin, "x")},
      // A start on a trail byte takes it as the first byte of a character.
      {concatText(kMin, "F"), "f", "x", 2, std::nullopt, "\x95xx"},
      {concatText(kMin, "F"), "f", "x", 2, 1, "\x95xF"},
      // Case is ignored in trail bytes too: AC 52 matches AC 72.
      {"\xac"
       "R",
       kYu, "x", 1, std::nullopt, "x"},
      {"\xd6\xd0:\xd6\xd0", ":", "//", 1, std::nullopt, "\xd6\xd0//\xd6\xd0"},
      // A lone lead byte at the end is carried into the result.
      {"a:\x95", ":", "-", 1, std::nullopt, "a-\x95"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "' sought '" + c.sought + "' by '" + c.replacement + "' from " +
                 std::to_string(c.start) +
                 (c.count ? " count " + std::to_string(*c.count) : std::string(" no count")));
    EXPECT_EQ(replaceSubtext(c.text, c.sought, c.replacement, c.start, c.count), c.expected);
  }
}

TEST(TextTest, SplitTextPieces) {
  struct Case {
    std::string text, separator;
    Items expected;
  } cases[] = {
      {"", "//", {}},
      {"abc", "", {"abc"}},
      {"abc", "//", {"abc"}},
      {"a//b", "//", {"a", "b"}},
      {"a////b", "//", {"a", "", "b"}},
      {"//a", "//", {"", "a"}},
      {"a//", "//", {"a"}},
      {"//", "//", {""}},
      {"////", "//", {"", ""}},
      {"a///b", "//", {"a", "/b"}},
      {"l1\r\nl2\r\n", "\r\n", {"l1", "l2"}},
      {"l1\r\n\r\nl2", "\r\n", {"l1", "", "l2"}},
      {"l1\nl2\n", "\r\n", {"l1\nl2\n"}},
      // The trail byte "F" of 旻 does not separate.
      {concatText("a", kMin, "Fb"), "F", {concatText("a", kMin), "b"}},
      // Under the character steps a stray lead byte takes the next byte with it.
      {"\x81//x", "//", {"\x81//x"}},
      {"\x81///x", "//", {"\x81/", "x"}},
      {concatText(kZhong, "//", kYu, "//r"), "//", {kZhong, kYu, "r"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "' at '" + c.separator + "'");
    EXPECT_EQ(splitText(c.text, c.separator).items(), c.expected);
    EXPECT_EQ(countTextPieces(c.text, c.separator), c.expected.size());
    // Stopping early gives the first pieces, and counts no further than asked.
    for (size_t limit = 0; limit <= c.expected.size() + 1; ++limit) {
      const size_t first = std::min(limit, c.expected.size());
      EXPECT_EQ(countTextPieces(c.text, c.separator, limit), first);
      std::vector<std::string_view> pieces(limit);
      ASSERT_EQ(splitTextInto(c.text, c.separator, pieces), first);
      EXPECT_EQ(Items(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(first)),
                Items(c.expected.begin(), c.expected.begin() + static_cast<std::ptrdiff_t>(first)));
    }
  }
}

// A text in compared form needs no copy: both normal forms leave it as it is. Trail
// bytes that look like a fold's bytes do not count.
TEST(TextTest, ComparedFormNeedsNoFold) {
  struct Case {
    std::string text;
    bool compared;
  } cases[] = {
      {"", true},
      {"ABC 1+2=?", true},
      {"pH", false},
      {"\xb1\xb1\xbe\xa9", true},  // 北京
      {"\xe8\xa1\xb0\xa1", true},  // 琛啊: trail bytes A1
      {concatText("a", kMin), false},
      {concatText(kMin, "x"), false},
      {"\xa3\xc1", false},  // Ａ
      {"\xa1\xa1", false},  // the ideographic space
      {"A\xa3", true},      // a lone lead byte at the end stays
      {"\x81"
       "a",
       true},  // "a" as a trail byte
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(isComparedForm(c.text), c.compared);
    if (c.compared) {
      EXPECT_EQ(normalizeQuestion(c.text), c.text);
      EXPECT_EQ(normalizeAnswer(c.text), c.text);
    }
  }
}

// The views are splitText's pieces, cut in place.
TEST(TextTest, SplitTextViewsAreThePiecesInPlace) {
  struct Case {
    std::string text, separator;
  } cases[] = {
      {"", "//"},         {"abc", ""},
      {"a////b", "//"},   {"//a//", "//"},
      {"////", "//"},     {concatText("a", kMin, "Fb"), "F"},
      {"\x81///x", "//"}, {concatText(kZhong, "//", kYu, "//r"), "//"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "' at '" + c.separator + "'");
    const std::vector<std::string_view> views = splitTextViews(c.text, c.separator);
    const Items pieces = splitText(c.text, c.separator).items();
    ASSERT_EQ(views.size(), pieces.size());
    for (size_t i = 0; i < views.size(); ++i) {
      EXPECT_EQ(views[i], pieces[i]);
      EXPECT_GE(views[i].data(), c.text.data());
      EXPECT_LE(views[i].data() + views[i].size(), c.text.data() + c.text.size());
    }
  }
}

TEST(TextTest, SplitLinesMendsLineEnds) {
  struct Case {
    std::string text;
    Items expected;
  } cases[] = {
      {"", {}},
      {"a", {"a"}},
      {"a\nb\r\n\r\nc", {"a", "b", "", "c"}},
      {"l1\r\nl2\r\n", {"l1", "l2"}},
      {"l1\nl2\n", {"l1", "l2"}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {"a\rb", {"a\rb"}},
      {"a\r", {"a\r"}},
      {"a\r\r\n", {"a\r"}},
      {concatText(kZhong, "\r\n", kMin, "\n"), {kZhong, kMin}},
      // A stray lead byte before the line end does not swallow it.
      {"\x81\r\nb", {"\x81", "b"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(splitLines(c.text).items(), c.expected);
  }
}

// The views cut the same lines as splitLines, and point into the text itself: no line
// is a copy.
TEST(TextTest, SplitLineViewsAreTheLinesInPlace) {
  const std::string texts[] = {"",
                               "a",
                               "a\nb\r\n\r\nc",
                               "l1\r\nl2\r\n",
                               "\n\n",
                               "a\r\r\n",
                               "\x81\r\nb",
                               concatText(kZhong, "\r\n", kMin, "\n"),
                               std::string("a\0b\r\n\x1a", 7)};
  for (const std::string& text : texts) {
    SCOPED_TRACE("'" + text + "'");
    const std::vector<std::string_view> views = splitLineViews(text);
    const Items expected = splitLines(text).items();
    ASSERT_EQ(views.size(), expected.size());
    for (size_t i = 0; i < views.size(); ++i) {
      EXPECT_EQ(views[i], expected[i]);
      EXPECT_GE(views[i].data(), text.data());
      EXPECT_LE(views[i].data() + views[i].size(), text.data() + text.size());
    }
  }
}

// The count eight bytes at a time against the plain count, for every byte value sought,
// over texts of every length around the word size whose bytes sit next to the sought
// one (its neighbours 0x00 and 0xFF included, where a carry would show).
TEST(TextTest, CountByteAgreesWithThePlainCount) {
  std::mt19937 random(7);
  for (int sought = 0; sought < 256; ++sought) {
    const char byte = static_cast<char>(sought);
    const char near[] = {byte,
                         static_cast<char>(sought + 1),
                         static_cast<char>(sought - 1),
                         static_cast<char>(sought ^ 0x80),
                         '\0',
                         '\xff'};
    for (size_t length = 0; length <= 33; ++length) {
      std::string text(length, '\0');
      for (char& c : text) c = near[random() % std::size(near)];
      ASSERT_EQ(countByte(text, byte),
                static_cast<size_t>(std::count(text.begin(), text.end(), byte)))
          << "byte " << sought << ", length " << length;
    }
  }
  // More than one block of counters, and every counter full in each.
  EXPECT_EQ(countByte(std::string(10001, '\n'), '\n'), 10001u);
}

TEST(TextTest, TrimBlanksDropsBlanksAtBothEndsOnly) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      {"", ""},
      {"A", "A"},
      {" \tA B\t ", "A B"},
      {"\xa1\xa1 A\xa1\xa1"
       "B\t\xa1\xa1",
       "A\xa1\xa1"
       "B"},  // 　 A　B\t　
      {"   ", ""},
      {"\xa1\xa1\t\xa1\xa1", ""},
      // Only these three blanks: line ends and other white space stay.
      {"\r\nA\n", "\r\nA\n"},
      {"\vA\f", "\vA\f"},
      // A1 A1 counts only as a character: here A1 is the trail of B0 A1, then A1 B0.
      {"\xb0\xa1\xa1\xb0", "\xb0\xa1\xa1\xb0"},
      // A trail byte that looks like a blank (95 20 is no proper character, but the walk
      // takes it as one) is kept with its lead byte.
      {"\x95 ", "\x95 "},
      {" \x95", "\x95"},
      {kZhong, kZhong},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(trimBlanks(c.text), c.expected);
  }
}

// Where the text held in a file's bytes ends: the first NUL or Ctrl-Z standing as a
// character of its own, or a lead byte whose next byte is NUL.
struct EndCase {
  std::string bytes;
  std::string text;
};

const EndCase kEndCases[] = {
    {"", ""},
    {"abc", "abc"},
    {std::string("ab\0cd", 5), "ab"},
    {"ab\x1a"
     "cd",
     "ab"},
    {std::string("\0", 1), ""},
    {"\x1a", ""},
    // 0x1A as a trail byte belongs to its character.
    {"\xb0\x1a"
     "cd",
     "\xb0\x1a"
     "cd"},
    {"\xb0\x1a\x1a"
     "cd",
     "\xb0\x1a"},
    {"\xd6\xd0\xd6\xd0\x1a", "\xd6\xd0\xd6\xd0"},
    {"\xd6\xd0\xd6\x1a"
     "x",
     "\xd6\xd0\xd6\x1a"
     "x"},
    // A lead byte followed by NUL: the text ends before the lead byte.
    {std::string("a\x81\0cd", 5), "a"},
    {std::string("\x81\x81\0", 3), "\x81\x81"},
    {std::string("\x81\x81\x81\0", 4), "\x81\x81"},
    {std::string("\x81\x1a\0", 3), "\x81\x1a"},
    {"a\x81", "a\x81"},
    // The first end counts, whichever byte makes it.
    {std::string("a\x1a\0", 3), "a"},
    {std::string("a\0\x1a", 3), "a"},
    {std::string("\r\n\0\r\n", 5), "\r\n"},
};

TEST(TextEndTest, WorkedCases) {
  for (const EndCase& c : kEndCases) {
    SCOPED_TRACE("'" + c.bytes + "'");
    const size_t end = textEnd(c.bytes);
    EXPECT_EQ(end, c.text.size());
    EXPECT_EQ(c.bytes.substr(0, end), c.text);
  }
}

// The end by the plain walk, one character at a time.
size_t walkedTextEnd(std::string_view bytes) {
  for (size_t pos = 0; pos < bytes.size();) {
    const auto c = static_cast<unsigned char>(bytes[pos]);
    if (c == 0x00 || c == 0x1A) return pos;
    if (c < 0x80 || pos + 1 == bytes.size()) {
      ++pos;
    } else if (bytes[pos + 1] == '\0') {
      return pos;
    } else {
      pos += 2;
    }
  }
  return bytes.size();
}

// Every text of up to seven bytes over the bytes that matter (a letter, a lead byte,
// Ctrl-Z and NUL), against the plain walk.
TEST(TextEndTest, AgreesWithThePlainWalkOnEveryShortText) {
  const char alphabet[] = {'a', '\x81', '\x1a', '\0'};
  size_t checked = 0;
  for (size_t length = 0; length <= 7; ++length) {
    size_t combinations = 1;
    for (size_t i = 0; i < length; ++i) combinations *= 4;
    for (size_t n = 0; n < combinations; ++n) {
      std::string bytes;
      for (size_t i = 0, rest = n; i < length; ++i, rest /= 4) bytes.push_back(alphabet[rest % 4]);
      ASSERT_EQ(textEnd(bytes), walkedTextEnd(bytes)) << "bytes '" << bytes << "'";
      ++checked;
    }
  }
  EXPECT_EQ(checked, 21845u);
}

// The search is fast for ends far into a text; the walk must still count every lead
// byte before them, however long the run.
TEST(TextEndTest, LongRunsOfLeadBytes) {
  for (size_t run : {1u, 2u, 4095u, 4096u, 100001u}) {
    SCOPED_TRACE(run);
    const std::string leads(run, '\x81');
    EXPECT_EQ(textEnd(leads + "\x1a" + "x"), run % 2 == 0 ? run : run + 2);
    EXPECT_EQ(textEnd(leads + std::string("\0", 1)), run % 2 == 0 ? run : run - 1);
    EXPECT_EQ(textEnd("a" + leads + std::string("\0", 1)), run % 2 == 0 ? run + 1 : run);
  }
}

TEST(TextTest, ToUpperTextLeavesDoubleByteCharacters) {
  EXPECT_EQ(toUpperText("abc\xa3\xe1"), "ABC\xa3\xe1");  // abcａ -> ABCａ
  EXPECT_EQ(toUpperText(concatText("r", kYu, "r")), concatText("R", kYu, "R"));
  EXPECT_EQ(toUpperText("x\xac"), "X\xac");
  EXPECT_EQ(toUpperText(""), "");
}

TEST(TextTest, ToUpperTextOnEverySingleByte) {
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string one(1, static_cast<char>(b));
    const char expected = b >= 'a' && b <= 'z' ? static_cast<char>(b - 0x20) : static_cast<char>(b);
    EXPECT_EQ(toUpperText(one), std::string(1, expected));
    // As the trail byte of a character the byte is never changed.
    EXPECT_EQ(toUpperText("\xb0" + one), "\xb0" + one);
  }
}

// Lines are cut eight bytes at a time; every cut must be where a plain walk cuts: an LF
// at every place of a word and at its edges, a CR before it left out, a lone CR kept, a
// lead byte before an LF, no LF at the end.
TEST(TextTest, SplitLineViewsCutsWhereAPlainWalkCuts) {
  auto plainLines = [](std::string_view text) {
    std::vector<std::string_view> lines;
    size_t start = 0;
    for (size_t pos = 0; pos < text.size(); ++pos) {
      if (text[pos] != '\n') continue;
      const size_t end = pos > start && text[pos - 1] == '\r' ? pos - 1 : pos;
      lines.push_back(text.substr(start, end - start));
      start = pos + 1;
    }
    if (start < text.size()) lines.push_back(text.substr(start));
    return lines;
  };
  const std::string pieces[] = {"a", "\n", "\r\n", "\r", "\xB0", "\xB0\xA1"};
  constexpr size_t kPieces = std::size(pieces);
  size_t code = 0;
  for (size_t length = 0; length <= 6; ++length) {
    size_t count = 1;
    for (size_t i = 0; i < length; ++i) count *= kPieces;
    for (size_t n = 0; n < count; ++n, ++code) {
      std::string text(code % 11, 'x');  // shifts the pieces across the eight-byte words
      for (size_t rest = n, i = 0; i < length; ++i, rest /= kPieces) text += pieces[rest % kPieces];
      SCOPED_TRACE(::testing::PrintToString(text));
      ASSERT_EQ(splitLineViews(text), plainLines(text));
      if (length <= 4) {  // also cut in two halves, where the middle falls
        Tuning low;
        low.textBytesForTwoHalves = 0;
        const ScopedTuning lowered(low);
        ASSERT_EQ(splitLineViews(text), plainLines(text));
      }
    }
  }
}

TEST(TextTest, ToHalfWidthFoldsTheListedCharacters) {
  struct Case {
    std::string text, expected;
  } cases[] = {
      // （Ａ）：１２　～☆★￥￣中
      {"\xa3\xa8\xa3\xc1\xa3\xa9\xa3\xba\xa3\xb1\xa3\xb2\xa1\xa1\xa1\xab\xa1\xee\xa1\xef\xa3\xa4"
       "\xa3\xfe\xd6\xd0",
       "(A):12 ~**$~\xd6\xd0"},
      {"\xa3\xa1", "!"},
      {"\xa3\xad\xa3\xab", "-+"},
      {"\xa3\xe1", "a"},
      {"\xa3\xa0", "\xa3\xa0"},  // outside the full-width row
      {"\xa3\xff", "\xa3\xff"},
      {"\xa1\xa3", "\xa1\xa3"},  // 。 stays
      {"\xa1\xa2", "\xa1\xa2"},
      {" a\t", " a\t"},
      {"\xa3", "\xa3"},  // a lone lead byte at the end is kept
      {"a\xa1\xa1\xa1", "a \xa1"},
      {"\xb0\xa3\xa3\xa1", "\xb0\xa3!"},  // A3 as a trail byte starts nothing
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.text + "'");
    EXPECT_EQ(toHalfWidth(c.text), c.expected);
  }
}

TEST(TextTest, ToHalfWidthFullWidthRowAndSingleBytes) {
  for (int trail = 0xA1; trail <= 0xFE; ++trail) {
    SCOPED_TRACE(trail);
    EXPECT_EQ(toHalfWidth(std::string{'\xa3', static_cast<char>(trail)}),
              std::string(1, static_cast<char>(trail - 0x80)));
  }
  for (int b = 1; b < 256; ++b) {
    SCOPED_TRACE(b);
    const std::string one(1, static_cast<char>(b));
    EXPECT_EQ(toHalfWidth(one), one);
  }
  // Every pair of bytes that mayFoldWidth lets pass comes back as it is.
  for (int pair = 0; pair < 0x10000; ++pair) {
    const std::string two{static_cast<char>(pair >> 8), static_cast<char>(pair & 0xFF)};
    if (!mayFoldWidth(two)) {
      ASSERT_EQ(toHalfWidth(two), two) << pair;
    }
  }
  EXPECT_TRUE(mayFoldWidth("\xa3\xc1"));
  EXPECT_TRUE(mayFoldWidth("x\xa1\xa1"));
}

TEST(TextTest, BlankConcatCompare) {
  EXPECT_EQ(blankText(3), "   ");
  EXPECT_EQ(blankText(0), "");
  EXPECT_EQ(blankText(-4), "");
  EXPECT_EQ(concatText("a", "", "b"), "ab");
  EXPECT_EQ(concatText("", ""), "");
  EXPECT_EQ(concatText(std::string("1"), "2", std::string_view("3"), "4", "5", "6", "7"),
            "1234567");

  struct Case {
    std::string a, b;
    int sign;
  } cases[] = {
      {"", "", 0},      {"a", "a", 0},         {"a", "b", -1},   {"b", "a", 1},
      {"ab", "a", 1},   {"", "a", -1},         {"\x80", "a", 1},  // bytes compare unsigned
      {kZhong, "z", 1}, {"a\xff", "a\x01", 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("'" + c.a + "' vs '" + c.b + "'");
    const int result = compareText(c.a, c.b);
    EXPECT_EQ((result > 0) - (result < 0), c.sign);
  }
}

TEST(TextTest, BytesAndTexts) {
  EXPECT_EQ(textToBytes(""), "");
  EXPECT_EQ(textToBytes(concatText(kZhong, "a")),
            "\xd6\xd0"
            "a");
  EXPECT_EQ(bytesToText(std::string("a\0b", 3)), "a");
  EXPECT_EQ(bytesToText(std::string("\0a", 2)), "");
  EXPECT_EQ(bytesToText(""), "");
  EXPECT_EQ(bytesToText("ab\x1a"
                        "c"),
            "ab\x1a"
            "c");
}

}  // namespace
}  // namespace drill
