// File encodings: what detection makes of real and tricky files, and that every
// encoding but code page 936 carries any text there and back unchanged.
#include "core/encoding.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "core/codepage.h"
#include "support/hex_bytes.h"

namespace drill {
namespace {

using namespace std::string_literals;

constexpr Encoding kUnicode[] = {Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16Le,
                                 Encoding::Utf16Be};

const char* nameOf(Encoding e) {
  switch (e) {
    case Encoding::Cp936:
      return "Cp936";
    case Encoding::Utf8:
      return "Utf8";
    case Encoding::Utf8Bom:
      return "Utf8Bom";
    case Encoding::Utf16Le:
      return "Utf16Le";
    case Encoding::Utf16Be:
      return "Utf16Be";
  }
  return "?";
}

// Four-byte form of U+FFFD in the inner form.
const std::string kInnerReplacement = "\x86\x32\x82\x33";

TEST(EncodingTest, Detection) {
  struct Case {
    std::string bytes;
    Encoding expected;
  } cases[] = {
      {"", Encoding::Cp936},
      {"abc\r\n", Encoding::Cp936},
      {"a\0b\0"s, Encoding::Cp936},              // UTF-16 without a mark is not recognised
      {"\xd6\xd0", Encoding::Cp936},             // "中" in code page 936
      {"\xd6\xd0\xce\xc4//a", Encoding::Cp936},  // "中文"
      {"\x80", Encoding::Cp936},                 // "€" in code page 936
      {"中", Encoding::Utf8},
      {"a//€\r\n", Encoding::Utf8},
      // Code page 936 bytes that happen to be valid UTF-8 are taken for it: "浣犲ソ" is
      // E4 BD A0 E5 A5 BD, which is "你好" in UTF-8. Real texts of more than a few
      // characters almost never are.
      {"\xe4\xbd\xa0\xe5\xa5\xbd", Encoding::Utf8},
      {"中\xe4\xb8", Encoding::Cp936},        // cut short at the very end
      {"\xc0\xaf", Encoding::Cp936},          // overlong "/"
      {"\xed\xa0\x80", Encoding::Cp936},      // a surrogate
      {"\xf4\x90\x80\x80", Encoding::Cp936},  // past U+10FFFF
      {"\xef\xbb\xbf", Encoding::Utf8Bom},    // the mark alone
      {"\xef\xbb\xbf"
       "abc",
       Encoding::Utf8Bom},
      {"\xef\xbb\xbf\xd6\xd0", Encoding::Utf8Bom},  // the mark decides, even before GBK
      {"\xef\xbb", Encoding::Cp936},                // half a mark
      {"\xff\xfe", Encoding::Utf16Le},
      {"\xff\xfe"
       "a",
       Encoding::Utf16Le},  // odd length
      {"\xff\xfe"
       "a\0"s,
       Encoding::Utf16Le},
      {"\xfe\xff", Encoding::Utf16Be},
      {"\xfe\xff\0a"s, Encoding::Utf16Be},
      {"\xfe", Encoding::Cp936},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.bytes));
    EXPECT_STREQ(nameOf(detectEncoding(c.bytes)), nameOf(c.expected));
  }
}

// Taken in pieces cut just after an LF, a text is told the encoding of the whole, also
// when only a later line decides.
TEST(EncodingTest, DetectionInPieces) {
  const std::string texts[] = {
      "ab\ncd\n",
      "ab\n中\n",
      "中\n\xd6\xd0\n",      // a later line is no UTF-8
      "\xd6\xd0\n中\n",      // nor is the first
      "ab\n\xef\xbb\xbf\n",  // a mark on a later line is a character
      "\xef\xbb\xbf"
      "ab\n\xd6\xd0\n",  // the first line's mark decides
      "\xff\xfe"
      "a\n\0b\0"s,
      "\n\n中",
      "中\xe4\n\xb8\n",  // a sequence cut by an LF is no UTF-8
  };
  for (const std::string& text : texts) {
    SCOPED_TRACE(hexBytes(text));
    EncodingOfPieces lineByLine;
    for (size_t start = 0; start < text.size();) {
      const size_t end = std::min(text.find('\n', start), text.size() - 1) + 1;
      lineByLine.take(std::string_view(text).substr(start, end - start));
      start = end;
    }
    EXPECT_STREQ(nameOf(lineByLine.encoding()), nameOf(detectEncoding(text)));
  }
}

TEST(EncodingTest, ByteOrderMarks) {
  struct Case {
    Encoding encoding;
    std::string mark;
    Encoding sheet;
  } cases[] = {
      {Encoding::Cp936, "", Encoding::Cp936},
      {Encoding::Utf8, "", Encoding::Utf8Bom},
      {Encoding::Utf8Bom, "\xef\xbb\xbf", Encoding::Utf8Bom},
      {Encoding::Utf16Le, "\xff\xfe", Encoding::Utf8Bom},
      {Encoding::Utf16Be, "\xfe\xff", Encoding::Utf8Bom},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.encoding));
    EXPECT_EQ(byteOrderMark(c.encoding), c.mark);
    EXPECT_EQ(byteOrderMarkLength(c.encoding), c.mark.size());
    EXPECT_STREQ(nameOf(sheetEncodingFor(c.encoding)), nameOf(c.sheet));
    // A file that starts with the mark is detected as its encoding.
    if (!c.mark.empty()) {
      EXPECT_STREQ(nameOf(detectEncoding(c.mark + "ab")), nameOf(c.encoding));
    }
  }
}

TEST(EncodingTest, Decode) {
  const std::string r = kInnerReplacement;
  struct Case {
    std::string bytes;
    Encoding encoding;
    std::string inner;
  } cases[] = {
      // Code page 936 is the inner form: broken bytes, NUL and Ctrl-Z pass unchanged.
      {"\xd6\xd0\x81\0\x1a\xff"s, Encoding::Cp936, "\xd6\xd0\x81\0\x1a\xff"s},
      {"\xef\xbb\xbf", Encoding::Cp936, "\xef\xbb\xbf"},
      {"中𠮷", Encoding::Utf8, "\xd6\xd0\x8b\x36\xb4\x31"},
      {"\xef\xbb\xbf中", Encoding::Utf8, "\x86\x31\xe6\x39\xd6\xd0"},  // U+FEFF kept
      {"\xef\xbb\xbf中", Encoding::Utf8Bom, "\xd6\xd0"},
      {"中", Encoding::Utf8Bom, "\xd6\xd0"},                                // no mark to leave out
      {"\xef\xbb\xbf\xef\xbb\xbf", Encoding::Utf8Bom, "\x86\x31\xe6\x39"},  // one mark only
      {"\xef\xbb\xbf"
       "a\xff\r\n",
       Encoding::Utf8Bom, "a" + r + "\r\n"},
      {"\xef\xbb\xbf"
       "a\0\x1a"s,
       Encoding::Utf8Bom, "a\0\x1a"s},
      {"\xff\xfe\x2d\x4e\x42\xd8\xb7\xdf", Encoding::Utf16Le, "\xd6\xd0\x8b\x36\xb4\x31"},
      {"\xfe\xff\x4e\x2d\xd8\x42\xdf\xb7", Encoding::Utf16Be, "\xd6\xd0\x8b\x36\xb4\x31"},
      {"\x2d\x4e", Encoding::Utf16Le, "\xd6\xd0"},
      {"\xff\xfe"
       "a\0b"s,
       Encoding::Utf16Le, "a" + r},  // the odd last byte
      {"\xff\xfe"
       "a",
       Encoding::Utf16Le, r},
      {"\xff\xfe", Encoding::Utf16Le, ""},
      // A lone surrogate is kept in its four-byte form.
      {"\xff\xfe\x00\xd8"
       "a\0"s,
       Encoding::Utf16Le,
       "\x85\x33\xf0\x36"
       "a"},
      {"\xfe\xff\xdc\x00"s, Encoding::Utf16Be, "\x85\x34\xd9\x30"},
      {"\xfe\xff\0\r\0\n\0\0\0\x1a"s, Encoding::Utf16Be, "\r\n\0\x1a"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(nameOf(c.encoding)) + ": " + hexBytes(c.bytes));
    EXPECT_EQ(decodeText(c.bytes, c.encoding), c.inner);
  }
}

TEST(EncodingTest, Encode) {
  const std::string text = "中\xc2\x80𠮷";  // U+0080 is not in code page 936
  const Text inner = utf8ToInner(text);
  struct Case {
    Encoding encoding;
    std::string bytes;
  } cases[] = {
      {Encoding::Cp936, "\xd6\xd0??"},
      {Encoding::Utf8, text},
      {Encoding::Utf8Bom, text},  // the mark is the caller's to write
      {Encoding::Utf16Le, "\x2d\x4e\x80\x00\x42\xd8\xb7\xdf"s},
      {Encoding::Utf16Be, "\x4e\x2d\x00\x80\xd8\x42\xdf\xb7"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(nameOf(c.encoding));
    EXPECT_EQ(encodeText(inner, c.encoding), c.bytes);
  }
  // Broken bytes of the inner form are U+FFFD; a lone surrogate has no UTF-8 form.
  EXPECT_EQ(encodeText("a\x81", Encoding::Utf8), "a\xef\xbf\xbd");
  EXPECT_EQ(encodeText("a\x81", Encoding::Utf16Le), "a\0\xfd\xff"s);
  EXPECT_EQ(encodeText("\x85\x33\xf0\x36", Encoding::Utf8), "\xef\xbf\xbd");
  EXPECT_EQ(encodeText("\x85\x33\xf0\x36", Encoding::Utf16Be), "\xd8\x00"s);
}

// Texts that hold characters in and out of code page 936 come back unchanged from every
// Unicode encoding, with and without the mark, and a file written with the mark is
// detected as what it is.
TEST(EncodingTest, RoundTrips) {
  const std::string texts[] = {
      "",
      "abc",
      "𠮷",
      "堃//𠮷//😀//€",
      "（Ａ）１２３　～",
      "a\r\nb\r\n",
      "a\0b\x1a"s,
      "\xef\xbb\xbf"
      "a",                         // a text that starts with U+FEFF
      "\xef\xa3\xb5\xee\x80\x80",  // U+F8F5 and the first user-defined code
  };
  for (const Encoding e : kUnicode) {
    for (const std::string& utf8 : texts) {
      SCOPED_TRACE(std::string(nameOf(e)) + ": " + utf8);
      const Text inner = utf8ToInner(utf8);
      ASSERT_EQ(innerToUtf8(inner), utf8);
      const Bytes file = std::string(byteOrderMark(e)) + encodeText(inner, e);
      EXPECT_EQ(decodeText(file, e), inner);
      const bool ascii = std::all_of(utf8.begin(), utf8.end(),
                                     [](char c) { return static_cast<unsigned char>(c) < 0x80; });
      Encoding expected = e;
      if (e == Encoding::Utf8 && ascii) expected = Encoding::Cp936;
      // A UTF-8 text that starts with U+FEFF cannot be told from one behind the mark.
      if (e == Encoding::Utf8 && utf8.starts_with("\xef\xbb\xbf")) expected = Encoding::Utf8Bom;
      EXPECT_STREQ(nameOf(detectEncoding(file)), nameOf(expected));
      // Without the mark too, unless the text's own U+FEFF looks like one.
      if (!utf8.starts_with("\xef\xbb\xbf")) {
        EXPECT_EQ(decodeText(encodeText(inner, e), e), inner);
      }
    }
  }
}

// Code page 936 keeps its files byte for byte, broken bytes included; only characters it
// lacks turn into "?" on the way out.
TEST(EncodingTest, Cp936KeepsItsBytes) {
  const std::string files[] = {
      "\xd6\xd0\xce\xc4//\x88\xd2//\x80\r\n", "\x81\0\xff\xfe\x1a"s,
      "\x8b\x36\xb4",  // the start of a four-byte shape, cut short
  };
  for (const std::string& bytes : files) {
    SCOPED_TRACE(hexBytes(bytes));
    ASSERT_EQ(detectEncoding(bytes), Encoding::Cp936);
    EXPECT_EQ(encodeText(decodeText(bytes, Encoding::Cp936), Encoding::Cp936), bytes);
  }
  EXPECT_EQ(encodeText(utf8ToInner("堃𠮷😀"), Encoding::Cp936), "\x88\xd2??");
  // Broken code page 936 bytes that have the shape of a four-byte character read as that
  // character, so they too are written as "?".
  EXPECT_EQ(encodeText("\x8b\x36\xb4\x31", Encoding::Cp936), "?");
}

}  // namespace
}  // namespace drill
