// The settings value: the window's default texts in one place, and one read per box.
#include "core/settings.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "core/window_layout.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

using testing::FakePlatform;
using testing::gbk;

constexpr Control kEveryControl[] = {
    Control::提示编辑框,     Control::生成数编辑框, Control::题库分隔符,
    Control::题标编辑框,     Control::抽提数编辑框, Control::左包裹答案符号,
    Control::右包裹答案符号, Control::样本编辑框,   Control::填写格式编辑框,
};

// The window is laid out from the control table and the handlers' fakes start from
// defaultControlText: the two must name the same text for every box.
TEST(Settings, DefaultTextsAreTheControlTablesTexts) {
  std::set<Control> seen;
  for (const WindowControl& entry : windowControls()) {
    if (!entry.control) continue;
    SCOPED_TRACE(std::string(entry.formName));
    EXPECT_EQ(entry.text, defaultControlText(*entry.control));
    EXPECT_TRUE(seen.insert(*entry.control).second) << "two controls for one box";
  }
  EXPECT_EQ(seen, std::set<Control>(std::begin(kEveryControl), std::end(kEveryControl)));
}

TEST(Settings, DefaultsAreTheWindowsDefaults) {
  const Settings defaults;
  EXPECT_EQ(defaults.separator, "//");
  EXPECT_EQ(defaults.labels.items(), (std::vector<Text>{"A:", "B:", "C:", "D:"}));
  EXPECT_EQ(defaults.leftWrap, "(");
  EXPECT_EQ(defaults.rightWrap, ")");
  EXPECT_EQ(defaults.sheetCount, 1);
  EXPECT_EQ(defaults.questionsPerSheet, 30);
  EXPECT_EQ(defaults.letters.items(), (std::vector<Text>{"A", "B", "C", "D"}));

  // What a window that has just opened gives is the same value.
  FakePlatform platform;
  const Settings read = readSettings(platform);
  EXPECT_EQ(read.separator, defaults.separator);
  EXPECT_EQ(read.labels, defaults.labels);
  EXPECT_EQ(read.leftWrap, defaults.leftWrap);
  EXPECT_EQ(read.rightWrap, defaults.rightWrap);
  EXPECT_EQ(read.sheetCount, defaults.sheetCount);
  EXPECT_EQ(read.questionsPerSheet, defaults.questionsPerSheet);
  EXPECT_EQ(read.letters, defaults.letters);
}

TEST(Settings, ReadSettingsReadsEachBoxOnceAndSplitsTheLists) {
  struct Case {
    const char* what;
    Text labels, letters, sheets, questions;
    std::vector<Text> splitLabels, splitLetters;
    int32_t sheetCount, questionsPerSheet;
  };
  const Case cases[] = {
      {"two labels", "X:,Y:", "1,2", "3", "12", {"X:", "Y:"}, {"1", "2"}, 3, 12},
      {"empty boxes", "", "", "", "", {}, {}, 0, 0},
      {"empty pieces", "A:,,C:", ",B", " 2", gbk("７"), {"A:", "", "C:"}, {"", "B"}, 2, 7},
      {"a final comma adds nothing", "A:,", "A,", "-1", "x", {"A:"}, {"A"}, -1, 0},
      // The comma is cut only between characters.
      {"Chinese labels",
       gbk("甲:,乙:"),
       gbk("甲,乙"),
       gbk("２"),
       "5",
       {gbk("甲:"), gbk("乙:")},
       {gbk("甲"), gbk("乙")},
       2,
       5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform platform;
    platform.texts[Control::题标编辑框] = c.labels;
    platform.texts[Control::填写格式编辑框] = c.letters;
    platform.texts[Control::生成数编辑框] = c.sheets;
    platform.texts[Control::抽提数编辑框] = c.questions;
    platform.texts[Control::题库分隔符] = "#";
    platform.texts[Control::左包裹答案符号] = "[";
    platform.texts[Control::右包裹答案符号] = "]";

    const Settings settings = readSettings(platform);

    EXPECT_EQ(settings.labels.items(), c.splitLabels);
    EXPECT_EQ(settings.letters.items(), c.splitLetters);
    EXPECT_EQ(settings.sheetCount, c.sheetCount);
    EXPECT_EQ(settings.questionsPerSheet, c.questionsPerSheet);
    EXPECT_EQ(settings.separator, "#");
    EXPECT_EQ(settings.leftWrap, "[");
    EXPECT_EQ(settings.rightWrap, "]");
    const std::map<Control, int> once = {
        {Control::生成数编辑框, 1},   {Control::题库分隔符, 1},     {Control::题标编辑框, 1},
        {Control::抽提数编辑框, 1},   {Control::左包裹答案符号, 1}, {Control::右包裹答案符号, 1},
        {Control::填写格式编辑框, 1},
    };
    EXPECT_EQ(platform.reads, once);
    EXPECT_TRUE(platform.setTextCalls.empty());
    EXPECT_TRUE(platform.appendCalls.empty());
  }
}

}  // namespace
}  // namespace drill
