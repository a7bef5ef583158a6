// 生成习题: the sheet count, the import on an empty bank, the draw count, where the
// sheets go, and how the run ends.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "generate/generation_handlers.h"
#include "support/handler_files.h"
#include "support/text_lines.h"

namespace drill {
namespace {

using testing::bankText;

std::string sheetLeaf(int number) { return "打乱的习题[" + std::to_string(number) + "].txt"; }

// The questions of a sheet, in order, and whether they are numbered 1, 2, ...
std::vector<std::string> questionsOf(const std::string& sheet, bool* numberedInOrder) {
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

// One window: a scratch start folder, the fake platform and the state between clicks.
struct Generation {
  TempFolder start;
  FakePlatform platform;
  PickedFolder folder{FileName::fromNative(start.path().string())};
  GenerationState state;
  RandomSource random{[this] { return platform.tickCount(); }};

  void generate() { generateSheets(platform, folder, state, random); }
  std::filesystem::path sheetPath(int number) const { return start.path() / sheetLeaf(number); }
  std::vector<FileName> sheetNames(int count) const {
    std::vector<FileName> names;
    for (int n = 1; n <= count; ++n) names.push_back(FileName::fromNative(sheetPath(n).string()));
    return names;
  }
};

TEST(GenerateSheets, SheetCountIsNormalisedAndAnEmptyBankIsImportedInstead) {
  struct Case {
    const char* count;
    int bankLines;
    const char* countAfter;
    int sheets;
    bool imports;
  };
  const Case cases[] = {
      {"", 3, "1", 1, false},    {"0", 3, "1", 1, false},   {"00", 3, "00", 0, false},
      {" 0", 3, " 0", 0, false}, {"-2", 3, "-2", 0, false}, {"3", 3, "3", 3, false},
      {"", 0, "1", 0, true},     {"2", 0, "2", 0, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << "count \"" << c.count << "\", bank " << c.bankLines);
    Generation run;
    run.state.bank = TextFile::fromText(bankText(c.bankLines));
    run.platform.texts[Control::生成数编辑框] = c.count;
    run.platform.texts[Control::抽提数编辑框] = "3";

    run.generate();

    EXPECT_EQ(run.platform.texts[Control::生成数编辑框], c.countAfter);
    EXPECT_EQ(run.platform.openedDocuments, run.sheetNames(c.sheets));
    EXPECT_FALSE(std::filesystem::exists(run.sheetPath(c.sheets + 1)));
    EXPECT_EQ(run.platform.dialogCalls.size(), c.imports ? 1u : 0u);
    if (c.imports) {
      EXPECT_FALSE(run.state.bank.empty());
      EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("已导入默认"));
    } else if (c.sheets == 0) {
      EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("未导入题库"));
    } else {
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
    run.state.bank = TextFile::fromText(bankText(5));
    run.platform.texts[Control::生成数编辑框] = "3";
    run.platform.texts[Control::抽提数编辑框] = c.drawCount;

    run.generate();

    EXPECT_EQ(run.platform.openedDocuments, run.sheetNames(3));
    for (int n = 1; n <= 3; ++n) {
      SCOPED_TRACE(n);
      bool numbered = false;
      const std::vector<std::string> questions =
          questionsOf(readBytes(run.sheetPath(n)), &numbered);
      EXPECT_TRUE(numbered);
      EXPECT_EQ(questions.size(), c.perSheet);
      const std::set<std::string> distinct(questions.begin(), questions.end());
      EXPECT_EQ(distinct.size(), c.perSheet);
    }
    EXPECT_EQ(run.state.bank.text(), bankText(5));
    EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("生成完毕3"));
  }
}

// With the tick held at 1000 the bank order comes first (2, 1, 3), and every answer
// order after it goes on from the counter the bank order left.
TEST(GenerateSheets, DrawsTheBankOrderThenEachLinesAnswers) {
  Generation run;
  run.state.bank = TextFile::fromText(bankText(3));
  run.platform.texts[Control::抽提数编辑框] = "3";
  run.generate();
  EXPECT_EQ(readBytes(run.sheetPath(1)),
            "1:q2()\r\nA:a2  B:d2  C:b2  D:c2  \r\n"
            "2:q1()\r\nA:d1  B:b1  C:c1  D:a1  \r\n"
            "3:q3()\r\nA:d3  B:a3  C:c3  D:b3  \r\n");
}

// Changes the settings once the first sheet is opened.
class SettingsChanger : public FakePlatform {
 public:
  bool openDocument(const FileName& path) override {
    texts[Control::抽提数编辑框] = "1";
    texts[Control::题标编辑框] = "X:,Y:";
    texts[Control::左包裹答案符号] = "[";
    return FakePlatform::openDocument(path);
  }
};

// One click reads the settings once: boxes changed while the click runs (the window
// takes no input then, but a message box lets events through) change no later sheet.
TEST(GenerateSheets, ReadsTheSettingsOnceForTheWholeClick) {
  TempFolder start;
  SettingsChanger platform;
  PickedFolder folder(FileName::fromNative(start.path().string()));
  GenerationState state;
  state.bank = TextFile::fromText(bankText(4));
  RandomSource random([&platform] { return platform.tickCount(); });
  platform.texts[Control::生成数编辑框] = "2";
  platform.texts[Control::抽提数编辑框] = "4";

  generateSheets(platform, folder, state, random);

  bool numbered = false;
  const std::string second = readBytes(start.path() / sheetLeaf(2));
  EXPECT_EQ(questionsOf(readBytes(start.path() / sheetLeaf(1)), &numbered).size(), 4u);
  EXPECT_EQ(questionsOf(second, &numbered).size(), 4u);
  EXPECT_TRUE(second.starts_with("1:q")) << second;
  EXPECT_NE(second.find("()\r\nA:"), std::string::npos) << second;
  for (Control box : {Control::题库分隔符, Control::题标编辑框, Control::抽提数编辑框,
                      Control::左包裹答案符号, Control::右包裹答案符号}) {
    EXPECT_EQ(platform.reads[box], 1) << "a box read more than once";
  }
}

TEST(GenerateSheets, AnUnwritableSheetEndsTheRunWithOneMessage) {
  Generation run;
  run.state.bank = TextFile::fromText(bankText(3));
  run.platform.texts[Control::生成数编辑框] = "3";
  run.platform.texts[Control::抽提数编辑框] = "3";
  // An old sheet of no pupil's work that may not be written.
  writeBytes(run.sheetPath(2), "old");
  ::chmod(run.sheetPath(2).c_str(), 0444);

  run.generate();

  ASSERT_EQ(run.platform.messages.size(), 1u);
  EXPECT_EQ(run.platform.messages[0].title, gbk("习题文件写入失败"));
  EXPECT_EQ(run.platform.openedDocuments, run.sheetNames(1));
  EXPECT_FALSE(std::filesystem::exists(run.sheetPath(3)));
  EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("生成完毕1"));
}

// A line with too few answers is reported on every sheet it is drawn for, and the sheet
// is still written without it.
TEST(GenerateSheets, RejectedLinesAreReportedForEachSheet) {
  Generation run;
  run.state.bank = TextFile::fromText("q1//a//b//c//d\r\nshort//a\r\n");
  run.platform.texts[Control::生成数编辑框] = "2";
  run.platform.texts[Control::抽提数编辑框] = "2";

  run.generate();

  EXPECT_EQ(run.platform.clipboardCalls, (std::vector<Text>{"short//a", "short//a"}));
  ASSERT_EQ(run.platform.messages.size(), 2u);
  EXPECT_EQ(run.platform.messages[1].message, gbk("题目已复制:short//a"));
  EXPECT_EQ(run.platform.openedDocuments, run.sheetNames(2));
  for (int n = 1; n <= 2; ++n) {
    bool numbered = false;
    EXPECT_EQ(questionsOf(readBytes(run.sheetPath(n)), &numbered),
              std::vector<std::string>{"q1()"});
  }
}

// Sheets go into the folder of the last confirmed pick, never into the folder the
// program started in nor into the process's working directory.
TEST(GenerateSheets, SheetsGoIntoThePickedFolder) {
  Generation run;
  TempFolder banks;
  writeBytes(banks.path() / "bank.txt", bankText(2));
  const bool inWorkingFolder = std::filesystem::exists(sheetLeaf(1));
  run.platform.dialogAnswers.push_back({true, (banks.path() / "bank.txt").string(), {}});
  run.platform.texts[Control::生成数编辑框] = "1";

  run.generate();  // the bank is empty: this click imports
  EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("可生成习题"));
  run.generate();

  const FileName expected = FileName::fromNative((banks.path() / sheetLeaf(1)).string());
  EXPECT_EQ(run.platform.openedDocuments, std::vector<FileName>{expected});
  EXPECT_EQ(readBytes(expected.native()).substr(0, 2), "1:");
  EXPECT_FALSE(std::filesystem::exists(run.sheetPath(1)));
  EXPECT_EQ(std::filesystem::exists(sheetLeaf(1)), inWorkingFolder);

  // A cancelled import (the built-in bank) leaves the folder where the last pick put it.
  importQuestionBank(run.platform, run.folder, run.state);
  run.generate();
  EXPECT_EQ(run.platform.openedDocuments, (std::vector<FileName>{expected, expected}));
  EXPECT_FALSE(std::filesystem::exists(run.sheetPath(1)));
}

// The teacher's second click into a folder where a pupil has answered sheet 1: one
// question for the run; 否 keeps every file as it was, 是 makes the run as before.
TEST(GenerateSheets, ASecondClickAsksBeforeReplacingAnAnsweredSheet) {
  Generation run;
  run.state.bank = TextFile::fromText(bankText(3));
  run.platform.texts[Control::生成数编辑框] = "2";
  run.platform.texts[Control::抽提数编辑框] = "3";
  run.generate();
  ASSERT_TRUE(run.platform.messages.empty());
  std::string answered = readBytes(run.sheetPath(1));
  answered.replace(answered.find("()"), 2, "(C)");
  writeBytes(run.sheetPath(1), answered);
  const std::string second = readBytes(run.sheetPath(2));

  run.platform.messageAnswers = {MessageAnswer::No};
  run.generate();
  ASSERT_EQ(run.platform.messages.size(), 1u);
  EXPECT_EQ(run.platform.messages[0].title, gbk("生成习题"));
  EXPECT_EQ(run.platform.messages[0].message.rfind(gbk("这些习题已有学生的答案"), 0), 0u);
  EXPECT_EQ(readBytes(run.sheetPath(1)), answered);
  EXPECT_EQ(readBytes(run.sheetPath(2)), second);
  EXPECT_EQ(run.platform.openedDocuments.size(), 2u);  // only the first click's
  EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("未生成:习题已有学生的答案"));

  run.platform.messageAnswers = {MessageAnswer::Yes};
  run.generate();
  EXPECT_EQ(run.platform.messages.size(), 2u);
  EXPECT_EQ(readBytes(run.sheetPath(1)).find("(C)"), std::string::npos);
  EXPECT_EQ(run.platform.openedDocuments.size(), 4u);
  EXPECT_EQ(run.platform.texts[Control::提示编辑框], gbk("生成完毕2"));
}

}  // namespace
}  // namespace drill
