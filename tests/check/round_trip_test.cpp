// Sheets made by the generation click from a bank, answered here, marked against the
// bank by the marking click.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "check/marking_handler.h"
#include "core/file_name.h"
#include "core/picked_folder.h"
#include "core/text.h"
#include "core/text_file.h"
#include "generate/generation_handlers.h"
#include "generate/random_source.h"
#include "support/fake_platform.h"
#include "support/temp_files.h"
#include "support/text_lines.h"

namespace drill {
namespace {

using testing::FakePlatform;
using testing::gbk;

// Splits at CR LF, the sheet's own line end.
std::vector<std::string> crlfLines(const std::string& text) {
  std::vector<std::string> out;
  for (size_t start = 0; start < text.size();) {
    const size_t end = text.find("\r\n", start);
    out.push_back(text.substr(start, end - start));
    start = end + 2;
  }
  return out;
}

// One question block of a generated sheet, and the pupil's answer to it.
struct Block {
  int number = 0;
  std::string question;              // as on the sheet, without number and brackets
  std::vector<std::string> options;  // under A: .. D:, in label order
};

std::vector<Block> readBlocks(const std::vector<std::string>& sheetLines) {
  std::vector<Block> blocks;
  for (size_t at = 0; at + 1 < sheetLines.size(); at += 2) {
    const std::string& questionLine = sheetLines[at];
    Block block;
    const size_t colon = questionLine.find(':');
    block.number = std::stoi(questionLine.substr(0, colon));
    EXPECT_EQ(questionLine.substr(questionLine.size() - 2), "()");
    block.question = questionLine.substr(colon + 1, questionLine.size() - colon - 3);
    const std::string& optionLine = sheetLines[at + 1];
    for (size_t start = 0; start < optionLine.size();) {
      const size_t end = optionLine.find("  ", start);
      block.options.push_back(optionLine.substr(start + 2, end - start - 2));
      start = end + 2;
    }
    EXPECT_EQ(block.options.size(), 4u);
    blocks.push_back(block);
  }
  return blocks;
}

// A folder with a bank file, and the window's state between clicks.
struct Classroom {
  testing::TempFolder folder;
  FakePlatform platform;
  PickedFolder picked{FileName::fromNative(folder.path().string())};
  GenerationState state;
  RandomSource random{[this] { return platform.tickCount(); }};
  std::map<std::string, std::string> rightAnswer;  // by question, from the bank

  explicit Classroom(const std::vector<std::string>& utf8Bank) {
    std::vector<Text> bank;
    for (const std::string& line : utf8Bank) {
      bank.push_back(gbk(line));
      const std::string_view text = bank.back();
      const size_t answerStart = text.find("//") + 2;
      rightAnswer[std::string(text.substr(0, answerStart - 2))] =
          text.substr(answerStart, text.find("//", answerStart) - answerStart);
    }
    testing::writeBytes(bankPath(), testing::joinLines(bank));
  }
  std::string bankPath() const { return folder.file("bank.txt"); }
  std::string sheetPath(int n) const {
    return folder.file(
        FileName::fromText(gbk("打乱的习题[" + std::to_string(n) + "].txt")).native());
  }

  // 导入题目 with the bank, then 生成习题.
  void generate(int sheets, int questions) {
    platform.dialogAnswers.push_back({true, bankPath(), {}});
    importQuestionBank(platform, picked, state);
    platform.texts[Control::生成数编辑框] = std::to_string(sheets);
    platform.texts[Control::抽提数编辑框] = std::to_string(questions);
    generateSheets(platform, picked, state, random);
  }

  // 核对答案 with the bank as the key.
  void mark(int sheet) {
    platform.dialogAnswers.push_back({true, bankPath(), {}});
    platform.dialogAnswers.push_back({true, sheetPath(sheet), {}});
    markSheet(platform, picked);
  }
};

const std::vector<std::string> kBank = {
    "3+4=//7//6//8//9",
    "5-2=//3",  // too few answers: left out, its number unused
    "中国人民政治协商会是().//爱国统一战线组织//政权组织形式//权利机关//民间社团组织",
    "酸碱度用什么表示//pH值//温度//体积//质量",
    "鸦片战争开始于//１８４０年//1842年//1860年//1900年",
    "f(x)=x+1,则f(1)=//2//1//3//0",
    "长江流入//东海//黄海//渤海//南海",
    "一年有几个季节//4//3//5//6",
    // The summary option stays last on the sheet, and it is the right answer here.
    "下列说法正确的是//以上都对//太阳从东方升起//水往低处流//冰是固体",
};

TEST(RoundTrip, GeneratedSheetAnsweredAndMarked) {
  struct Case {
    const char* name;
    std::function<bool(int)> answerWrong;  // by question number
  };
  const Case cases[] = {
      {"all right", [](int) { return false; }},
      {"every other one wrong", [](int number) { return number % 2 == 1; }},
      {"all wrong", [](int) { return true; }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Classroom room(kBank);
    room.generate(1, static_cast<int>(kBank.size()));
    const std::string sheetPath = room.sheetPath(1);

    // The pupil's part: a letter into each bracket, and the header the marking must write.
    const std::vector<std::string> sheetLines = crlfLines(testing::readBytes(sheetPath));
    ASSERT_EQ(sheetLines.size(), 2 * (kBank.size() - 1));
    std::string answered, yours, correct;
    int rightCount = 0, summaries = 0;
    const std::vector<Block> blocks = readBlocks(sheetLines);
    for (size_t i = 0; i < blocks.size(); ++i) {
      const Block& block = blocks[i];
      ASSERT_EQ(room.rightAnswer.count(block.question), 1u) << block.question;
      const std::string& rightText = room.rightAnswer[block.question];
      int right = 0;
      while (right < 4 && block.options[right] != rightText) ++right;
      ASSERT_LT(right, 4) << block.question;
      if (rightText == gbk("以上都对")) {
        EXPECT_EQ(right, 3);
        ++summaries;
      }
      const char rightLetter = char('A' + right);
      const char wrongLetter = char('A' + (right + 1) % 4);
      const bool wrong = c.answerWrong(block.number);
      // Right answers are sometimes written in lower case, which counts the same.
      char written = wrong ? wrongLetter : rightLetter;
      if (block.number % 3 == 0) written = char(written - 'A' + 'a');

      const std::string& questionLine = sheetLines[2 * i];
      answered += questionLine.substr(0, questionLine.size() - 1) + written + ")\r\n";
      answered += sheetLines[2 * i + 1] + "\r\n";
      if (wrong) {
        yours += std::to_string(block.number) + ":" + wrongLetter + ",";
        correct += std::to_string(block.number) + ":" + rightLetter + ",";
      } else {
        ++rightCount;
      }
    }
    EXPECT_EQ(summaries, 1);
    testing::writeBytes(sheetPath, answered);

    room.mark(1);

    const Text header =
        yours.empty() ? testing::allRightHeader() : testing::wrongHeader(yours, correct);
    EXPECT_EQ(testing::readBytes(sheetPath), header + answered);
    EXPECT_EQ(room.platform.texts[Control::提示编辑框],
              gbk("得分") + std::to_string(rightCount) + "/" + std::to_string(blocks.size()));
  }
}

// Two options that differ only in case: on every sheet, in whichever order they were
// shuffled, the pupil who picks the option that is the bank's answer is right.
TEST(RoundTrip, OptionsDifferingOnlyInCaseAreToldApart) {
  Classroom room({"购物时应该认准的标志是//“QS”//“sq”//“SQ”//“qs”"});
  constexpr int kSheets = 16;
  room.generate(kSheets, 1);
  bool exactFirst = false, exactLast = false;
  for (int n = 1; n <= kSheets; ++n) {
    SCOPED_TRACE(n);
    const std::vector<std::string> sheetLines = crlfLines(testing::readBytes(room.sheetPath(n)));
    ASSERT_EQ(sheetLines.size(), 2u);
    const Block block = readBlocks(sheetLines).front();
    int right = 0, lookAlike = 0;
    for (int i = 0; i < 4; ++i) {
      if (block.options[i] == gbk("“QS”")) right = i;
      if (block.options[i] == gbk("“qs”")) lookAlike = i;
    }
    (right < lookAlike ? exactFirst : exactLast) = true;
    const std::string answered = sheetLines[0].substr(0, sheetLines[0].size() - 1) +
                                 char('A' + right) + ")\r\n" + sheetLines[1] + "\r\n";
    testing::writeBytes(room.sheetPath(n), answered);

    room.mark(n);
    EXPECT_EQ(testing::readBytes(room.sheetPath(n)), testing::allRightHeader() + answered);
    EXPECT_EQ(room.platform.texts[Control::提示编辑框], gbk("得分1/1"));
  }
  // Both orders must have come up, or the test proves half of what it claims.
  EXPECT_TRUE(exactFirst);
  EXPECT_TRUE(exactLast);
}

}  // namespace
}  // namespace drill
