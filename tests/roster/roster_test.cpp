// Class lists: the forms teachers keep them in, every encoding, blank rows, and the
// rows that need the teacher's eye.
#include "roster/roster.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/encoding.h"

namespace drill {
namespace {

using Pupils = std::vector<std::pair<std::string, std::string>>;  // 学号, 姓名 in UTF-8

// Turns each pupil's 学号 and 姓名 from the inner text form into UTF-8, in roster order, so
// expectations can be written as plain literals.
Pupils utf8Pupils(const Roster& roster) {
  Pupils out;
  for (const Pupil& p : roster.pupils) out.emplace_back(innerToUtf8(p.number), innerToUtf8(p.name));
  return out;
}

// The forms cover a header that comes after a blank title row, a header with the column 名字,
// full-width spaces around a name, and lists with no header, where a first cell like "1" is read
// as a 学号 and "男" after a name is ignored.
TEST(RosterTest, ReadsTheFormsOfAList) {
  struct Case {
    std::string what;
    std::string utf8;
    Pupils pupils;
  } cases[] = {
      {"one name a line", "张三\r\n李四\r\n王五", {{"", "张三"}, {"", "李四"}, {"", "王五"}}},
      {"blank lines and blanks", "\r\n  张三 \r\n\r\n　李四　\n\n", {{"", "张三"}, {"", "李四"}}},
      {"CSV with a header", "学号,姓名\r\n1,张三\r\n2,李四\r\n", {{"1", "张三"}, {"2", "李四"}}},
      {"header in another order, more columns",
       "姓名,性别,学号\r\n张三,男,07\r\n李四,女,08\r\n",
       {{"07", "张三"}, {"08", "李四"}}},
      {"header after a title row of blanks", ",,\r\n学号,名字\r\n1,张三\r\n", {{"1", "张三"}}},
      {"tab-separated with a header", "学号\t姓名\r\n1\t张三\r\n", {{"1", "张三"}}},
      {"name column only", "姓名\r\n张三\r\n", {{"", "张三"}}},
      {"quoted cells", "学号,姓名\r\n\"1\",\"欧阳,娜娜\"\r\n", {{"1", "欧阳,娜娜"}}},
      {"no header: number and name", "1,张三\r\n2,李四\r\n", {{"1", "张三"}, {"2", "李四"}}},
      {"no header: name and more", "张三,男\r\n", {{"", "张三"}}},
      {"blank rows of a spreadsheet", "学号,姓名\r\n,\r\n1,张三\r\n,,\r\n", {{"1", "张三"}}},
      {"nothing", "", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Roster roster = readRoster(c.utf8);
    EXPECT_EQ(utf8Pupils(roster), c.pupils);
    // Rows that are all blank, such as ",," in a spreadsheet export, are skipped silently rather
    // than reported as problems.
    EXPECT_TRUE(roster.problems.empty());
  }
}

// The same list is written in each encoding after its own byte-order mark; 𠮷 lies outside the
// Basic Multilingual Plane, so UTF-16 text must pair its surrogates for the name to come back
// whole.
TEST(RosterTest, ReadsEveryEncoding) {
  const Text text = utf8ToInner("学号,姓名\r\n1,张三\r\n2,𠮷田\r\n");
  for (const Encoding encoding :
       {Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16Le, Encoding::Utf16Be}) {
    SCOPED_TRACE(static_cast<int>(encoding));
    const Roster roster =
        readRoster(concatText(byteOrderMark(encoding), encodeText(text, encoding)));
    EXPECT_EQ(utf8Pupils(roster), (Pupils{{"1", "张三"}, {"2", "𠮷田"}}));
  }
  // Code-page-936 text with no mark is read as well.
  const Roster gbk = readRoster(utf8ToCp936("张三\r\n李四\r\n"));
  EXPECT_EQ(utf8Pupils(gbk), (Pupils{{"", "张三"}, {"", "李四"}}));
}

// A class list kept in Excel or Word and picked as it is gives no pupils, and its kind.
TEST(RosterTest, AWorkbookPickedAsItIsGivesNoPupils) {
  // The first bytes of a zip whose member path starts with xl/ mark an Office document, which
  // gives no pupils but records its kind.
  const Roster workbook = readRoster(std::string("PK\x03\x04\x14\x00xl/", 9));
  EXPECT_TRUE(workbook.pupils.empty());
  EXPECT_EQ(workbook.document, DocumentKind::Office);
  EXPECT_EQ(readRoster(utf8ToCp936("张三\r\n")).document, std::nullopt);
}

TEST(RosterTest, ReportsRowsThatNeedTheTeachersEye) {
  const Roster roster = readRoster("学号,姓名\r\n1,张三\r\n2,\r\n3,张三\r\n3,李四\r\n");
  EXPECT_EQ(utf8Pupils(roster), (Pupils{{"1", "张三"}, {"3", "张三"}, {"3", "李四"}}));
  using Kind = RosterProblem::Kind;
  EXPECT_EQ(roster.problems,
            (std::vector<RosterProblem>{{Kind::NoName, 3, "2"},
                                        {Kind::RepeatedName, 4, utf8ToInner("张三")},
                                        {Kind::RepeatedNumber, 5, "3"}}));
  // Problems are written one per line, each ending in CRLF, in the order they were found.
  EXPECT_EQ(innerToUtf8(formatRosterProblems(roster.problems)),
            "名单第3行:2 有学号没有姓名,未列入\r\n"
            "名单第4行:张三 重名,习题文件名加上学号\r\n"
            "名单第5行:3 学号重复\r\n");
  // The summary counts only the three pupils kept, not the row that was left out.
  EXPECT_EQ(innerToUtf8(rosterSummary(roster)), "名单:3人");
}

}  // namespace
}  // namespace drill
