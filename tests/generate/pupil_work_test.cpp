// holdsPupilWork: which sheets a new run may replace without asking. A letter in an
// answer bracket or a review header is a pupil's work, in every encoding the program
// reads; blanks, option lines and a fresh sheet are not.
#include "generate/pupil_work.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <optional>
#include <string>

#include "core/encoding.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

using testing::gbk;

const std::string kFresh =
    gbk("1:3+4=()\r\nA:8  B:7  C:9  D:6  \r\n"
        "2:函数f(x)的图像是()\r\nA:直线  B:g(x)  C:曲线  D:点  \r\n");

// holdsPupilWorkInPieces on the bytes taken a line at a time.
std::optional<bool> lineByLine(std::string_view bytes, const Settings& settings) {
  return holdsPupilWorkInPieces(
      [bytes](const std::function<bool(std::string_view)>& take) {
        for (size_t start = 0; start < bytes.size();) {
          const size_t end = std::min(bytes.find('\n', start), bytes.size() - 1) + 1;
          if (!take(bytes.substr(start, end - start))) return;
          start = end;
        }
      },
      settings);
}

TEST(HoldsPupilWork, LettersInAnswerBracketsAndReviewHeaders) {
  struct Case {
    const char* what;
    std::string sheet;  // inner form, code page 936
    bool work;
  };
  const Case cases[] = {
      {"a fresh sheet (brackets in questions and options hold letters)", kFresh, false},
      {"an empty file", "", false},
      {"blanks only", gbk("1:3+4=(  )\r\nA:8  B:7  C:9  D:6  \r\n2:2+2=(　)\r\nA:4  B:3  \r\n"),
       false},
      {"a letter in one bracket", gbk("1:3+4=()\r\nA:8  B:7  \r\n2:2+2=(B)\r\nA:3  B:4  \r\n"),
       true},
      {"a lower-case letter", gbk("1:3+4=(b)\r\nA:8  B:7  \r\n"), true},
      {"a full-width letter", gbk("1:3+4=(Ｂ)\r\nA:8  B:7  \r\n"), true},
      {"a full-width lower-case letter in full-width brackets", gbk("1:3+4=（ｃ）\r\nA:8  \r\n"),
       true},
      {"blanks around the letter", gbk("1:3+4=( B )\r\nA:8  B:7  \r\n"), true},
      {"LF line ends", gbk("1:3+4=()\nA:8  B:7  \n2:2+2=(a)\nA:4  \n"), true},
      {"the letter in a question's own bracket, the answer bracket empty",
       gbk("1:函数f(x)的图像是()\r\nA:直线  \r\n"), false},
      {"a question line edited out of pairs", gbk("A:8  B:7  \r\n12:3+4=(D)\r\n"), true},
      {"a trail byte with a letter's value is no letter", gbk("1:题(旻)\r\nA:8  \r\n"), false},
      {"a review header, all right", gbk("已批阅,你的答案全部正确！\r\n") + kFresh, true},
      {"a review header, some wrong",
       gbk("已批阅,你的答案:2:C,\r\n已批阅,正确答案:2:B,\r\n") + kFresh, true},
      {"a header with a full-width comma", gbk("已批阅，你的答案全部正确！\r\n") + kFresh, true},
      {"the header's words further down are no header", kFresh + gbk("已批阅,你\r\n"), false},
  };
  const Settings settings;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(holdsPupilWork(c.sheet, settings), c.work);
    EXPECT_EQ(lineByLine(c.sheet, settings), c.work);
  }
}

TEST(HoldsPupilWork, EveryEncodingTheProgramReads) {
  const Text answered = gbk("1:3+4=(a)\r\nA:8  B:7  \r\n");
  const Text reviewed = gbk("已批阅,你的答案全部正确！\r\n") + kFresh;
  const Encoding encodings[] = {Encoding::Cp936, Encoding::Utf8, Encoding::Utf8Bom,
                                Encoding::Utf16Le, Encoding::Utf16Be};
  const Settings settings;
  for (const Encoding encoding : encodings) {
    SCOPED_TRACE(static_cast<int>(encoding));
    auto bytes = [encoding](std::string_view text) {
      return Text(byteOrderMark(encoding)) + encodeText(text, encoding);
    };
    EXPECT_TRUE(holdsPupilWork(bytes(answered), settings));
    EXPECT_TRUE(holdsPupilWork(bytes(reviewed), settings));
    EXPECT_FALSE(holdsPupilWork(bytes(kFresh), settings));
    // UTF-16's lines are no pieces cut at an LF byte: such a sheet is looked at whole.
    const bool utf16 = encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be;
    for (const Text& sheet : {answered, reviewed, kFresh}) {
      EXPECT_EQ(lineByLine(bytes(sheet), settings),
                utf16 ? std::nullopt : std::optional(holdsPupilWork(bytes(sheet), settings)));
    }
  }
}

// The brackets and letters are the run's settings: other wraps, and answer letters that
// are digits.
TEST(HoldsPupilWork, TheSettingsBracketsAndLetters) {
  Settings square;
  square.leftWrap = "[";
  square.rightWrap = "]";
  EXPECT_TRUE(holdsPupilWork("1:3+4=[c]\r\nA:8  \r\n", square));
  EXPECT_FALSE(holdsPupilWork("1:f(x)=[ ]\r\nA:8  \r\n", square));

  Settings digits;
  digits.letters = splitText("1,2,3,4", ",");
  EXPECT_TRUE(holdsPupilWork("1:3+4=(2)\r\nA:8  \r\n", digits));
  EXPECT_TRUE(holdsPupilWork(gbk("1:3+4=(２)\r\nA:8  \r\n"), digits));
  EXPECT_FALSE(holdsPupilWork("1:3+4=(2)\r\nA:8  \r\n", Settings()));
}

}  // namespace
}  // namespace drill
