// 样本按钮 and 核对检查按钮: the texts they leave in 样本编辑框, byte for byte.
#include <gtest/gtest.h>

#include <string>

#include "generate/generation_handlers.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

using ::drill::testing::FakePlatform;
using ::drill::testing::gbk;

struct Settings {
  std::string labels = "A:,B:,C:,D:";
  std::string separator = "//";
  std::string left = "(";
  std::string right = ")";
  std::string letters = "A,B,C,D";

  void applyTo(FakePlatform& platform) const {
    platform.texts[Control::题标编辑框] = labels;
    platform.texts[Control::题库分隔符] = separator;
    platform.texts[Control::左包裹答案符号] = left;
    platform.texts[Control::右包裹答案符号] = right;
    platform.texts[Control::填写格式编辑框] = letters;
  }
};

// With the tick held at 1000 the first four-answer order is pieces 3, 5, 2, 4 and the
// first two-answer order 3, 2.
TEST(ShowFormatSample, ShowsTheSampleLineAndItsSplit) {
  struct Case {
    const char* what;
    Settings settings;
    const char* expected;  // UTF-8
  };
  const Case cases[] = {
      {"defaults",
       {},
       "可分割样式:题目//正确答案1//错误2//错误3//错误4//\r\n"
       "分割后结果:题目()\r\n"
       "A:错误2  B:错误4  C:正确答案1  D:错误3  "},
      {"two labels and another separator",
       {.labels = "A:,B:", .separator = "#"},
       "可分割样式:题目#正确答案1#错误2#\r\n分割后结果:题目()\r\nA:错误2  B:正确答案1  "},
      {"no labels", {.labels = ""}, "可分割样式:题目//\r\n分割后结果:题目()\r\n"},
      {"no wraps",
       {.labels = "A:,B:", .left = "", .right = ""},
       "可分割样式:题目//正确答案1//错误2//\r\n分割后结果:题目\r\nA:错误2  B:正确答案1  "},
      // One piece only, the whole line: every label stands with nothing after it.
      {"no separator",
       {.separator = ""},
       "可分割样式:题目正确答案1错误2错误3错误4\r\n"
       "分割后结果:题目正确答案1错误2错误3错误4()\r\nA:  B:  C:  D:  "},
      // The separator also occurs in the fixed words: the pieces are what the split gives.
      {"separator inside the words",
       {.separator = "题"},
       "可分割样式:题目题正确答案1题错误2题错误3题错误4题\r\n"
       "分割后结果:()\r\n"
       "A:正确答案1  B:错误3  C:目  D:错误2  "},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform platform;
    Settings settings = c.settings;
    settings.separator = gbk(settings.separator);
    settings.applyTo(platform);
    RandomSource random([&platform] { return platform.tickCount(); });

    showFormatSample(platform, random);

    EXPECT_EQ(platform.texts[Control::样本编辑框], gbk(c.expected));
  }
}

TEST(ShowFormatHelp, ShowsTheRecognisedForms) {
  struct Case {
    const char* what;
    Settings settings;
    const char* expected;  // UTF-8
  };
  const char* kClosing = "答题格式和题标是对应的,答题格式A对应答题选项A:,或1对应A:...";
  const Case cases[] = {
      {"defaults",
       {},
       "可识别格式:题目(A,B,C,D)\r\n可识别格式:A:答案1  B:答案2  C:答案3  D:答案4  \r\n"},
      {"digits as answer letters",
       {.letters = "1,2,3,4"},
       "可识别格式:题目(1,2,3,4)\r\n可识别格式:A:答案1  B:答案2  C:答案3  D:答案4  \r\n"},
      {"no labels", {.labels = ""}, "可识别格式:题目(A,B,C,D)\r\n可识别格式:\r\n"},
      {"no wraps",
       {.labels = "X:", .left = "", .right = ""},
       "可识别格式:题目A,B,C,D\r\n可识别格式:X:答案1  \r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FakePlatform platform;
    c.settings.applyTo(platform);

    showFormatHelp(platform);

    EXPECT_EQ(platform.texts[Control::样本编辑框], gbk(c.expected) + gbk(kClosing));
  }
}

}  // namespace
}  // namespace drill
