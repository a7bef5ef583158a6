// The class workbook as bytes, on every system the program runs on (the Windows build
// runs it under Wine): a zip that holds both sheets. Its contents are read back in
// class_workbook_test.cpp.
#include <gtest/gtest.h>

#include "report/class_workbook.h"

namespace drill {
namespace {

TEST(ClassWorkbook, IsAZipHoldingBothSheets) {
  const FileResult<Bytes> workbook =
      classWorkbook("\xef\xbb\xbf文件,得分\r\na.txt,50.0\r\n", "题目,正确率\r\n1+1=,100.0\r\n");
  ASSERT_TRUE(workbook) << workbook.error().message();
  const Bytes& bytes = workbook.value();
  EXPECT_EQ(bytes.substr(0, 4), std::string("PK\x03\x04", 4));
  // A zip names its members in plain bytes.
  for (const char* member : {"xl/workbook.xml", "xl/worksheets/sheet1.xml",
                             "xl/worksheets/sheet2.xml", "xl/sharedStrings.xml"}) {
    SCOPED_TRACE(member);
    EXPECT_NE(bytes.find(member), std::string::npos);
  }
}

}  // namespace
}  // namespace drill
