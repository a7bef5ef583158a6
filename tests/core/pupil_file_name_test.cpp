// Pupils' names as file-name pieces: what is refused, the ends, device names, the length
// limit at character boundaries, and telling alike pieces apart.
#include "core/pupil_file_name.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codepage.h"
#include "tests/support/hex_bytes.h"

namespace drill {
namespace {

std::string utf8(std::string_view inner) { return innerToUtf8(inner); }

TEST(PupilFileNameTest, MakesSafePieces) {
  std::string longChinese;
  for (int i = 0; i < 40; ++i) longChinese += "张";
  std::string limitChinese;
  for (int i = 0; i < 32; ++i) limitChinese += "张";
  struct Case {
    std::string name;    // UTF-8
    std::string number;  // UTF-8
    std::string piece;   // UTF-8
  } cases[] = {
      {"张三", "", "张三"},
      {"张三", "07", "07-张三"},
      {"", "07", "07"},
      {"", "", "无名"},
      {"  张 三　", "", "张 三"},
      {"../../etc/passwd", "", "_._etc_passwd"},
      {"..", "", "无名"},
      {"...", "", "无名"},
      {".hidden", "", "hidden"},
      {"a...b", "", "a.b"},
      {"a\\b", "", "a_b"},
      {"C:张三", "", "C_张三"},
      {"a*b?c\"d<e>f|g", "", "a_b_c_d_e_f_g"},
      {"[张三]", "", "_张三_"},
      {"张\t三\r\n", "", "张 三"},
      {"a\x7f"
       "b\x01",
       "", "a_b_"},
      {"张三.", "", "张三"},
      {"张三 . .", "", "张三"},
      {"CON", "", "_CON"},
      {"con", "", "_con"},
      {"Aux.txt", "", "_Aux.txt"},
      {"nul .txt", "", "_nul .txt"},
      {"COM1", "", "_COM1"},
      {"lpt9.doc", "", "_lpt9.doc"},
      {"COM10", "", "COM10"},
      {"CONSOLE", "", "CONSOLE"},
      {"PRN", "1", "1-PRN"},
      {"😀小明", "", "😀小明"},
      {longChinese, "", limitChinese},
      {std::string("a").append(longChinese), "", std::string("a").append(limitChinese, 0, 31 * 3)},
      {std::string("a😀").append(limitChinese), "",
       std::string("a😀").append(limitChinese, 0, 29 * 3)},
      {std::string(30, 'x') + "." + std::string(40, 'y'), "",
       std::string(30, 'x') + "." + std::string(33, 'y')},
      {std::string(63, 'x') + ". z", "", std::string(63, 'x')},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name + " / " + c.number);
    const Text piece = pupilFileName(utf8ToInner(c.name), utf8ToInner(c.number));
    EXPECT_EQ(utf8(piece), c.piece) << hexBytes(piece);
    EXPECT_LE(piece.size(), static_cast<size_t>(kPupilFileNameMaxBytes));
  }
}

// Bytes that are no character in the inner form: a lead byte without its trail is
// U+FFFD on the way out, so the byte after it must be judged alone.
TEST(PupilFileNameTest, BrokenBytesNeverHideASeparator) {
  struct Case {
    Text name;
    Text piece;
  } cases[] = {
      {"\x81/etc", "__etc"},    {"a\xff", "a_"},
      {"ab\xd6", "ab_"},        {"\xd6\xd0\\", "\xd6\xd0_"},  // 中 then a real backslash
      {"\x95\x5c", "\x95\x5c"},                               // a trail byte 5C is no backslash
      {"\x81\x30/", "_0_"},                                   // half a four-byte form
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.name));
    const Text piece = pupilFileName(c.name);
    EXPECT_EQ(piece, c.piece) << hexBytes(piece);
    EXPECT_EQ(utf8(piece).find_first_of("/\\"), std::string::npos);
  }
}

TEST(PupilFileNameTest, TellsAlikePiecesApart) {
  struct Case {
    std::vector<std::pair<std::string, std::string>> pupils;  // 学号, 姓名 (UTF-8)
    std::vector<std::string> pieces;
  } cases[] = {
      {{{"1", "张三"}, {"2", "李四"}, {"3", "张三"}}, {"1-张三", "李四", "3-张三"}},
      {{{"", "王五"}, {"", "王五"}, {"", "王五"}}, {"王五", "王五-2", "王五-3"}},
      {{{"5", "王五"}, {"5", "王五"}}, {"5-王五", "5-王五-2"}},
      {{{"", "Tom"}, {"", "TOM"}}, {"Tom", "TOM-2"}},
      {{{"", "a/b"}, {"", "a\\b"}}, {"a_b", "a_b-2"}},
      {{{"", "王五"}, {"", "王五"}, {"", "王五-2"}}, {"王五", "王五-2", "王五-2-2"}},
      {{{"1", "赵六"}, {"2", "钱七"}}, {"赵六", "钱七"}},
  };
  for (const Case& c : cases) {
    std::vector<Pupil> pupils;
    for (const auto& [number, name] : c.pupils) {
      pupils.push_back({utf8ToInner(number), utf8ToInner(name)});
    }
    SCOPED_TRACE(c.pieces.front());
    std::vector<std::string> got;
    for (const Text& piece : distinctPupilFileNames(pupils)) got.push_back(utf8(piece));
    EXPECT_EQ(got, c.pieces);
  }
}

TEST(PupilFileNameTest, SuffixStaysWithinTheLimit) {
  std::string name;
  for (int i = 0; i < 40; ++i) name += "张";
  const std::vector<Pupil> pupils(12, Pupil{"", utf8ToInner(name)});
  const std::vector<Text> pieces = distinctPupilFileNames(pupils);
  ASSERT_EQ(pieces.size(), 12u);
  for (const Text& piece : pieces) {
    SCOPED_TRACE(utf8(piece));
    EXPECT_LE(piece.size(), static_cast<size_t>(kPupilFileNameMaxBytes));
    EXPECT_EQ(utf8ToInner(utf8(piece)), piece);  // no character cut
  }
  EXPECT_TRUE(utf8(pieces[11]).ends_with("-12"));
}

}  // namespace
}  // namespace drill
