// The 核对答案 click end to end: scripted dialogs, real files in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <filesystem>
#include <functional>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include "check/marking_handler.h"
#include "check/review_file.h"
#include "core/file.h"
#include "core/held_bank.h"
#include "core/picked_folder.h"
#include "core/text_file.h"
#include "support/handler_files.h"
#include "support/text_lines.h"

namespace drill {
namespace {

// Code-page-936 lines from UTF-8, each followed by `lineEnd`.
Text lines(const std::vector<std::string>& utf8Lines, std::string_view lineEnd = "\r\n") {
  return testing::gbkLines(utf8Lines, lineEnd);
}

const std::vector<std::string> kKey = {
    "3+4=//7//6//8//9",
    "中国人民政治协商会是().//爱国统一战线组织//政权组织形式//权利机关//民间社团组织",
};
const char* const kOptions34 = "A:8  B:7  C:9  D:6  ";  // 7 under B
const char* const kOptionsOrg = "A:权利机关  B:爱国统一战线组织  C:民间社团组织  D:政权组织形式  ";

using testing::wrongHeader;
const Text kAllRight = testing::allRightHeader();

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

// One marking click on a key file and a sheet file, both confirmed in the dialogs. The
// program starts in the temporary folder.
struct Click {
  TempFolder folder;
  FakePlatform platform;
  PickedFolder picked{FileName::fromNative(folder.path().string())};
  std::string keyPath = folder.file("key.txt");
  std::string sheetPath = folder.file("sheet.txt");

  Click(std::string_view keyBytes, std::string_view sheetBytes) {
    writeBytes(keyPath, keyBytes);
    writeBytes(sheetPath, sheetBytes);
    platform.dialogAnswers.push_back(confirmed(keyPath));
    platform.dialogAnswers.push_back(confirmed(sheetPath));
  }
  void run() { markSheet(platform, picked); }
  std::string sheetNow() const { return readBytes(sheetPath); }
  Text sheetName() const { return FileName::fromNative(sheetPath).toText(); }
};

// The one error box of a failed click: icon, title and modality of every failure.
void expectErrorBox(const FakePlatform& platform, const Text& message) {
  ASSERT_EQ(platform.messages.size(), 1u);
  const FakePlatform::MessageCall& box = platform.messages[0];
  EXPECT_EQ(box.message, message);
  EXPECT_EQ(box.title, gbk("核对答案失败"));
  EXPECT_EQ(box.icon, MessageIcon::Error);
  EXPECT_EQ(box.buttons, MessageButtons::Ok);
  EXPECT_EQ(box.modality, Modality::System);
}

TEST(MarkSheet, PrependsTheReviewHeaderAndShowsTheScore) {
  struct Case {
    const char* name;
    std::vector<std::string> sheet;
    Text header;
    const char* score;     // R/T of "得分R/T"
    const char* notInKey;  // printed numbers listed in the information box; "" for none
    std::vector<std::string> key = kKey;
    std::vector<std::pair<Control, std::string>> settings = {};
    const char* lineEnd = "\r\n";
  };
  const Case cases[] = {
      {"all right",
       {"1:3+4=(B)", kOptions34, "2:中国人民政治协商会是().(B)", kOptionsOrg},
       kAllRight,
       "2/2",
       ""},
      {"some wrong",
       {"1:3+4=(C)", kOptions34, "2:中国人民政治协商会是().(B)", kOptionsOrg},
       wrongHeader("1:C,", "1:B,"),
       "1/2",
       ""},
      {"empty bracket",
       {"1:3+4=()", kOptions34, "2:中国人民政治协商会是().(D)", kOptionsOrg},
       wrongHeader("1:,2:D,", "1:B,2:B,"),
       "0/2",
       ""},
      {"lower-case and full-width answers",
       {"1:3+4=(b)", kOptions34, "2:中国人民政治协商会是().(Ｂ)", kOptionsOrg, "3:3+4=(ｃ)",
        kOptions34},
       wrongHeader("3:C,", "3:B,"),
       "2/3",
       ""},
      {"digits as answer letters",
       {"1:3+4=(2)", kOptions34, "2:中国人民政治协商会是().(３)", kOptionsOrg},
       wrongHeader("2:3,", "2:2,"),
       "1/2",
       "",
       kKey,
       {{Control::填写格式编辑框, "1,2,3,4"}}},
      {"an odd last line is not read",
       {"1:3+4=(B)", kOptions34, "2:3+4=(C)"},
       kAllRight,
       "1/1",
       ""},
      {"full-width colon and brackets",
       {"1：3+4=（C）", kOptions34},
       wrongHeader("1:C,", "1:B,"),
       "0/1",
       ""},
      {"brackets inside the question",
       {"1:f(x)=x+1,则f(1)=(A)", "A:1  B:2  C:3  D:0  "},
       wrongHeader("1:A,", "1:B,"),
       "0/1",
       "",
       {"f(x)=x+1,则f(1)=//2//1//3//0"}},
      {"duplicate key lines that agree",
       {"1:3+4=(B)", kOptions34},
       kAllRight,
       "1/1",
       "",
       {"3+4=//7//6//8//9", "3+4=//7//5//8//9"}},
      {"duplicate key lines that disagree: the first disagreement",
       {"1:2+2=(A)", "A:4  B:5  C:3  D:6  "},
       wrongHeader("1:A,", "1:B,"),
       "0/1",
       "",
       {"2+2=//4//3//5//6", "2+2=//5//4//3//6"}},
      // Faults mended: each fixture fails under the old rules.
      {"lower-case correct answer in the key",
       {"1:酸碱度用什么表示(A)", "A:温度  B:pH值  C:体积  D:质量  "},
       wrongHeader("1:A,", "1:B,"),
       "0/1",
       "",
       {"酸碱度用什么表示//pH值//温度//体积//质量"}},
      {"full-width correct answer in the key",
       {"1:鸦片战争开始于(C)", "A:1842年  B:1860年  C:1840年  D:1900年  "},
       kAllRight,
       "1/1",
       "",
       {"鸦片战争开始于//１８４０年//1842年//1860年//1900年"}},
      {"full-width letters in the question",
       {"1:ｐＨ值小于7的溶液呈(B)", "A:酸性  B:碱性  C:中性  D:盐性  "},
       wrongHeader("1:B,", "1:A,"),
       "0/1",
       "",
       {"ｐＨ值小于7的溶液呈//酸性//碱性//中性//盐性"}},
      // A question not in the key counts, and is listed with "?" for its right letter.
      {"no letter carried over from the question before",
       {"1:3+4=(B)", kOptions34, "2:中国人民政治协商会是().(C)", "A:甲  B:乙  C:丙  D:丁  "},
       wrongHeader("2:C,", "2:?,"),
       "1/2",
       "2"},
      {"another version of the question is passed over",
       {"1:3+4=(B)", kOptions34, "2:鸦片战争开始于(C)", "A:1842年  B:1860年  C:1840年  D:1900年  "},
       kAllRight,
       "2/2",
       "",
       {"3+4=//7//6//8//9", "鸦片战争开始于//1840//1842//1860//1900",
        "鸦片战争开始于//1840年//1842年//1860年//1900年"}},
      {"printed question numbers when the sheet skips one",
       {"1:3+4=(B)", kOptions34, "3:3+4=(C)", kOptions34},
       wrongHeader("3:C,", "3:B,"),
       "1/2",
       ""},
      {"pair number for a question line without a number",
       {"3+4=(B)", kOptions34, "3+4=(C)", kOptions34},
       wrongHeader("2:C,", "2:B,"),
       "1/2",
       ""},
      {"LF line ends",
       {"1:3+4=(C)", kOptions34},
       wrongHeader("1:C,", "1:B,"),
       "0/1",
       "",
       kKey,
       {},
       "\n"},
      {"empty key lines are passed over",
       {"1:3+4=(C)", kOptions34},
       wrongHeader("1:C,", "1:B,"),
       "0/1",
       "",
       {"", "3+4=//7//6//8//9", "", ""}},
      {"matching key lines without a correct answer are passed over",
       {"1:3+4=(C)", kOptions34},
       wrongHeader("1:C,", "1:B,"),
       "0/1",
       "",
       {"3+4=", "3+4=//", "3+4=////6", "3+4=//7//6//8//9"}},
      {"fewer than four labels: only those are tried",
       {"1:3+4=(A)", "A:8  B:7  ", "2:3+4=(A)", "A:8  B:6  C:7  "},
       wrongHeader("1:A,2:A,", "1:B,2:?,"),
       "0/2",
       "2",
       kKey,
       {{Control::题标编辑框, "A:,B:"}}},
      {"other separator and wraps",
       {"1:3+4=[C]", kOptions34},
       wrongHeader("1:C,", "1:B,"),
       "0/1",
       "",
       {"3+4=#7#6#8#9"},
       {{Control::题库分隔符, "#"},
        {Control::左包裹答案符号, "["},
        {Control::右包裹答案符号, "]"}}},
      // As pupils leave sheets: a name on top, the letter in the question's own blank.
      {"a name on top and the letter in the question's blank",
       {"姓名:张三", "", "1:3+4=(B)", kOptions34, "2:被狗咬伤应在( C )小时内注射疫苗()",
        "A:12  B:24  C:48  D:6  "},
       wrongHeader("2:C,", "2:B,"),
       "1/2",
       "",
       {"3+4=//7//6//8//9", "被狗咬伤应在（ ）小时内注射疫苗//24//12//48//6"}},
      {"blanks around the letter",
       {"1:3+4=( b )", kOptions34, "2:3+4=(　　)", kOptions34, "3:3+4=(A B)", kOptions34},
       wrongHeader("2:,3:A B,", "2:B,3:B,"),
       "1/3",
       ""},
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
    const std::vector<std::pair<Control, Text>> status = {
        {Control::提示编辑框, gbk(std::string("得分") + c.score)}};
    EXPECT_EQ(click.platform.setTextCalls, status);
    if (*c.notInKey == '\0') {
      EXPECT_TRUE(click.platform.messages.empty());
    } else {
      ASSERT_EQ(click.platform.messages.size(), 1u);
      EXPECT_EQ(click.platform.messages[0].message,
                gbk(std::string("这些题目不在答案文件中,没有批改:") + c.notInKey));
      EXPECT_EQ(click.platform.messages[0].icon, MessageIcon::Information);
    }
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
  // "得分1/1".
  EXPECT_EQ(right.platform.texts[Control::提示编辑框],
            "\xb5\xc3\xb7\xd6"
            "1/1");

  Click wrong(lines(kKey), lines({"1:3+4=(C)", kOptions34}));
  wrong.run();
  const std::string someWrong =
      "\xd2\xd1\xc5\xfa\xd4\xc4,\xc4\xe3\xb5\xc4\xb4\xf0\xb0\xb8:1:C,\r\n"
      "\xd2\xd1\xc5\xfa\xd4\xc4,\xd5\xfd\xc8\xb7\xb4\xf0\xb0\xb8:1:B,\r\n";
  EXPECT_EQ(wrong.sheetNow().substr(0, someWrong.size()), someWrong);
}

// The key is asked for in the folder of the last pick, the sheets in the key's folder;
// afterwards the sheet's folder is where the next dialog opens and sheets are written.
TEST(MarkSheet, AsksForTheKeyFirstThenTheSheetsInTheFolderOfTheLastPick) {
  Click click(lines(kKey), lines({"1:3+4=(B)", kOptions34}));
  const std::filesystem::path keys = click.folder.path() / "keys";
  const std::filesystem::path sheets = click.folder.path() / "sheets";
  std::filesystem::create_directory(keys);
  std::filesystem::create_directory(sheets);
  std::filesystem::rename(click.keyPath, keys / "key.txt");
  std::filesystem::rename(click.sheetPath, sheets / "sheet.txt");
  click.platform.dialogAnswers = {confirmed((keys / "key.txt").string()),
                                  confirmed((sheets / "sheet.txt").string())};
  click.run();

  const std::vector<FileFilter> filters = {{gbk("文本文件(*.txt)"), "*.txt"},
                                           {gbk("所有文件(*.*)"), "*.*"}};
  ASSERT_EQ(click.platform.dialogCalls.size(), 2u);
  const FakePlatform::DialogCall& key = click.platform.dialogCalls[0];
  EXPECT_EQ(key.initialName, gbk("读入正确答案文本[题目(分隔符)]答案"));
  EXPECT_EQ(key.folder, FileName::fromNative(click.folder.path().string()));
  EXPECT_FALSE(key.multiple);
  const FakePlatform::DialogCall& sheet = click.platform.dialogCalls[1];
  EXPECT_EQ(sheet.initialName, gbk("读入习题"));
  EXPECT_EQ(sheet.folder, FileName::fromNative(keys.string()));
  EXPECT_TRUE(sheet.multiple);
  for (const FakePlatform::DialogCall& call : click.platform.dialogCalls) {
    ASSERT_EQ(call.filters.size(), filters.size());
    for (size_t i = 0; i < filters.size(); ++i) {
      EXPECT_EQ(call.filters[i].description, filters[i].description);
      EXPECT_EQ(call.filters[i].patterns, filters[i].patterns);
    }
  }
  EXPECT_EQ(click.picked.folder(), FileName::fromNative(sheets.string()));
  EXPECT_EQ(readBytes(sheets / "sheet.txt"), kAllRight + lines({"1:3+4=(B)", kOptions34}));
}

// A sheet none of whose questions the key holds (the wrong key, or no question at all)
// is neither marked nor opened: a header saying "all right" would be a lie.
TEST(MarkSheet, SheetWithoutAQuestionInTheKeyIsLeftAloneWithAnError) {
  struct Case {
    const char* name;
    std::vector<std::string> sheet;
    std::vector<std::string> key = kKey;
    std::vector<std::pair<Control, std::string>> settings = {};
  };
  const Case cases[] = {
      {"questions not in the key", {"1:5+5=(C)", "A:10  B:11  C:12  D:13  "}},
      {"the wrong key file",
       {"1:3+4=(B)", kOptions34, "2:中国人民政治协商会是().(B)", kOptionsOrg},
       {"长江流入//东海//黄海//渤海//南海", "一年有几个季节//4//3//5//6"}},
      {"the question in the key, its answer under none of the options",
       {"1:3+4=(B)", "A:1  B:2  C:3  D:4  "}},
      {"a single line has no pair", {"1:3+4=(C)"}},
      // A full-width comma in the review mark is caught only from the second pair on,
      // so a single pair is not taken for a review, and it is no question either.
      {"a review mark with a full-width comma and a single pair",
       {"已批阅，你的答案:1:C,", kOptions34}},
      {"a label without a letter gives none",
       {"1:3+4=(A)", "A:8  B:6  C:7  D:9  "},
       kKey,
       {{Control::填写格式编辑框, "A,B"}}},
      {"a fifth label is never tried",
       {"1:3+4=(A)", "A:8  B:6  C:9  D:5  E:7  "},
       kKey,
       {{Control::题标编辑框, "A:,B:,C:,D:,E:"}, {Control::填写格式编辑框, "A,B,C,D,E"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Text sheet = lines(c.sheet);
    Click click(lines(c.key), sheet);
    for (const auto& [control, text] : c.settings) click.platform.texts[control] = gbk(text);
    click.run();

    EXPECT_EQ(click.sheetNow(), sheet);
    EXPECT_TRUE(click.platform.openedDocuments.empty());
    EXPECT_TRUE(click.platform.setTextCalls.empty());
    expectErrorBox(click.platform,
                   gbk("答案文件中没有这份习题的题目,习题文件未改动:") + click.sheetName());
  }
}

// Some questions are not in the key: the rest are marked, and the teacher is told which
// ones were not, by their printed numbers, before the sheet opens.
TEST(MarkSheet, QuestionsMissingFromTheKeyAreListed) {
  const Text sheet =
      lines({"1:3+4=(B)", kOptions34, "2:5+5=(A)", "A:10  B:11  C:12  D:13  ", "5:长江流入(A)",
             "A:东海  B:黄海  C:渤海  D:南海  ", "7:3+4=(D)", kOptions34});
  Click click(lines(kKey), sheet);
  click.run();

  EXPECT_EQ(click.sheetNow(), wrongHeader("2:A,5:A,7:D,", "2:?,5:?,7:B,") + sheet);
  ASSERT_EQ(click.platform.messages.size(), 1u);
  EXPECT_EQ(click.platform.messages[0].message, gbk("这些题目不在答案文件中,没有批改:2,5"));
  EXPECT_EQ(click.platform.messages[0].icon, MessageIcon::Information);
  // The sheet was marked: the box is no failure.
  EXPECT_EQ(click.platform.messages[0].title, gbk("核对答案"));
  EXPECT_EQ(click.platform.texts[Control::提示编辑框], gbk("得分1/4"));
  EXPECT_EQ(click.platform.openedDocuments,
            std::vector<FileName>{FileName::fromNative(click.sheetPath)});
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
    EXPECT_TRUE(click.platform.messages.empty());
  }
}

TEST(MarkSheet, MarkingTwiceNeverAddsASecondHeader) {
  Click click(lines(kKey), lines({"1:3+4=(C)", kOptions34}));
  click.run();
  const std::string marked = click.sheetNow();
  click.platform.dialogAnswers.push_back(confirmed(click.keyPath));
  click.platform.dialogAnswers.push_back(confirmed(click.sheetPath));
  click.run();
  EXPECT_EQ(click.sheetNow(), marked);
  EXPECT_EQ(click.platform.texts[Control::提示编辑框], gbk("此文件已阅"));
}

// A cancelled dialog, or an input that holds no line, ends the click without a word.
TEST(MarkSheet, StopsSilentlyOnACancelOrAnInputWithoutLines) {
  struct Case {
    const char* name;
    bool keyConfirmed, sheetConfirmed;
    std::string key, sheet;
  };
  const Case cases[] = {
      {"key dialog cancelled", false, true, lines(kKey), lines({"1:3+4=(C)", kOptions34})},
      {"sheet dialog cancelled", true, false, lines(kKey), lines({"1:3+4=(C)", kOptions34})},
      {"both dialogs cancelled", false, false, lines(kKey), lines({"1:3+4=(C)", kOptions34})},
      {"empty key file", true, true, "", lines({"1:3+4=(C)", kOptions34})},
      {"key starting with Ctrl-Z", true, true, "\x1a" + lines(kKey),
       lines({"1:3+4=(C)", kOptions34})},
      {"empty sheet file", true, true, lines(kKey), ""},
      {"sheet starting with Ctrl-Z", true, true, lines(kKey),
       "\x1a" + lines({"1:3+4=(C)", kOptions34})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click click(c.key, c.sheet);
    click.platform.dialogAnswers[0].confirmed = c.keyConfirmed;
    click.platform.dialogAnswers[1].confirmed = c.sheetConfirmed;
    click.run();

    EXPECT_EQ(click.platform.dialogCalls.size(), 2u);  // both dialogs, always
    EXPECT_EQ(click.sheetNow(), c.sheet);
    EXPECT_TRUE(click.platform.openedDocuments.empty());
    EXPECT_TRUE(click.platform.messages.empty());
    EXPECT_TRUE(click.platform.setTextCalls.empty());
  }
}

// A cancelled dialog gives its prompt back as a file name in the folder of the last
// pick, and a file may really be called that.
TEST(MarkSheet, CancelledDialogsTryThePromptsAsFileNames) {
  Click click("", "");
  const std::string keyByPrompt = click.folder.file("读入正确答案文本[题目(分隔符)]答案");
  const std::string sheetByPrompt = click.folder.file("读入习题");
  const Text sheet = lines({"1:3+4=(C)", kOptions34});
  writeBytes(keyByPrompt, lines(kKey));
  writeBytes(sheetByPrompt, sheet);
  click.platform.dialogAnswers.clear();
  click.run();

  EXPECT_EQ(readBytes(sheetByPrompt), wrongHeader("1:C,", "1:B,") + sheet);
  EXPECT_EQ(click.platform.openedDocuments,
            std::vector<FileName>{FileName::fromNative(sheetByPrompt)});
  EXPECT_EQ(click.platform.texts[Control::提示编辑框], gbk("得分0/1"));
  EXPECT_EQ(click.sheetNow(), "");
}

// A picked file that cannot be read: one error box naming it and the system's reason;
// nothing is written or opened.
TEST(MarkSheet, UnreadablePickIsReportedWithTheReason) {
  enum class Which { kKey, kSheet };
  enum class How { kFolder, kVanished };
  struct Case {
    const char* name;
    Which which;
    How how;
    int errorCode;
  };
  const Case cases[] = {
      {"key is a folder", Which::kKey, How::kFolder, EISDIR},
      {"key vanished", Which::kKey, How::kVanished, ENOENT},
      {"sheet is a folder", Which::kSheet, How::kFolder, EISDIR},
      {"sheet vanished", Which::kSheet, How::kVanished, ENOENT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Text sheet = lines({"1:3+4=(C)", kOptions34});
    Click click(lines(kKey), sheet);
    const std::string& path = c.which == Which::kKey ? click.keyPath : click.sheetPath;
    std::filesystem::remove(path);
    if (c.how == How::kFolder) std::filesystem::create_directory(path);
    click.run();

    EXPECT_EQ(click.platform.dialogCalls.size(), 2u);
    EXPECT_TRUE(click.platform.openedDocuments.empty());
    EXPECT_TRUE(click.platform.setTextCalls.empty());
    const Text what =
        c.which == Which::kKey ? gbk("无法读取答案文件:") : gbk("无法读取习题文件,未写入批阅结果:");
    expectErrorBox(click.platform, what + "\n" + FileName::fromNative(path).toText() +
                                       gbk("\n原因:") + reasonOf(c.errorCode));
    if (c.which == Which::kKey) {
      EXPECT_EQ(click.sheetNow(), sheet);
    }
    if (c.how == How::kVanished) {
      EXPECT_FALSE(std::filesystem::exists(path));
    } else {
      EXPECT_TRUE(std::filesystem::is_empty(path));
    }
  }
}

// A Word file given as the key marks nothing: the box says what it is, the sheet stays.
TEST(MarkSheet, AWordFileAsTheKeyIsReportedAndMarksNothing) {
  const Text sheet = lines({"1:3+4=(C)", kOptions34});
  Click click(std::string("PK\x03\x04\x14\x00\x06\x00", 8), sheet);
  click.run();

  EXPECT_TRUE(click.platform.openedDocuments.empty());
  expectErrorBox(click.platform, concatText(gbk("无法读取答案文件:\n"),
                                            FileName::fromNative(click.keyPath).toText(),
                                            gbk("\n原因:"), documentAdvice(DocumentKind::Office)));
  EXPECT_EQ(click.sheetNow(), sheet);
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
  EXPECT_TRUE(click.platform.setTextCalls.empty());
  expectErrorBox(click.platform, gbk("无法写入批阅结果,习题文件未改动:\n") + click.sheetName() +
                                     gbk("\n原因:") + reasonOf(guard.refusal()));
}

// One sheet picked twice in one click, once by its name and once through a link to it:
// it is marked once, as a sheet marked again would be.
TEST(MarkSheet, ASheetPickedTwiceAtOnceGetsOneHeader) {
  const Text sheet = lines({"1:3+4=(C)", kOptions34});
  Click click(lines(kKey), sheet);
  std::filesystem::create_symlink("sheet.txt", click.folder.file("link.txt"));
  struct Case {
    const char* name;
    std::string second;
  };
  const Case cases[] = {
      {"the same name twice", click.sheetPath},
      {"a link to it", click.folder.file("link.txt")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    writeBytes(click.sheetPath, sheet);
    click.platform.dialogAnswers = {confirmed(click.keyPath), {true, click.sheetPath, {c.second}}};
    click.run();
    EXPECT_EQ(click.sheetNow(), wrongHeader("1:C,", "1:B,") + sheet);
  }
}

// A sheet is written from the bytes read for marking only while its file is unchanged:
// one edited after it was read gets its header in front of the edited bytes, and one
// that was marked meanwhile gets none.
TEST(MarkSheet, ASheetChangedAfterReadingIsReadAgain) {
  TempFolder folder;
  const TextFile key = TextFile::fromText(lines(kKey));
  const Text sheet = lines({"1:3+4=(C)", kOptions34});
  const Text edited = sheet + "\x1a" + Text(5000, 'x');  // grown, and cut from the text
  const Text marked = kAllRight + sheet;
  const std::vector<FileName> sheets = {FileName::fromNative(folder.file("first.txt")),
                                        FileName::fromNative(folder.file("edited.txt")),
                                        FileName::fromNative(folder.file("marked.txt"))};
  for (const FileName& name : sheets) writeBytes(name.native(), sheet);
  const std::vector<SheetResult> results =
      reviewSheetFiles(key, sheets, Settings(), [&](size_t settled) {
        if (settled != 1) return;
        writeBytes(folder.file("edited.txt"), edited);
        writeBytes(folder.file("marked.txt"), marked);
      });
  EXPECT_EQ(readBytes(folder.file("first.txt")), wrongHeader("1:C,", "1:B,") + sheet);
  EXPECT_EQ(results[1].status, SheetStatus::Marked);
  EXPECT_EQ(readBytes(folder.file("edited.txt")), wrongHeader("1:C,", "1:B,") + edited);
  EXPECT_EQ(results[2].status, SheetStatus::AlreadyReviewed);
  EXPECT_EQ(readBytes(folder.file("marked.txt")), marked);
}

// The imported bank is taken as the key only while it is what reading the key would
// give: the same file, unchanged, under the same settings. The held bank here differs
// from the file on purpose, so that the header tells which of the two marked the sheet.
TEST(MarkSheet, TakesTheImportedBankForItsUnchangedFileOnly) {
  const Text sheet = lines({"1:q(A)", "A:x  B:y  "});
  const TextFile held = TextFile::fromText(lines({"q//x"}));  // A right
  const Text fileKey = lines({"q//y"});                       // A wrong
  const Text byHeld = kAllRight + sheet, byFile = wrongHeader("1:A,", "1:B,") + sheet;
  struct Case {
    const char* name;
    std::function<void(Click&, BankSource&)> after;  // between the import and the click
    const Text& expected;
  };
  const Case cases[] = {
      {"unchanged", [](Click&, BankSource&) {}, byHeld},
      {"the file rewritten",
       [](Click& click, BankSource&) {
         writeBytes(click.keyPath, lines({"q//y", "r//x"}));
       },
       byFile},
      {"another file", [](Click&, BankSource& source) { source.file = FileName::fromNative("/x"); },
       byFile},
      {"other labels",
       [](Click&, BankSource& source) { source.settings.labels = splitText("A:,B:,C:", ","); },
       byFile},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Click click(fileKey, sheet);
    BankSource source{FileName::fromNative(click.keyPath),
                      fileStamp(FileName::fromNative(click.keyPath)).value(),
                      readSettings(click.platform)};
    c.after(click, source);
    const HeldBank imported{held, source};
    markSheet(click.platform, click.picked, nullptr, {}, &imported);
    EXPECT_EQ(click.sheetNow(), c.expected);
  }
}

// Several sheets picked at once: each is marked against the one key with its own exact
// header, a reviewed one is skipped, one that cannot be read is left out, and the status
// box counts the sheets marked now.
TEST(MarkSheet, SeveralSheetsAtOnce) {
  Click click(lines(kKey), "");
  struct Sheet {
    std::string name;
    std::vector<std::string> lines;
    Text header;  // empty: the file must stay as it was
  };
  const Sheet sheets[] = {
      {"甲.txt",
       {"1:3+4=(C)", kOptions34, "2:中国人民政治协商会是().(B)", kOptionsOrg},
       wrongHeader("1:C,", "1:B,")},
      {"reviewed.txt",
       {"已批阅,你的答案:1:C,", "已批阅,正确答案:1:B,", "1:3+4=(C)", kOptions34},
       ""},
      {"乙.txt",
       {"1:中国人民政治协商会是().(b)", kOptionsOrg, "2:3+4=( b )", kOptions34},
       kAllRight},
      {"丙.txt",
       {"1:3+4=()", kOptions34, "2:中国人民政治协商会是().(Ｄ)", kOptionsOrg},
       wrongHeader("1:,2:D,", "1:B,2:B,")},
  };
  FakePlatform::DialogAnswer& picked = click.platform.dialogAnswers.back();
  picked.nativePath = click.folder.file("gone.txt");  // picked, then removed
  for (const Sheet& sheet : sheets) {
    writeBytes(click.folder.file(sheet.name), lines(sheet.lines));
    picked.morePaths.push_back(click.folder.file(sheet.name));
  }
  click.run();

  for (const Sheet& sheet : sheets) {
    SCOPED_TRACE(sheet.name);
    EXPECT_EQ(readBytes(click.folder.file(sheet.name)), sheet.header + lines(sheet.lines));
  }
  EXPECT_FALSE(std::filesystem::exists(click.folder.file("gone.txt")));
  EXPECT_EQ(click.platform.texts[Control::提示编辑框], gbk("已批阅3份"));
  for (const FileName& opened : click.platform.openedDocuments) {
    for (const Sheet& sheet : sheets) {
      EXPECT_NE(opened, FileName::fromNative(click.folder.file(sheet.name)));
    }
  }
}

}  // namespace
}  // namespace drill
