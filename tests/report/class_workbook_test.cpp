// The class workbook, opened as a spreadsheet program would: the zip's XML parts read
// back with unzip.
#include "report/class_workbook.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "support/handler_files.h"
#include "support/run_program.h"

namespace drill {
namespace {

// One member of a zip file, as `unzip -p` gives it; empty when that fails.
std::string unzipped(const std::string& zip, const std::string& member) {
  const testing::ProgramRun run = testing::runProgram({"unzip", "-p", zip, member});
  return run.status == 0 ? run.out : std::string();
}

const std::string kPupils =
    "\xef\xbb\xbf"
    "文件,学号,得分,状态\r\n"
    "张三的习题.txt,007,66.7,已批阅\r\n"
    "\"b,\"\"c\"\".txt\",12,100.0,已批阅\r\n"
    "gone.txt,,,无法读取\r\n";
const std::string kQuestions =
    "\xef\xbb\xbf"
    "题目,正确答案,作答人数,答对人数,正确率,最常选错误答案\r\n"
    "\"a<b, \"\"c\"\"\",是,3,1,33.3,否\r\n";

TEST(ClassWorkbook, SheetsFrozenHeadersPercentagesNumbersAndText) {
  const FileResult<Bytes> workbook = classWorkbook(kPupils, kQuestions);
  ASSERT_TRUE(workbook) << workbook.error().message();
  TempFolder folder;
  const std::string path = folder.file("class.xlsx");
  writeBytes(path, workbook.value());

  const std::string book = unzipped(path, "xl/workbook.xml");
  EXPECT_NE(book.find("<sheet name=\"学生\" sheetId=\"1\""), std::string::npos) << book;
  EXPECT_NE(book.find("<sheet name=\"题目\" sheetId=\"2\""), std::string::npos) << book;
  EXPECT_NE(unzipped(path, "xl/styles.xml").find("formatCode=\"0.0%\""), std::string::npos);
  const std::string strings = unzipped(path, "xl/sharedStrings.xml");

  const std::string pupils = unzipped(path, "xl/worksheets/sheet1.xml");
  const std::string questions = unzipped(path, "xl/worksheets/sheet2.xml");
  struct Case {
    const char* what;
    const std::string& xml;
    std::string part;
  } cases[] = {
      {"pupils frozen", pupils, "<pane ySplit=\"1\" topLeftCell=\"A2\""},
      {"questions frozen", questions, "<pane ySplit=\"1\" topLeftCell=\"A2\""},
      {"a leading zero stays text", strings, "<t>007</t>"},
      {"a whole number is a number", pupils, "<c r=\"B3\"><v>12</v></c>"},
      {"得分 as a fraction", pupils, "<v>0.667</v>"},
      {"full score", pupils, "<c r=\"C3\" s=\"2\"><v>1</v></c>"},
      {"正确率 as a fraction", questions, "<c r=\"E2\" s=\"2\"><v>0.333</v></c>"},
      {"a count", questions, "<c r=\"C2\"><v>3</v></c>"},
      {"quotes and commas as text", strings, "<t>a&lt;b, \"c\"</t>"},
      {"a quoted file name", strings, "<t>b,\"c\".txt</t>"},
      // 张三的习题.txt: five Chinese characters and four ASCII ones, two more for room.
      {"a Chinese column is wide", pupils, "<col min=\"1\" max=\"1\" width=\"16.7"},
      {"a narrow column keeps a floor", questions, "<col min=\"3\" max=\"3\" width=\"10.7"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_NE(c.xml.find(c.part), std::string::npos) << c.xml;
  }
  // The row of a sheet that was not marked has no numbers.
  EXPECT_EQ(pupils.find("<c r=\"C4\""), std::string::npos);
}

// Without a temporary folder to write in, the workbook fails with a reason and nothing
// is written anywhere else (not in the working folder).
TEST(ClassWorkbook, NoTemporaryFolderIsAFailure) {
  TempFolder folder;
  const char* old = getenv("TMPDIR");
  const std::string kept = old ? old : "";
  setenv("TMPDIR", folder.file("missing").c_str(), 1);
  const FileResult<Bytes> workbook = classWorkbook(kPupils, kQuestions);
  if (old) {
    setenv("TMPDIR", kept.c_str(), 1);
  } else {
    unsetenv("TMPDIR");
  }
  EXPECT_FALSE(workbook);
  EXPECT_TRUE(workbook.error());
}

}  // namespace
}  // namespace drill
