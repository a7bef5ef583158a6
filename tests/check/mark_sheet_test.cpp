// The 核对答案 click end to end: scripted dialogs, real files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "check/marking_handler.h"
#include "check/pick_text_file.h"
#include "core/file.h"
#include "support/fake_platform.h"
#include "support/temp_files.h"

namespace drill {
namespace {

using testing::FakePlatform;
using testing::gbk;
using testing::readBytes;
using testing::ScratchFolder;
using testing::TempFolder;
using testing::writeBytes;

// Code-page-936 lines from UTF-8, each followed by `lineEnd`.
Text lines(const std::vector<std::string>& utf8Lines, std::string_view lineEnd = "\r\n") {
  Text out;
  for (const std::string& line : utf8Lines) out += gbk(line) + Text(lineEnd);
  return out;
}

const std::vector<std::string> kKey = {
    "3+4=//7//6//8//9",
    "中国人民政治协商会是().//爱国统一战线组织//政权组织形式//权利机关//民间社团组织",
};
const char* const kOptions34 = "A:8  B:7  C:9  D:6  ";  // 7 under B
const char* const kOptionsOrg = "A:权利机关  B:爱国统一战线组织  C:民间社团组织  D:政权组织形式  ";

const Text kAllRight = gbk("已批阅,你的答案全部正确！\r\n");
Text wrongHeader(std::string_view yours, std::string_view correct) {
  return gbk("已批阅,你的答案:") + Text(yours) + "\r\n" + gbk("已批阅,正确答案:") + Text(correct) +
         "\r\n";
}

// Makes a file that not even root may replace, for as long as the guard lives: the
// immutable attribute where the file system has it, else (for an ordinary user, whom
// modes bind) mode 0444. `active()` is false when neither works; the test then skips.
// Only the failed-write test needs the fallback, so it lives here.
class UnwritableFile {
 public:
  explicit UnwritableFile(const std::string& path) : immutable_(path), path_(path) {
    if (!immutable_.on() && geteuid() != 0 && chmod(path_.c_str(), 0444) == 0) readOnly_ = true;
  }
  ~UnwritableFile() {
    if (readOnly_) chmod(path_.c_str(), 0644);
  }
  UnwritableFile(const UnwritableFile&) = delete;
  UnwritableFile& operator=(const UnwritableFile&) = delete;

  bool active() const { return immutable_.on() || readOnly_; }
  // The reason the system gives for refusing the write.
  int refusal() const { return immutable_.on() ? EPERM : EACCES; }

 private:
  testing::ImmutableFile immutable_;
  std::string path_;
  bool readOnly_ = false;
};

// One marking click on a key file and a sheet file, both confirmed in the dialogs.
struct Click {
  TempFolder folder;
  FakePlatform platform;
  Session session;
  std::string keyPath = folder.file("key.txt");
  std::string sheetPath = folder.file("sheet.txt");

  Click(std::string_view keyBytes, std::string_view sheetBytes) {
    writeBytes(keyPath, keyBytes);
    writeBytes(sheetPath, sheetBytes);
    platform.dialogAnswers.push_back({true, keyPath});
    platform.dialogAnswers.push_back({true, sheetPath});
  }
  void run() { markSheet(platform, session); }
  std::string sheetNow() const { return readBytes(sheetPath); }
};

TEST(MarkSheet, PrependsTheReviewHeader) {
  struct Case {
    const char* name;
    std::vector<std::string> sheet;
    Text header;
    std::vector<std::string> key = kKey;
    std::vector<std::pair<Control, std::string>> settings = {};
    const char* lineEnd = "\r\n";
  };
  const Case cases[] = {
      {"all right",
       {"1:3+4=(B)", kOptions34, "2:中国人民政治协商会是().(B)", kOptionsOrg},
       kAllRight},
      {"some wrong",
       {"1:3+4=(C)", kOptions34, "2:中国人民政治协商会是().(B)", kOptionsOrg},
       wrongHeader("1:C,", "1:B,")},
      {"empty bracket",
       {"1:3+4=()", kOptions34, "2:中国人民政治协商会是().(D)", kOptionsOrg},
       wrongHeader("1:,2:D,", "1:B,2:B,")},
      {"lower-case and full-width answers",
       {"1:3+4=(b)", kOptions34, "2:中国人民政治协商会是().(Ｂ)", kOptionsOrg, "3:3+4=(ｃ)",
        kOptions34},
       wrongHeader("3:C,", "3:B,")},
      {"digits as answer letters",
       {"1:3+4=(2)", kOptions34, "2:中国人民政治协商会是().(３)", kOptionsOrg},
       wrongHeader("2:3,", "2:2,"),
       kKey,
       {{Control::填写格式编辑框, "1,2,3,4"}}},
      {"a single line has no pair", {"1:3+4=(C)"}, kAllRight},
      {"an odd last line is not read", {"1:3+4=(B)", kOptions34, "2:3+4=(C)"}, kAllRight},
      {"questions not in the key", {"1:5+5=(C)", "A:10  B:11  C:12  D:13  "}, kAllRight},
      {"full-width colon and brackets", {"1：3+4=（C）", kOptions34}, wrongHeader("1:C,", "1:B,")},
      {"brackets inside the question",
       {"1:f(x)=x+1,则f(1)=(A)", "A:1  B:2  C:3  D:0  "},
       wrongHeader("1:A,", "1:B,"),
       {"f(x)=x+1,则f(1)=//2//1//3//0"}},
      {"duplicate key lines that agree",
       {"1:3+4=(B)", kOptions34},
       kAllRight,
       {"3+4=//7//6//8//9", "3+4=//7//5//8//9"}},
      {"duplicate key lines that disagree: the first disagreement",
       {"1:2+2=(A)", "A:4  B:5  C:3  D:6  "},
       wrongHeader("1:A,", "1:B,"),
       {"2+2=//4//3//5//6", "2+2=//5//4//3//6"}},
      {"a review mark with a full-width comma and a single pair is marked",
       {"已批阅，你的答案:1:C,", kOptions34},
       kAllRight},
      // Faults mended: each fixture fails under the old rules.
      {"lower-case correct answer in the key",
       {"1:酸碱度用什么表示(A)", "A:温度  B:pH值  C:体积  D:质量  "},
       wrongHeader("1:A,", "1:B,"),
       {"酸碱度用什么表示//pH值//温度//体积//质量"}},
      {"full-width correct answer in the key",
       {"1:鸦片战争开始于(C)", "A:1842年  B:1860年  C:1840年  D:1900年  "},
       kAllRight,
       {"鸦片战争开始于//１８４０年//1842年//1860年//1900年"}},
      {"full-width letters in the question",
       {"1:ｐＨ值小于7的溶液呈(B)", "A:酸性  B:碱性  C:中性  D:盐性  "},
       wrongHeader("1:B,", "1:A,"),
       {"ｐＨ值小于7的溶液呈//酸性//碱性//中性//盐性"}},
      {"no letter carried over from the question before",
       {"1:3+4=(B)", kOptions34, "2:中国人民政治协商会是().(C)", "A:甲  B:乙  C:丙  D:丁  "},
       kAllRight},
      {"another version of the question is passed over",
       {"1:3+4=(B)", kOptions34, "2:鸦片战争开始于(C)", "A:1842年  B:1860年  C:1840年  D:1900年  "},
       kAllRight,
       {"3+4=//7//6//8//9", "鸦片战争开始于//1840//1842//1860//1900",
        "鸦片战争开始于//1840年//1842年//1860年//1900年"}},
      {"printed question numbers when the sheet skips one",
       {"1:3+4=(B)", kOptions34, "3:3+4=(C)", kOptions34},
       wrongHeader("3:C,", "3:B,")},
      {"pair number for a question line without a number",
       {"3+4=(B)", kOptions34, "3+4=(C)", kOptions34},
       wrongHeader("2:C,", "2:B,")},
      {"LF line ends", {"1:3+4=(C)", kOptions34}, wrongHeader("1:C,", "1:B,"), kKey, {}, "\n"},
      {"empty key lines are passed over",
       {"1:3+4=(C)", kOptions34},
       wrongHeader("1:C,", "1:B,"),
       {"", "3+4=//7//6//8//9", "", ""}},
      {"matching key lines without a correct answer are passed over",
       {"1:3+4=(C)", kOptions34},
       wrongHeader("1:C,", "1:B,"),
       {"3+4=", "3+4=//", "3+4=////6", "3+4=//7//6//8//9"}},
      {"fewer than four labels: only those are tried",
       {"1:3+4=(A)", "A:8  B:7  ", "2:3+4=(A)", "A:8  B:6  C:7  "},
       wrongHeader("1:A,", "1:B,"),
       kKey,
       {{Control::题标编辑框, "A:,B:"}}},
      {"a label without a letter gives none",
       {"1:3+4=(A)", "A:8  B:6  C:7  D:9  "},
       kAllRight,
       kKey,
       {{Control::填写格式编辑框, "A,B"}}},
      {"a fifth label is never tried",
       {"1:3+4=(A)", "A:8  B:6  C:9  D:5  E:7  "},
       kAllRight,
       kKey,
       {{Control::题标编辑框, "A:,B:,C:,D:,E:"}, {Control::填写格式编辑框, "A,B,C,D,E"}}},
      {"other separator and wraps",
       {"1:3+4=[C]", kOptions34},
       wrongHeader("1:C,", "1:B,"),
       {"3+4=#7#6#8#9"},
       {{Control::题库分隔符, "#"},
        {Control::左包裹答案符号, "["},
        {Control::右包裹答案符号, "]"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Text sheet = lines(c.sheet, c.lineEnd);
    Click click(lines(c.key, c.lineEnd), sheet);
    for (const auto& [control, text] : c.settings) click.platform.texts[control] = gbk(text);
    click.run();

    EXPECT_EQ(click.sheetNow(), c.header + sheet);
    ASSERT_EQ(click.platform.openedDocuments.size(), 1u);
    EXPECT_EQ(click.platform.openedDocuments[0], FileName::fromNative(click.sheetPath));
    EXPECT_TRUE(click.session.lastSheetPath.empty());
    EXPECT_TRUE(click.platform.messages.empty());
    EXPECT_TRUE(click.platform.setTextCalls.empty());
  }
}

TEST(MarkSheet, HeaderBytesAreExact) {
  Click right(lines(kKey), lines({"1:3+4=(B)", kOptions34}));
  right.run();
  // "！" is the full-width exclamation mark, A3 A1.
  const std::string allRight =
      "\xd2\xd1\xc5\xfa\xd4\xc4,\xc4\xe3\xb5\xc4\xb4\xf0\xb0\xb8\xc8\xab\xb2\xbf\xd5\xfd"
      "\xc8\xb7\xa3\xa1\r\n";
  EXPECT_EQ(right.sheetNow().substr(0, allRight.size()), allRight);

  Click wrong(lines(kKey), lines({"1:3+4=(C)", kOptions34}));
  wrong.run();
  const std::string someWrong =
      "\xd2\xd1\xc5\xfa\xd4\xc4,\xc4\xe3\xb5\xc4\xb4\xf0\xb0\xb8:1:C,\r\n"
      "\xd2\xd1\xc5\xfa\xd4\xc4,\xd5\xfd\xc8\xb7\xb4\xf0\xb0\xb8:1:B,\r\n";
  EXPECT_EQ(wrong.sheetNow().substr(0, someWrong.size()), someWrong);
}

TEST(MarkSheet, AsksForTheKeyFirstThenTheSheet) {
  Click click(lines(kKey), lines({"1:3+4=(B)", kOptions34}));
  click.run();
  const Text filter = gbk("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*");
  ASSERT_EQ(click.platform.dialogCalls.size(), 2u);
  EXPECT_EQ(click.platform.dialogCalls[0].initialName, gbk("读入正确答案文本[题目(分隔符)]答案"));
  EXPECT_EQ(click.platform.dialogCalls[0].filter, filter);
  EXPECT_EQ(click.platform.dialogCalls[1].initialName, gbk("读入习题"));
  EXPECT_EQ(click.platform.dialogCalls[1].filter, filter);
}

TEST(MarkSheet, ReviewedSheetIsOnlyOpened) {
  struct Case {
    const char* name;
    std::vector<std::string> sheet;
  };
  const Case cases[] = {
      {"all-right header", {"已批阅,你的答案全部正确！", "1:3+4=(C)", kOptions34}},
      {"header with wrong answers",
       {"已批阅,你的答案:1:C,", "已批阅,正确答案:1:B,", "1:3+4=(C)", kOptions34}},
      // Caught once the first pair has folded the comma to half width.
      {"full-width comma, second pair",
       {"已批阅，你的答案:1:C,", kOptions34, "2:3+4=(C)", kOptions34}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Text sheet = lines(c.sheet);
    Click click(lines(kKey), sheet);
    click.run();

    EXPECT_EQ(click.sheetNow(), sheet);
    EXPECT_EQ(click.platform.texts[Control::提示编辑框], gbk("此文件已阅"));
    ASSERT_EQ(click.platform.openedDocuments.size(), 1u);
    EXPECT_EQ(click.platform.openedDocuments[0], FileName::fromNative(click.sheetPath));
    EXPECT_EQ(click.session.lastSheetPath, FileName::fromNative(click.sheetPath));
  }
}

TEST(MarkSheet, MarkingTwiceNeverAddsASecondHeader) {
  Click click(lines(kKey), lines({"1:3+4=(C)", kOptions34}));
  click.run();
  const std::string marked = click.sheetNow();
  click.platform.dialogAnswers.push_back({true, click.keyPath});
  click.platform.dialogAnswers.push_back({true, click.sheetPath});
  click.run();
  EXPECT_EQ(click.sheetNow(), marked);
  EXPECT_EQ(click.platform.texts[Control::提示编辑框], gbk("此文件已阅"));
}

TEST(MarkSheet, StopsSilentlyWhenAnInputHasNoLines) {
  struct Case {
    const char* name;
    bool keyConfirmed;
    std::string key, sheet;
  };
  const Case cases[] = {
      {"key dialog cancelled", false, lines(kKey), lines({"1:3+4=(C)", kOptions34})},
      {"empty key file", true, "", lines({"1:3+4=(C)", kOptions34})},
      {"empty sheet file", true, lines(kKey), ""},
      {"sheet starting with Ctrl-Z", true, lines(kKey), "\x1a" + lines({"1:3+4=(C)", kOptions34})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click click(c.key, c.sheet);
    click.platform.dialogAnswers.front().confirmed = c.keyConfirmed;
    click.run();

    EXPECT_EQ(click.platform.dialogCalls.size(), 2u);  // both dialogs, always
    EXPECT_EQ(click.sheetNow(), c.sheet);
    EXPECT_TRUE(click.platform.openedDocuments.empty());
    EXPECT_TRUE(click.platform.messages.empty());
    EXPECT_TRUE(click.platform.setTextCalls.empty());
    EXPECT_EQ(click.session.lastSheetPath, FileName::fromNative(click.sheetPath));
  }
}

TEST(MarkSheet, KeepsEveryByteAfterNulAndCtrlZ) {
  const std::string sheet = lines({"1:3+4=(C)", kOptions34}) + "\x1a" + "rest\r\n" +
                            std::string(1, '\0') + "2:3+4=(C)\r\n";
  Click click(lines(kKey), sheet);
  click.run();
  EXPECT_EQ(click.sheetNow(), wrongHeader("1:C,", "1:B,") + sheet);
}

TEST(MarkSheet, MarksASheetInAFolderNamedOutsideTheCodePage) {
  Click click(lines(kKey), "");
  const std::string folder = click.folder.file("作业 \xF0\x9F\x93\x81");  // ends in U+1F4C1
  ASSERT_EQ(mkdir(folder.c_str(), 0755), 0);
  const std::string sheetPath = folder + "/sheet.txt";
  const Text sheet = lines({"1:3+4=(C)", kOptions34});
  writeBytes(sheetPath, sheet);
  click.platform.dialogAnswers.back().nativePath = sheetPath;
  click.run();

  EXPECT_EQ(readBytes(sheetPath), wrongHeader("1:C,", "1:B,") + sheet);
  ASSERT_EQ(click.platform.openedDocuments.size(), 1u);
  EXPECT_EQ(click.platform.openedDocuments[0].native(), sheetPath);
}

TEST(MarkSheet, FailedWriteLeavesTheSheetAndSaysWhy) {
  const Text sheet = lines({"1:3+4=(C)", kOptions34});
  Click click(lines(kKey), sheet);
  UnwritableFile guard(click.sheetPath);
  if (!guard.active()) GTEST_SKIP() << "cannot make a file unwritable here (no immutable flag)";
  click.run();

  EXPECT_EQ(click.sheetNow(), sheet);
  EXPECT_TRUE(click.platform.openedDocuments.empty());
  ASSERT_EQ(click.platform.messages.size(), 1u);
  const auto& box = click.platform.messages[0];
  EXPECT_EQ(box.flags, 16 + 4096);
  EXPECT_EQ(box.title, gbk("核对答案失败"));
  EXPECT_EQ(box.message, gbk("无法写入批阅结果,习题文件未改动:\n") +
                             FileName::fromNative(click.sheetPath).toText() + gbk("\n原因:") +
                             systemErrorText(guard.refusal()));
  EXPECT_TRUE(click.session.lastSheetPath.empty());
}

TEST(PickTextFile, ReadsTheChosenFileAndRemembersItsName) {
  TempFolder folder;
  const std::string path = folder.file("key.txt");
  writeBytes(path,
             "a\r\nb\x1a"
             "c");
  FakePlatform platform;
  platform.dialogAnswers.push_back({true, path});
  Session session;

  EXPECT_EQ(pickTextFile(platform, session, "prompt"), "a\r\nb");
  EXPECT_EQ(session.lastSheetPath, FileName::fromNative(path));
}

TEST(PickTextFile, CancelTriesThePromptAsAFileName) {
  ScratchFolder folder;
  const Text prompt = gbk("读入习题");
  FakePlatform platform;
  Session session;

  EXPECT_EQ(pickTextFile(platform, session, prompt), "");
  EXPECT_EQ(session.lastSheetPath, FileName::fromText(prompt));

  writeBytes(folder.file("读入习题"), "1:q()\r\n");
  EXPECT_EQ(pickTextFile(platform, session, prompt), "1:q()\r\n");
}

}  // namespace
}  // namespace drill
