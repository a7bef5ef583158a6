// 生成习题: the sheet count, the import on an empty bank, the draw count, and how the
// run ends.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "generate/generation_handlers.h"
#include "sheet_path.h"
#include "support/fake_platform.h"
#include "support/temp_files.h"

namespace drill {
namespace {

using ::drill::testing::FakePlatform;
using ::drill::testing::gbk;
using ::drill::testing::readBytes;
using ::drill::testing::ScratchFolder;
using ::drill::testing::sheetPath;

// Builds a bank of `lines` entries, each a question and four options joined by "//" and carrying
// its own number, so every line and every option differs; bankOf(2) gives "q1//a1//b1//c1//d1"
// then "q2//a2//b2//c2//d2", and bankOf(0) an empty bank.
TextList bankOf(int lines) {
  TextList bank;
  for (int k = 1; k <= lines; ++k) {
    const std::string n = std::to_string(k);
    listAppend(bank, "q" + n + "//a" + n + "//b" + n + "//c" + n + "//d" + n);
  }
  return bank;
}

// Expected names of the opened sheets 1 to count, in order; a count of 0 gives an empty list,
// which is what a run that writes nothing must match.
std::vector<FileName> sheetNames(int count) {
  std::vector<FileName> names;
  for (int n = 1; n <= count; ++n) {
    names.push_back(FileName::fromText(gbk("打乱的习题[") + std::to_string(n) + "].txt"));
  }
  return names;
}

// The questions of a sheet, in order, and whether they are numbered 1, 2, ...
std::vector<std::string> questionsOf(const std::string& sheet, bool* numberedInOrder) {
  // Sheets alternate a question line and an options line, so only even lines (0, 2, ...) are read
  // as questions; each must start with the next number and a colon. The text after the first colon
  // is kept, so "1:q2()" gives "q2()". Every line, the last too, is taken to end in CRLF.
  std::vector<std::string> questions;
  *numberedInOrder = true;
  size_t pos = 0;
  for (int line = 0; pos < sheet.size(); ++line) {
    const size_t end = sheet.find("\r\n", pos);
    const std::string text = sheet.substr(pos, end - pos);
    pos = end + 2;
    if (line % 2 != 0) continue;
    const std::string number = std::to_string(questions.size() + 1) + ":";
    if (text.rfind(number, 0) != 0) *numberedInOrder = false;
    questions.push_back(text.substr(text.find(':') + 1));
  }
  return questions;
}

// One run's fixture; `random` reads the tick through `this`, so the object is used where it is
// built, and `platform` is declared before it.
struct Generation {
  ScratchFolder folder;
  FakePlatform platform;
  Session session;
  RandomSource random{[this] { return platform.tickCount(); }};

  void generate() { generateSheets(platform, session, random); }
};

TEST(GenerateSheets, SheetCountIsNormalisedAndAnEmptyBankIsImportedInstead) {
  struct Case {
    const char* count;
    int bankLines;
    const char* countAfter;
    int sheets;
    bool imports;
  };
  // Empty and "0" are rewritten to "1" and give one sheet; "00", " 0" and "-2" stay as typed and
  // give none. An empty bank imports the default bank and writes no sheet, yet an empty count is
  // still rewritten to "1".
  const Case cases[] = {
      {"", 3, "1", 1, false},    {"0", 3, "1", 1, false},   {"00", 3, "00", 0, false},
      {" 0", 3, " 0", 0, false}, {"-2", 3, "-2", 0, false}, {"3", 3, "3", 3, false},
      {"", 0, "1", 0, true},     {"2", 0, "2", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "count \"" << c.count << "\", bank " << c.bankLines);
    Generation run;
    run.session.questionBank = bankOf(c.bankLines);
    run.platform.texts[Control::生成数编辑框] = c.count;
    run.platform.texts[Control::抽提数编辑框] = "3";

    run.generate();

    EXPECT_EQ(run.platform.texts[Control::生成数编辑框], c.countAfter);
    EXPECT_EQ(run.platform.openedDocuments, sheetNames(c.sheets));
    // No sheet past the expected last one may exist: three sheets means no sheet 4, none means no
    // sheet 1.
    EXPECT_FALSE(std::filesystem::exists(sheetPath(c.sheets + 1)));
    EXPECT_EQ(run.platform.dialogCalls.size(), c.imports ? 1u : 0u);
    if (c.imports) {
      EXPECT_GT(listSize(run.session.questionBank), 0);
      EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("已导入默认"));
    } else if (c.sheets == 0) {
      EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("未导入题库"));
    } else {
      // The done message carries the count as the box shows it after the rewrite, e.g. "1" for an
      // empty box.
      EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("生成完毕") + c.countAfter);
    }
  }
}

TEST(GenerateSheets, EverySheetDrawsDistinctLinesUpToTheBankSize) {
  struct Case {
    const char* drawCount;
    size_t perSheet;
  };
  // More lines than the bank holds give the whole bank, never a read past it.
  const Case cases[] = {{"5", 5}, {"3", 3}, {"1", 1}, {"0", 0}, {"-1", 0}, {"9", 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.drawCount);
    Generation run;
    run.session.questionBank = bankOf(5);
    // Kept to show that drawing for three sheets leaves the session's bank in its order.
    const TextList bankBefore = run.session.questionBank;
    run.platform.texts[Control::生成数编辑框] = "3";
    run.platform.texts[Control::抽提数编辑框] = c.drawCount;

    run.generate();

    EXPECT_EQ(run.platform.openedDocuments, sheetNames(3));
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(n);
      bool numbered = false;
      const std::vector<std::string> questions = questionsOf(readBytes(sheetPath(n)), &numbered);
      EXPECT_TRUE(numbered);
      EXPECT_EQ(questions.size(), c.perSheet);
      const std::set<std::string> distinct(questions.begin(), questions.end());
      // A duplicate line would make the set smaller than the count, so this proves no line is
      // drawn twice in a sheet.
      EXPECT_EQ(distinct.size(), c.perSheet);
    }
    EXPECT_EQ(run.session.questionBank, bankBefore);
    EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("生成完毕3"));
  }
}

// With the tick held at 1000 the bank order comes first (2, 1, 3), and every answer
// order after it goes on from the counter the bank order left.
TEST(GenerateSheets, DrawsTheBankOrderThenEachLinesAnswers) {
  Generation run;
  // The count box is left empty, which the run rewrites to "1", so only sheet 1 is written.
  run.session.questionBank = bankOf(3);
  run.platform.texts[Control::抽提数编辑框] = "3";
  run.generate();
  // Each question gets the brackets "()" appended, and its options are relabelled A to D, each
  // followed by two spaces.
  EXPECT_EQ(readBytes(sheetPath(1)),
            "1:q2()\r\nA:a2  B:d2  C:b2  D:c2  \r\n"
            "2:q1()\r\nA:d1  B:b1  C:c1  D:a1  \r\n"
            "3:q3()\r\nA:d3  B:a3  C:c3  D:b3  \r\n");
}

// Changes the draw count once the first sheet is opened.
class DrawCountChanger : public FakePlatform {
 public:
  // The new count is set before the sheet opens, so sheet 1, whose count was read earlier, keeps 4
  // questions and sheet 2 reads 1.
  bool openDocument(const FileName& path) override {
    texts[Control::抽提数编辑框] = "1";
    return FakePlatform::openDocument(path);
  }
};

TEST(GenerateSheets, ReadsTheDrawCountAnewForEverySheet) {
  ScratchFolder folder;
  DrawCountChanger platform;
  Session session;
  session.questionBank = bankOf(4);
  // Ticks come from this changer, not from a plain fake.
  RandomSource random([&platform] { return platform.tickCount(); });
  platform.texts[Control::生成数编辑框] = "2";
  platform.texts[Control::抽提数编辑框] = "4";

  generateSheets(platform, session, random);

  bool numbered = false;
  EXPECT_EQ(questionsOf(readBytes(sheetPath(1)), &numbered).size(), 4u);
  EXPECT_EQ(questionsOf(readBytes(sheetPath(2)), &numbered).size(), 1u);
}

TEST(GenerateSheets, AnUnwritableSheetEndsTheRunWithOneMessage) {
  Generation run;
  run.session.questionBank = bankOf(3);
  run.platform.texts[Control::生成数编辑框] = "3";
  run.platform.texts[Control::抽提数编辑框] = "3";
  // A folder in sheet 2's place makes its write fail: sheet 1 is written and opened, sheet 3 is
  // never tried, and the status counts one sheet.
  std::filesystem::create_directory(sheetPath(2));

  run.generate();

  ASSERT_EQ(run.platform.messages.size(), 1u);
  EXPECT_EQ(run.platform.messages[0].title, gbk("习题文件写入失败"));
  EXPECT_EQ(run.platform.openedDocuments, sheetNames(1));
  EXPECT_FALSE(std::filesystem::exists(sheetPath(3)));
  EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("生成完毕1"));
}

}  // namespace
}  // namespace drill
