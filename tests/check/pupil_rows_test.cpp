// Whose sheet is whose: names from file names and name lines, the class list's order,
// pupils who handed nothing in, and natural order without a list.
#include "check/pupil_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codepage.h"

namespace drill {
namespace {

SheetResult sheet(const std::string& utf8Name, const std::string& nameLine = "") {
  SheetResult result;
  result.path = FileName::fromNative("/class/" + utf8Name);
  result.status = SheetStatus::Marked;
  result.marks.pupilName = utf8ToInner(nameLine);
  return result;
}

// Each row as "学号|姓名|file", UTF-8; file empty for a pupil with nothing handed in.
std::vector<std::string> described(const std::vector<PupilRow>& rows) {
  std::vector<std::string> out;
  for (const PupilRow& row : rows) {
    out.push_back(innerToUtf8(row.number) + "|" + innerToUtf8(row.name) + "|" +
                  (row.sheet ? row.sheet->path.leaf().native() : ""));
  }
  return out;
}

std::vector<Pupil> pupils(const std::vector<std::pair<std::string, std::string>>& list) {
  std::vector<Pupil> out;
  for (const auto& [number, name] : list) out.push_back({utf8ToInner(number), utf8ToInner(name)});
  return out;
}

TEST(PupilRowsTest, BracketedNames) {
  struct Case {
    std::string file, name;
  } cases[] = {
      {"打乱的习题[张三].txt", "张三"},
      {"打乱的习题[07-张三].txt", "07-张三"},
      {"打乱的习题[12].txt", ""},
      {"打乱的习题.txt", ""},
      {"a[b].txt", "b"},
      {"[x][y].txt", "y"},
      {"打乱的习题[张三.txt", ""},
      {"打乱的习题[旻].txt", "旻"},  // 旻's trail is no "["
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    EXPECT_EQ(innerToUtf8(bracketedName(FileName::fromNative("/d/" + c.file))), c.name);
  }
}

TEST(PupilRowsTest, NaturalOrder) {
  struct Case {
    std::string a, b;
    bool less;
  } cases[] = {
      {"[2].txt", "[10].txt", true},
      {"[10].txt", "[2].txt", false},
      {"[2].txt", "[2].txt", false},
      {"x9", "x10", true},
      {"x", "x1", true},
      {"a10b2", "a10b10", true},
      {"[02]", "[2]", false},
      {"[2]", "[02]", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.a + " < " + c.b);
    EXPECT_EQ(naturalLess(c.a, c.b), c.less);
  }
}

TEST(PupilRowsTest, ClassListOrderWithThoseMissing) {
  const std::vector<SheetResult> sheets = {
      sheet("打乱的习题[王五].txt"),    sheet("打乱的习题[3-张三].txt"),
      sheet("打乱的习题[1-张三].txt"),  sheet("打乱的习题[7].txt", "李四"),
      sheet("打乱的习题[10].txt"),      sheet("打乱的习题[2].txt"),
      sheet("打乱的习题[09-陌生].txt"),
  };
  const std::vector<Pupil> roster =
      pupils({{"1", "张三"}, {"2", "李四"}, {"3", "张三"}, {"4", "赵六"}, {"5", "王五"}});
  EXPECT_EQ(described(pupilRows(sheets, roster)),
            (std::vector<std::string>{
                "1|张三|打乱的习题[1-张三].txt",
                "2|李四|打乱的习题[7].txt",  // by its name line
                "3|张三|打乱的习题[3-张三].txt",
                "4|赵六|",  // handed nothing in
                "5|王五|打乱的习题[王五].txt",
                "||打乱的习题[2].txt",
                "09|陌生|打乱的习题[09-陌生].txt",
                "||打乱的习题[10].txt",
            }));
}

TEST(PupilRowsTest, WithoutAListSheetsInNaturalOrder) {
  const std::vector<SheetResult> sheets = {
      sheet("打乱的习题[10].txt"),
      sheet("打乱的习题[2].txt", "小明"),
      sheet("打乱的习题[1].txt"),
      sheet("打乱的习题[李四].txt"),
  };
  EXPECT_EQ(described(pupilRows(sheets, {})), (std::vector<std::string>{
                                                  "||打乱的习题[1].txt",
                                                  "|小明|打乱的习题[2].txt",
                                                  "||打乱的习题[10].txt",
                                                  "|李四|打乱的习题[李四].txt",
                                              }));
}

}  // namespace
}  // namespace drill
