// Summary options such as "以上都对": which answers count as one (the rule, and the sheet
// engine's quick test held to it), and that a sheet keeps them after the options they sum
// up, while every other line is shuffled by one draw over all its answers.
#include "generate/summary_option.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

#include "generate/internal/sheet_engine.h"
#include "generate/sheet_format.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

using ::drill::testing::gbk;

TEST(IsSummaryOption, RecognisesTheSummaryWordings) {
  struct Case {
    const char* answer;  // UTF-8
    bool summary;
  };
  const Case cases[] = {
      {"以上都对", true},
      {"以上", true},
      {"以上答案都不对", true},
      {"上述说法都正确", true},
      {"都对", true},
      {"都不对", true},
      {"都是", true},
      {"都不是", true},
      {"全对", true},
      {"全错", true},
      {"全部正确", true},
      {"全部错误", true},
      {"其他选项均可", true},
      {"其它选项都对", true},
      {"其余选项均不正确", true},
      {"其他都对", true},
      {"其它都不对", true},
      {"其余都可以", true},
      {"其他均正确", true},
      {"都错", true},
      {"都正确", true},
      {"都不正确", true},
      {"均正确", true},
      {"均不正确", true},
      {"全都对", true},
      {"全都错", true},
      // Blanks around it, ASCII or full width, and full-width forms fold away.
      {" 以上都对", true},
      {"\t全对 ", true},
      {"　都不对　", true},
      {"\t　 全部正确", true},
      {"以上都对！", true},
      // Whole wordings must be whole; prefixes must be at the start.
      {"都对了", false},
      {"不都对", false},
      {"全部正确吗", false},
      {"以下都对", false},
      {"对以上都不同意", false},
      {"其他", false},
      {"其他动物", false},
      {"其实都对", false},
      {"都错了", false},
      {"不是其他都对", false},
      {"以 上都对", false},
      // The first character of a wording is not enough.
      {"上海", false},
      {"全国！", false},
      {"都 对", false},
      {"", false},
      {"A", false},
      {"北京", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    EXPECT_EQ(isSummaryOption(gbk(c.answer)), c.summary);
    EXPECT_EQ(isSummaryOptionFast(gbk(c.answer)), c.summary);
  }
}

// The sheet engine's quick test gives the rule's answer for every first byte, followed by
// nothing, by a blank, by each rule's text and by the rest of a character, and for each
// rule's text behind every kind of blank.
TEST(IsSummaryOptionFast, AgreesWithTheRule) {
  std::vector<Text> tails = {"",     " ",       "\t",      Text(kFullWidthBlank), "A",
                             "\xa1", gbk("！"), gbk("海"), gbk("以上都对")};
  for (const SummaryRule& rule : summaryRules()) {
    tails.emplace_back(rule.text);
    tails.push_back(concatText(rule.text, gbk("答案")));
    tails.push_back(concatText(rule.text, kFullWidthBlank));
    tails.push_back(Text(rule.text).substr(0, 1));
  }
  std::vector<Text> answers;
  for (int byte = 0; byte < 256; ++byte) {
    for (const Text& tail : tails) answers.push_back(Text(1, static_cast<char>(byte)) + tail);
  }
  for (const Text& tail : tails) {
    for (const Text& blanks :
         {Text(" \t "), concatText(kFullWidthBlank, " ", kFullWidthBlank), Text("\xa1 ")}) {
      answers.push_back(blanks + tail);
    }
  }
  for (const Text& answer : answers) {
    SCOPED_TRACE(::testing::PrintToString(answer));
    EXPECT_EQ(isSummaryOptionFast(answer), isSummaryOption(answer));
  }
}

// Every rule of the table, by what it says of itself: a Prefix rule takes any text that
// starts with it, a Whole rule only itself; neither takes its text behind another word.
TEST(IsSummaryOption, EveryRuleOfTheTableHolds) {
  ASSERT_FALSE(summaryRules().empty());
  const Text other = gbk("答案");
  for (const SummaryRule& rule : summaryRules()) {
    const Text text(rule.text);
    SCOPED_TRACE(text);
    // The engine tells answers apart by their first character after the blanks: no fold
    // may make or change it (rows A1 and A3 fold, ASCII folds).
    ASSERT_GE(text.size(), 2u);
    EXPECT_TRUE(static_cast<unsigned char>(text[0]) >= 0x80 && !isWidthFoldLead(text[0]));
    EXPECT_TRUE(isSummaryOption(text));
    EXPECT_TRUE(isSummaryOption(concatText(" ", text, kFullWidthBlank)));
    EXPECT_EQ(isSummaryOption(concatText(text, other)), rule.match == SummaryRule::Match::Prefix);
    EXPECT_FALSE(isSummaryOption(concatText(other, text)));
  }
}

// The option line of one one-question sheet per tick from 0 to `ticks`, with default
// settings.
std::vector<std::string> optionLinesOver(std::string_view line, uint32_t ticks) {
  std::vector<std::string> lines;
  const std::string_view drawn[] = {line};
  for (uint32_t t = 0; t < ticks; ++t) {
    RandomSource random([t] { return t * 7919u; });
    const Text sheet = formatSheet(drawn, Settings(), random).text;
    const size_t first = sheet.find("\r\n") + 2;
    lines.push_back(sheet.substr(first, sheet.find("\r\n", first) - first));
  }
  return lines;
}

TEST(SummaryOptionOnSheets, StaysLastOnEverySheet) {
  struct Case {
    const char* what;
    const char* line;  // UTF-8
    const char* last;  // what the option line ends with
  };
  const Case cases[] = {
      {"a wrong summary", "题//甲//乙//丙//以上都对", "D:以上都对  "},
      {"the correct answer is the summary", "题//以上都对//甲//乙//丙", "D:以上都对  "},
      {"a blank before it", "题//甲// 全部正确//乙//丙", "D: 全部正确  "},
      // Two summaries keep their bank order behind the rest.
      {"two summaries", "题//都不对//甲//以上都对//乙", "C:都不对  D:以上都对  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::vector<std::string> lines = optionLinesOver(gbk(c.line), 300);
    std::vector<std::string> distinct = lines;
    std::sort(distinct.begin(), distinct.end());
    distinct.erase(std::unique(distinct.begin(), distinct.end()), distinct.end());
    // The other answers are still shuffled: several orders come out.
    EXPECT_GT(distinct.size(), 1u);
    for (const std::string& optionLine : lines) {
      ASSERT_TRUE(optionLine.ends_with(gbk(c.last))) << optionLine;
      // Every answer stands on the line once.
      const TextList fields = splitText(gbk(c.line), "//");
      for (int32_t f = 2; f <= 5; ++f) {
        EXPECT_NE(findText(optionLine, concatText(":", listItem(fields, f), "  ")), -1);
      }
    }
  }
}

// The other answers take the same random steps as a line of as many answers would: the
// summary is left out of the draw, not drawn and moved.
TEST(SummaryOptionOnSheets, TheOtherAnswersAreDrawnAlone) {
  const Text line = gbk("题//甲//乙//以上都对//丙");
  const std::string_view drawn[] = {line};
  for (uint32_t t = 0; t < 50; ++t) {
    SCOPED_TRACE(t);
    RandomSource random([t] { return t; });
    const Text sheet = formatSheet(drawn, Settings(), random).text;

    RandomSource twin([t] { return t; });
    const IntList order = drawOrder(twin, IntList({2, 3, 5}), true);
    const Text names[] = {"", "", gbk("甲"), gbk("乙"), "", gbk("丙")};
    Text expected = gbk("1:题()\r\n");
    for (int32_t j = 1; j <= 3; ++j) {
      expected += concatText(std::string(1, static_cast<char>('A' + j - 1)), ":",
                             names[listItem(order, j)], "  ");
    }
    expected += concatText("D:", gbk("以上都对"), "  \r\n");
    EXPECT_EQ(sheet, expected);
    EXPECT_EQ(random.seedCounter(), twin.seedCounter());
  }
}

// A line without a summary is shuffled by one repeated-draw order over all its answers,
// byte for byte and step for step.
TEST(SummaryOptionOnSheets, ALineWithoutOneIsOneDrawOverAllItsAnswers) {
  const std::string lines[] = {"q//a//b//c//d", gbk("题//以下//不对//答案//上面"),
                               gbk("题//都对吗//全部//以下都对//都")};
  for (const std::string& line : lines) {
    SCOPED_TRACE(line);
    const std::string_view drawn[] = {line};
    const TextList fields = splitText(line, "//");
    for (uint32_t t = 0; t < 50; ++t) {
      RandomSource random([t] { return t * 31u; });
      const Text sheet = formatSheet(drawn, Settings(), random).text;
      RandomSource twin([t] { return t * 31u; });
      const IntList order = drawOrder(twin, IntList({2, 3, 4, 5}), true);
      Text expected = concatText("1:", listItem(fields, 1), "()\r\n");
      for (int32_t j = 1; j <= 4; ++j) {
        expected += concatText(std::string(1, static_cast<char>('A' + j - 1)), ":",
                               listItem(fields, listItem(order, j)), "  ");
      }
      expected += "\r\n";
      ASSERT_EQ(sheet, expected) << "tick " << t;
      EXPECT_EQ(random.seedCounter(), twin.seedCounter());
      EXPECT_EQ(random.state(), twin.state());
    }
  }
}

}  // namespace
}  // namespace drill
