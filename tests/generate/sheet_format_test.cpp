// formatSheet: the sheet format byte for byte, the lines it leaves out, and the random
// steps it takes, without any window or file; the engine held to rule::formatSheet.
#include "generate/sheet_format.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "generate/internal/sheet_engine.h"
#include "generate/sheet_rule.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

using ::drill::testing::gbk;

struct Formatted {
  Text text;
  std::vector<std::string> rejected;
};

Formatted format(const std::vector<std::string>& lines, const Settings& settings,
                 RandomSource& random) {
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  const FormattedSheet sheet = formatSheet(views, settings, random);
  // The rejected lines are the drawn lines themselves, not copies that could dangle.
  for (std::string_view line : sheet.rejectedLines) {
    bool inInput = false;
    for (std::string_view view : views) inInput = inInput || line.data() == view.data();
    EXPECT_TRUE(inInput) << "a rejected line is not one of the drawn lines";
  }
  return {sheet.text,
          std::vector<std::string>(sheet.rejectedLines.begin(), sheet.rejectedLines.end())};
}

Settings settingsOf(std::string_view labels, std::string_view separator, std::string_view left,
                    std::string_view right) {
  Settings settings;
  settings.labels = splitText(labels, ",");
  settings.separator = Text(separator);
  settings.leftWrap = Text(left);
  settings.rightWrap = Text(right);
  return settings;
}

// With the tick held at 1000 and a fresh counter, the first four-answer order drawn is
// fields 3, 5, 2, 4 and the second 2, 5, 3, 4; the first two-answer order is 3, 2.
// These are the bytes the sheet writer writes for these lines.
TEST(FormatSheet, TheSheetFormatByteForByte) {
  struct Case {
    const char* what;
    std::string labels, separator, left, right;
    std::vector<std::string> lines;
    std::string sheet;
    std::vector<std::string> rejected;
  };
  const std::string kOptions = "A:b  B:d  C:a  D:c  \r\n";
  const Case cases[] = {
      {"the example, second line too short",
       "A:,B:,C:,D:",
       "//",
       "(",
       ")",
       {"3+4=//7//6//8//9", "5-2=//3", "2*3=//6//5//8//9"},
       "1:3+4=()\r\nA:6  B:9  C:7  D:8  \r\n3:2*3=()\r\nA:6  B:9  C:5  D:8  \r\n",
       {"5-2=//3"}},
      {"a fifth answer is left out",
       "A:,B:,C:,D:",
       "//",
       "(",
       ")",
       {"q//a//b//c//d//e"},
       "1:q()\r\n" + kOptions,
       {}},
      {"a trailing separator adds no answer",
       "A:,B:,C:,D:",
       "//",
       "(",
       ")",
       {"q//a//b//c//d//"},
       "1:q()\r\n" + kOptions,
       {}},
      {"three answers under four labels",
       "A:,B:,C:,D:",
       "//",
       "(",
       ")",
       {"q//a//b//c"},
       "",
       {"q//a//b//c"}},
      {"a blank line keeps its number",
       "A:,B:,C:,D:",
       "//",
       "(",
       ")",
       {"", "q//a//b//c//d"},
       "2:q()\r\n" + kOptions,
       {""}},
      {"two labels", "A:,B:", "//", "(", ")", {"q//a//b//c"}, "1:q()\r\nA:b  B:a  \r\n", {}},
      {"no labels", "", "//", "(", ")", {"q//a", "", "r"}, "1:q()\r\n\r\n3:r()\r\n\r\n", {""}},
      {"no separator", "A:,B:,C:,D:", "", "(", ")", {"q//a//b//c//d"}, "", {"q//a//b//c//d"}},
      {"no wraps", "A:,B:,C:,D:", "//", "", "", {"q//a//b//c//d"}, "1:q\r\n" + kOptions, {}},
      {"other wraps",
       "A:,B:,C:,D:",
       "//",
       "[[",
       "]",
       {"q//a//b//c//d"},
       "1:q[[]\r\n" + kOptions,
       {}},
      {"nothing drawn", "A:,B:,C:,D:", "//", "(", ")", {}, "", {}},
      // The trail byte of 旻 is "F" (95 46): it must not split the question.
      {"a trail byte equal to the separator",
       "A:,B:,C:,D:",
       "F",
       "(",
       ")",
       {gbk("旻是什么天?F秋天F春天F夏天F冬天")},
       gbk("1:旻是什么天?()\r\nA:春天  B:冬天  C:秋天  D:夏天  \r\n"),
       {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    uint32_t tick = 1000;
    RandomSource random([&tick] { return tick; });
    const Settings settings = settingsOf(c.labels, c.separator, c.left, c.right);
    const Formatted sheet = format(c.lines, settings, random);
    EXPECT_EQ(sheet.text, c.sheet);
    EXPECT_EQ(sheet.rejected, c.rejected);
    // The rule says the same.
    RandomSource plain([] { return 1000u; });
    const std::vector<std::string_view> views(c.lines.begin(), c.lines.end());
    EXPECT_EQ(rule::formatSheet(views, settings, plain).text, c.sheet);
  }
}

// Each question takes exactly one repeated-draw order over its answers, in drawn order;
// a rejected line takes none. A twin source that draws those orders itself must end in
// the same state.
TEST(FormatSheet, TakesOneAnswerOrderPerQuestion) {
  const std::vector<std::string> lines = {"q1//a//b//c//d", "short//a", "q3//a//b//c//d//e",
                                          "q4//w//x//y//z"};
  uint32_t tick = 5;
  RandomSource random([&tick] { return tick++; });
  const Formatted sheet = format(lines, Settings(), random);

  uint32_t twinTick = 5;
  RandomSource twin([&twinTick] { return twinTick++; });
  const IntList fields({2, 3, 4, 5});
  std::string expected;
  for (int line : {0, 2, 3}) {
    const TextList pieces = splitText(lines[static_cast<size_t>(line)], "//");
    const IntList order = drawOrder(twin, fields, true);
    expected += std::to_string(line + 1) + ":" + listItem(pieces, 1) + "()\r\n";
    for (int32_t j = 1; j <= 4; ++j) {
      expected += std::string(1, static_cast<char>('A' + j - 1)) + ":" +
                  listItem(pieces, listItem(order, j)) + "  ";
    }
    expected += "\r\n";
  }
  EXPECT_EQ(sheet.text, expected);
  EXPECT_EQ(random.seedCounter(), twin.seedCounter());
  EXPECT_EQ(random.state(), twin.state());
  EXPECT_EQ(sheet.rejected, std::vector<std::string>{"short//a"});
}

// The numbers continue from `firstNumber`, for a sheet formatted in parts.
TEST(FormatSheet, NumbersFromTheFirstNumber) {
  const std::vector<std::string> lines = {"q//a//b//c//d", "short", "r//a//b//c//d"};
  uint32_t tick = 1000;
  RandomSource random([&tick] { return tick; });
  const std::vector<std::string_view> views(lines.begin(), lines.end());
  const Text text = formatSheet(views, Settings(), random, 4097).text;
  EXPECT_TRUE(text.starts_with("4097:q()\r\n")) << text;
  EXPECT_NE(text.find("\r\n4099:r()\r\n"), std::string::npos) << text;
  EXPECT_EQ(text.find("4098:"), std::string::npos);
}

// The engine gives the rule's text and rejected lines and takes its random steps, for
// lines of every shape under settings of every kind: few, no and many labels (a line of
// 70 answers draws from a pool too large to shuffle in place), other separators and wraps.
TEST(FormatSheet, IsTheRuleSheet) {
  std::vector<std::string> lines = {"3+4=//7//6//8//9",
                                    "5-2=//3",
                                    "",
                                    "q//a//b//c//d//e//f",
                                    gbk("题//甲//以上都对//乙//丙"),
                                    gbk("题// 全部正确//都不对//乙//丙"),
                                    gbk("题//都对//全错//以上//上述"),
                                    "q//a//b//c//",
                                    gbk("旻F1F2F3F4F5"),
                                    "q////////",
                                    "#a#b#c#d"};
  std::string many = "q";
  for (int k = 0; k < 70; ++k) many += "//" + std::to_string(k) + (k % 9 == 0 ? gbk("以上") : "");
  lines.push_back(many);
  TextList manyLabels;
  for (int k = 0; k < 70; ++k) listAppend(manyLabels, "L" + std::to_string(k) + ":");

  std::vector<Settings> settings = {Settings(),
                                    settingsOf("A:,B:", "//", "(", ")"),
                                    settingsOf("", "//", "", ""),
                                    settingsOf("A:,B:,C:", "F", "[[", "]"),
                                    settingsOf("A:,B:,C:,D:", "", "(", ")"),
                                    settingsOf("A:,B:", "#", "(", ")")};
  settings.push_back(Settings());
  settings.back().labels = manyLabels;

  const std::vector<std::string_view> views(lines.begin(), lines.end());
  for (size_t s = 0; s < settings.size(); ++s) {
    for (const uint32_t start : {0u, 1000u, 0xFFFFFF00u}) {
      for (const int32_t firstNumber : {1, 4097}) {
        SCOPED_TRACE(::testing::Message()
                     << "settings " << s << " tick " << start << " from " << firstNumber);
        uint32_t tick = start, twinTick = start;
        RandomSource random([&tick] { return tick++; });
        RandomSource twin([&twinTick] { return twinTick++; });
        const FormattedSheet sheet = formatSheet(views, settings[s], random, firstNumber);
        const FormattedSheet plain = rule::formatSheet(views, settings[s], twin, firstNumber);
        EXPECT_EQ(sheet.text, plain.text);
        EXPECT_EQ(sheet.rejectedLines, plain.rejectedLines);
        EXPECT_EQ(random.state(), twin.state());
        EXPECT_EQ(random.seedCounter(), twin.seedCounter());
      }
    }
  }
}

// hasTooFewAnswers names exactly the lines formatSheet leaves out.
TEST(HasTooFewAnswers, AgreesWithFormatSheet) {
  const std::vector<std::string> lines = {
      "", "q", "q//a//b//c", "q//a//b//c//d", "q//a//b//c//", "q////////", gbk("旻F1F2F3F4")};
  for (const char* labels : {"A:,B:,C:,D:", "A:,B:", ""}) {
    for (const char* separator : {"//", "F", ""}) {
      Settings settings = settingsOf(labels, separator, "(", ")");
      for (const std::string& line : lines) {
        SCOPED_TRACE(std::string(labels) + " '" + separator + "' " + line);
        uint32_t tick = 1;
        RandomSource random([&tick] { return tick; });
        const std::string_view drawn[] = {line};
        const bool rejected = !formatSheet(drawn, settings, random).rejectedLines.empty();
        EXPECT_EQ(hasTooFewAnswers(line, settings), rejected);
      }
    }
  }
}

}  // namespace
}  // namespace drill
