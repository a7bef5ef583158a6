// Sheets made by the generation code from a bank, answered here, marked against the bank.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "check/marking_handler.h"
#include "core/file_name.h"
#include "core/list.h"
#include "core/text.h"
#include "generate/random_source.h"
#include "generate/sheet_writer.h"
#include "support/fake_platform.h"
#include "support/temp_files.h"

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

const std::vector<std::string> kBank = {
    "3+4=//7//6//8//9",
    "5-2=//3",  // too few answers: left out, its number unused
    "中国人民政治协商会是().//爱国统一战线组织//政权组织形式//权利机关//民间社团组织",
    "酸碱度用什么表示//pH值//温度//体积//质量",
    "鸦片战争开始于//１８４０年//1842年//1860年//1900年",
    "f(x)=x+1,则f(1)=//2//1//3//0",
    "长江流入//东海//黄海//渤海//南海",
    "一年有几个季节//4//3//5//6",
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
    testing::ScratchFolder folder;
    FakePlatform platform;
    RandomSource random([&platform] { return platform.tickCount(); });

    std::vector<Text> bank;
    Text bankFile;
    for (const std::string& line : kBank) {
      bank.push_back(gbk(line));
      bankFile += bank.back() + "\r\n";
    }
    testing::writeBytes(folder.file("bank.txt"), bankFile);

    IntList positions;
    for (int32_t i = 1; i <= static_cast<int32_t>(bank.size()); ++i) listAppend(positions, i);
    const IntList order = drawOrder(random, positions, false);
    std::vector<std::string_view> drawn;
    for (const int32_t position : order.items()) drawn.push_back(bank[size_t(position) - 1]);
    ASSERT_TRUE(writeSheet(platform, random, drawn, 1));
    const std::string sheetPath = FileName::fromText(gbk("打乱的习题[1].txt")).native();

    // The pupil's part: a letter into each bracket, and the header the marking must write.
    const std::vector<std::string> sheetLines = crlfLines(testing::readBytes(sheetPath));
    ASSERT_EQ(sheetLines.size(), 2 * (bank.size() - 1));
    std::string answered, yours, correct;
    for (size_t at = 0; at + 1 < sheetLines.size(); at += 2) {
      const std::string& questionLine = sheetLines[at];
      const int number = std::stoi(questionLine.substr(0, questionLine.find(':')));
      const std::string_view bankLine = drawn[size_t(number) - 1];
      const size_t answerStart = bankLine.find("//") + 2;
      const std::string_view rightAnswer =
          bankLine.substr(answerStart, bankLine.find("//", answerStart) - answerStart);

      std::vector<std::string> options;  // "A:answer  B:answer  ..." in label order
      for (size_t start = 0; start < sheetLines[at + 1].size();) {
        const size_t end = sheetLines[at + 1].find("  ", start);
        options.push_back(sheetLines[at + 1].substr(start + 2, end - start - 2));
        start = end + 2;
      }
      ASSERT_EQ(options.size(), 4u);
      int right = 0;
      while (options[right] != rightAnswer) ++right;
      const char rightLetter = char('A' + right);
      const char wrongLetter = char('A' + (right + 1) % 4);
      // Right answers are sometimes written in lower case, which counts the same.
      char written = c.answerWrong(number) ? wrongLetter : rightLetter;
      if (number % 3 == 0) written = char(written - 'A' + 'a');

      ASSERT_EQ(questionLine.substr(questionLine.size() - 2), "()");
      answered += questionLine.substr(0, questionLine.size() - 1) + written + ")\r\n";
      answered += sheetLines[at + 1] + "\r\n";
      if (c.answerWrong(number)) {
        yours += std::to_string(number) + ":" + wrongLetter + ",";
        correct += std::to_string(number) + ":" + rightLetter + ",";
      }
    }
    testing::writeBytes(sheetPath, answered);

    platform.dialogAnswers.push_back({true, folder.file("bank.txt")});
    platform.dialogAnswers.push_back({true, std::filesystem::absolute(sheetPath).string()});
    Session session;
    markSheet(platform, session);

    const Text header = yours.empty() ? gbk("已批阅,你的答案全部正确！\r\n")
                                      : gbk("已批阅,你的答案:") + yours + "\r\n" +
                                            gbk("已批阅,正确答案:") + correct + "\r\n";
    EXPECT_EQ(testing::readBytes(sheetPath), header + answered);
  }
}

}  // namespace
}  // namespace drill
