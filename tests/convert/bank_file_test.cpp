// A file's text as every reader of a bank gets it: our line format handed on as it was
// read, anything else converted once into lines that keep the file's encoding, and the
// name a converted bank is kept under.
#include "convert/bank_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/encoding.h"
#include "support/fake_platform.h"
#include "support/temp_files.h"
#include "support/text_lines.h"

namespace drill {
namespace {

using ::drill::testing::gbk;
using ::drill::testing::gbkLines;

const std::vector<std::string> kPaper = {
    "一、选择题", "1. 中国的首都是（ ）", "A. 上海  B. 北京", "C. 广州  D. 深圳", "答案：B", "",
    "2. 3+4=",    "A. 6 B. 7 C. 8 D. 9",  "答案：B"};
const std::vector<std::string> kPaperLines = {"中国的首都是（ ）//北京//上海//广州//深圳",
                                              "3+4=//7//6//8//9"};

TEST(BankFromFile, HandsOnOurLineFormatAsItWasRead) {
  // LF line ends, no final break and a broken line stay exactly as they are.
  const Text text = gbk("题一//甲//乙//丙//丁\n坏行\n题二//甲//乙//丙//丁");
  TextFile decoded = TextFile::fromText(text);
  const char* bytes = decoded.text().data();
  const BankFile file = bankFromFile(std::move(decoded), Settings());
  EXPECT_EQ(file.conversion.format, BankFormat::Lines);
  EXPECT_EQ(file.bank.text(), text);
  EXPECT_EQ(file.bank.text().data(), bytes);  // the same buffer: nothing copied
  EXPECT_EQ(file.bank.lines().size(), 3u);
}

TEST(BankFromFile, ConvertsOnceAndKeepsTheFilesEncoding) {
  struct Case {
    Encoding encoding;
  };
  const Case cases[] = {{Encoding::Cp936},
                        {Encoding::Utf8},
                        {Encoding::Utf8Bom},
                        {Encoding::Utf16Le},
                        {Encoding::Utf16Be}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.encoding));
    const Bytes bytes =
        concatText(byteOrderMark(c.encoding), encodeText(gbkLines(kPaper), c.encoding));
    const BankFile file = bankFromFile(TextFile::fromBytes(bytes), Settings());
    EXPECT_EQ(file.conversion.format, BankFormat::NumberedPaper);
    EXPECT_EQ(file.bank.encoding(), c.encoding);
    EXPECT_EQ(cp936ToUtf8(file.bank.text()), cp936ToUtf8(gbkLines(kPaperLines)));
    EXPECT_EQ(file.bank.lines().size(), 2u);
    EXPECT_TRUE(file.conversion.lines.empty());
    EXPECT_EQ(file.conversion.sourceLines, (std::vector<int32_t>{2, 7}));
  }
}

// A key being marked skips the look for options that name others by letter in our line
// format; a converted file lists them either way, as its lines are made.
TEST(BankFromFile, ListsLetterOptionsOfOurLinesOnlyWhenAsked) {
  const Text lines = gbk("题一//A和B//甲//乙//丙\r\n题二//甲//乙//丙//丁\r\n");
  const Text paper = gbkLines({"1. 题一", "A. 甲 B. 乙 C. 丙 D. A和B", "答案：D"});
  struct Case {
    const Text* text;
    LetterOptions letters;
    std::vector<int32_t> listed;
  };
  const Case cases[] = {
      {&lines, LetterOptions::Listed, {1}},
      {&lines, LetterOptions::Skipped, {}},
      {&paper, LetterOptions::Listed, {1}},
      {&paper, LetterOptions::Skipped, {1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << (c.text == &lines ? "lines " : "paper ") << static_cast<int>(c.letters));
    const BankFile file = bankFromFile(TextFile::fromText(*c.text), Settings(), c.letters);
    EXPECT_EQ(file.conversion.letterOptionLines, c.listed);
  }
}

TEST(ReadBankFile, ReadsConvertsAndFailsAsAFileRead) {
  testing::TempFolder folder;
  const std::string paper = folder.file("paper.txt");
  testing::writeBytes(paper, gbkLines(kPaper));
  const FileResult<BankFile> read = readBankFile(FileName::fromNative(paper), Settings());
  ASSERT_TRUE(read.ok());
  EXPECT_EQ(read.value().bank.text(), gbkLines(kPaperLines));
  EXPECT_EQ(read.value().conversion.taken, 2);

  const FileResult<BankFile> missing =
      readBankFile(FileName::fromNative(folder.file("none.txt")), Settings());
  EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
}

TEST(ConvertedBankName, DropsTheLastExtensionAndCountsAttempts) {
  struct Case {
    const char* source;  // UTF-8
    int32_t attempt;
    const char* name;
  };
  const Case cases[] = {
      {"/a/期中卷.csv", 1, "/a/期中卷-题库.txt"},
      {"/a/期中卷.csv", 2, "/a/期中卷-题库-2.txt"},
      {"/a/b.c/卷.docx.txt", 1, "/a/b.c/卷.docx-题库.txt"},
      {"/a/b.c/卷", 1, "/a/b.c/卷-题库.txt"},
      {"/a/.卷", 3, "/a/.卷-题库-3.txt"},
      {"卷.txt", 1, "卷-题库.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.source);
    EXPECT_EQ(convertedBankName(FileName::fromNative(c.source), c.attempt).native(), c.name);
  }
}

}  // namespace
}  // namespace drill
