// 导入题目: which bank is loaded, how it is cut into lines, what the window shows, and
// what a file that cannot be read gives.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/file.h"
#include "data/default_bank.h"
#include "generate/bank_report.h"
#include "generate/generation_handlers.h"
#include "support/fake_platform.h"
#include "support/temp_files.h"

namespace drill {
namespace {

using ::drill::testing::FakePlatform;
using ::drill::testing::gbk;
using ::drill::testing::TempFolder;
using ::drill::testing::writeBytes;

// The built-in bank cut at CR LF, written out here rather than taken from the code
// under test.
std::vector<std::string> defaultBankLines() {
  std::vector<std::string> lines;
  const std::string_view bank = defaultBank();
  size_t start = 0;
  while (start < bank.size()) {
    const size_t end = bank.find("\r\n", start);
    if (end == std::string_view::npos) {
      lines.emplace_back(bank.substr(start));
      break;
    }
    lines.emplace_back(bank.substr(start, end - start));
    start = end + 2;
  }
  return lines;
}

std::vector<std::string> linesOf(const TextFile& bank) {
  return std::vector<std::string>(bank.lines().begin(), bank.lines().end());
}

enum class Pick {
  kCancel,          // the dialog is cancelled
  kFile,            // a file with `content` is confirmed
  kReadOnlyFile,    // as kFile, with the file's write bits removed
  kPromptNamedFile  // cancel, while a file named like the prompt lies in the folder
};

struct Case {
  const char* what;
  Pick pick;
  std::string content;
  std::optional<std::vector<std::string>> lines;  // nullopt: the built-in bank
};

// One window: a scratch start folder, the fake platform and the state between clicks,
// which holds an old bank that every import must drop.
struct Import {
  TempFolder start;
  FakePlatform platform;
  PickedFolder folder{FileName::fromNative(start.path().string())};
  GenerationState state;

  Import() {
    state.bank = TextFile::fromText("old line\r\n");
    platform.texts[Control::抽提数编辑框] = "7";
    platform.texts[Control::样本编辑框] = "old output";
  }
  void run() { importQuestionBank(platform, folder, state); }
};

TEST(ImportQuestionBank, LoadsTheRightBankAndReportsIt) {
  const Case cases[] = {
      {"cancel", Pick::kCancel, "", std::nullopt},
      {"CR LF lines", Pick::kFile, "a//1\r\nb//2\r\n", {{"a//1", "b//2"}}},
      {"no final break", Pick::kFile, "l1\r\nl2", {{"l1", "l2"}}},
      {"blank line", Pick::kFile, "l1\r\n\r\nl2\r\n", {{"l1", "", "l2"}}},
      {"only one break", Pick::kFile, "\r\n", {{""}}},
      {"empty file", Pick::kFile, "", {{}}},
      {"LF lines", Pick::kFile, "a\nb\n", {{"a", "b"}}},
      {"mixed breaks", Pick::kFile, "a\r\nb\nc", {{"a", "b", "c"}}},
      {"CR alone is no break", Pick::kFile, "a\rb\r", {{"a\rb\r"}}},
      {"NUL ends the text", Pick::kFile, std::string("a\r\nb\0c\r\nd", 9), {{"a", "b"}}},
      {"Ctrl-Z ends the text", Pick::kFile, "x\r\ny\x1az", {{"x", "y"}}},
      {"read-only file is read", Pick::kReadOnlyFile, "r\r\n", {{"r"}}},
      {"prompt-named file", Pick::kPromptNamedFile, "p1\r\np2\r\n", {{"p1", "p2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Import import;
    const std::filesystem::path bank = import.start.path() / "bank.txt";
    switch (c.pick) {
      case Pick::kCancel:
        break;
      case Pick::kFile:
      case Pick::kReadOnlyFile:
        writeBytes(bank, c.content);
        if (c.pick == Pick::kReadOnlyFile) ::chmod(bank.c_str(), 0444);
        import.platform.dialogAnswers.push_back({true, bank.string(), {}});
        break;
      case Pick::kPromptNamedFile:
        // In the folder of the last pick, which is where the dialog opened.
        writeBytes(import.start.path() / "需打乱题库文本文件,取消为默认.", c.content);
        break;
    }

    import.run();

    const FakePlatform& platform = import.platform;
    ASSERT_EQ(platform.dialogCalls.size(), 1u);
    EXPECT_EQ(platform.dialogCalls[0].initialName, gbk("需打乱题库文本文件,取消为默认."));
    EXPECT_EQ(platform.dialogCalls[0].folder, import.folder.folder());
    EXPECT_FALSE(platform.dialogCalls[0].multiple);
    ASSERT_EQ(platform.dialogCalls[0].filters.size(), 2u);
    EXPECT_EQ(platform.dialogCalls[0].filters[0].description, gbk("文本文件(*.txt)"));
    EXPECT_EQ(platform.dialogCalls[0].filters[0].patterns, "*.txt");
    EXPECT_EQ(platform.dialogCalls[0].filters[1].patterns, "*.*");

    const std::vector<std::string> expected = c.lines ? *c.lines : defaultBankLines();
    EXPECT_EQ(linesOf(import.state.bank), expected);
    EXPECT_EQ(import.platform.texts[Control::提示编辑框],
              gbk(c.lines ? "可生成习题" : "已导入默认"));
    EXPECT_EQ(import.platform.texts[Control::抽提数编辑框], std::to_string(expected.size()));
    EXPECT_TRUE(platform.messages.empty());
  }
}

// After the import 样本编辑框 holds the report on the bank just loaded, under the
// settings in the window.
TEST(ImportQuestionBank, ShowsTheBankReport) {
  struct Case {
    const char* what;
    const char* labels;
    std::string content;  // UTF-8
    const char* report;   // UTF-8
  };
  const Case cases[] = {
      {"a clean bank", "A:,B:,C:,D:", "q1//a//b//c//d\r\nq2//a//b//c//d\r\n",
       "题库共2题,未发现问题."},
      {"faults", "A:,B:,C:,D:", "q1//a//b//c\r\n\r\nq3//QS//qs//x//y\r\n",
       "答案少于题标数,生成时跳过:1行,第1行\r\n"
       "选项不计大小写和全半角时相同,容易混淆:1行,第3行\r\n"
       "空行或没有分隔符:1行,第2行\r\n"},
      {"under the window's labels", "A:,B:,C:", "q1//a//b//c\r\n", "题库共1题,未发现问题."},
      // Other formats are converted first; the report tells the file's own lines.
      {"a numbered paper", "A:,B:,C:,D:",
       "一、选择题\r\n1. 中国的首都是（ ）\r\nA. 上海 B. 北京 C. 广州 D. 深圳\r\n答案：B\r\n"
       "2. 3+4=\r\nA. 6 B. 7 C. 8 D. 9\r\n答案：B\r\n",
       "识别为编号试卷,转换2题.\r\n题目中有括号,学生可能把答案写在里面:1行,第2行\r\n"},
      {"a paper question without an answer", "A:,B:,C:,D:",
       "1. 冰是\r\nA. 固体 B. 液体 C. 气体 D. 火\r\n2. 3+4=\r\nA. 6 B. 7 C. 8 D. 9\r\n"
       "答案：B\r\n",
       "识别为编号试卷,转换1题.\r\n没有找到答案,未转换:1行,第1行\r\n"},
      {"a spreadsheet's fault by its row",
       "A:,B:,C:,D:", "题目,选项A,选项B,选项C,选项D,答案\r\nq1,a,b,c,d,A\r\nq2,QS,qs,x,y,C\r\n",
       "识别为表格,转换2题.\r\n选项不计大小写和全半角时相同,容易混淆:1行,第3行\r\n"},
      {"our line format with an option that names others",
       "A:,B:,C:,D:", "q1//a//b//c//d\r\nq2//A和B//a//b//c\r\n",
       "选项用字母指代其他选项,打乱后意思会变:1行,第2行\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Import import;
    import.platform.texts[Control::题标编辑框] = c.labels;
    writeBytes(import.start.path() / "bank.txt", gbk(c.content));
    import.platform.dialogAnswers.push_back(
        {true, (import.start.path() / "bank.txt").string(), {}});

    import.run();

    EXPECT_EQ(import.platform.texts[Control::样本编辑框], gbk(c.report));
  }

  // The built-in bank gets its report too.
  Import builtIn;
  builtIn.run();
  EXPECT_EQ(builtIn.platform.texts[Control::样本编辑框],
            bankReport(builtIn.state.bank.lines(), Settings()));
}

// A picked file that cannot be read is a failure the teacher must see: an error box
// naming the file with the system's reason, and no bank at all, rather than the
// built-in bank in its place.
TEST(ImportQuestionBank, AnUnreadablePickedFileIsReportedAndLeavesNoBank) {
  enum class Obstacle { kMissing, kFolder, kFifo };
  struct Case {
    const char* what;
    Obstacle obstacle;
    std::errc error;
  };
  const Case cases[] = {
      {"a file that vanished", Obstacle::kMissing, std::errc::no_such_file_or_directory},
      {"a folder", Obstacle::kFolder, std::errc::is_a_directory},
      {"a pipe", Obstacle::kFifo, std::errc::invalid_argument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Import import;
    const std::filesystem::path picked = import.start.path() / "题库.txt";
    switch (c.obstacle) {
      case Obstacle::kMissing:
        break;
      case Obstacle::kFolder:
        std::filesystem::create_directory(picked);
        break;
      case Obstacle::kFifo:
        ASSERT_EQ(::mkfifo(picked.c_str(), 0644), 0);
        break;
    }
    import.platform.dialogAnswers.push_back({true, picked.string(), {}});

    import.run();

    const FakePlatform& platform = import.platform;
    ASSERT_EQ(platform.messages.size(), 1u);
    const FakePlatform::MessageCall& message = platform.messages[0];
    EXPECT_EQ(message.message,
              concatText(gbk("无法读取题库文件:\n"), FileName::fromNative(picked.string()).toText(),
                         "\n", gbk("原因:"), errorText(std::make_error_code(c.error))));
    EXPECT_NE(message.message.find(gbk("题库.txt")), std::string::npos);
    EXPECT_EQ(message.title, gbk("导入题目失败"));
    EXPECT_EQ(message.icon, MessageIcon::Error);
    EXPECT_EQ(message.buttons, MessageButtons::Ok);
    EXPECT_EQ(message.modality, Modality::System);

    EXPECT_TRUE(import.state.bank.empty());
    EXPECT_EQ(platform.texts.at(Control::提示编辑框), gbk("未导入题库"));
    EXPECT_EQ(platform.texts.at(Control::抽提数编辑框), "7");
    EXPECT_EQ(platform.texts.at(Control::样本编辑框), "old output");
  }
}

// A Word file, a PDF or a photo picked in place of a text is no bank: the message says
// what it is and how to save its questions as a text, and no bank is left.
TEST(ImportQuestionBank, ADocumentPickedInPlaceOfATextIsReportedAndLeavesNoBank) {
  struct Case {
    const char* file;
    std::string bytes;
    const char* says;  // UTF-8
  };
  const Case cases[] = {
      {"试卷.docx", std::string("PK\x03\x04\x14\x00\x06\x00word/document.xml", 25),
       "这是Word或Excel文件"},
      {"试卷.pdf", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n1 0 obj\n", "这是PDF文件"},
      {"试卷.jpg", std::string("\xFF\xD8\xFF\xE0\x00\x10JFIF", 10), "这是图片"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.file);
    Import import;
    const std::filesystem::path picked = import.start.path() / c.file;
    writeBytes(picked, c.bytes);
    import.platform.dialogAnswers.push_back({true, picked.string(), {}});

    import.run();

    const FakePlatform& platform = import.platform;
    ASSERT_EQ(platform.messages.size(), 1u);
    EXPECT_EQ(platform.messages[0].message.rfind(gbk("无法读取题库文件:\n"), 0), 0u);
    EXPECT_NE(platform.messages[0].message.find(gbk(c.says)), std::string::npos);
    EXPECT_NE(platform.messages[0].message.find(gbk("文本文件(.txt)")), std::string::npos);
    EXPECT_EQ(platform.messages[0].title, gbk("导入题目失败"));
    EXPECT_TRUE(import.state.bank.empty());
    EXPECT_EQ(platform.texts.at(Control::提示编辑框), gbk("未导入题库"));
    EXPECT_EQ(platform.texts.at(Control::样本编辑框), "old output");
  }
}

// Cancel is no failure: nothing is shown but the status, and the built-in bank loads.
TEST(ImportQuestionBank, CancelStaysSilent) {
  Import import;
  import.run();
  EXPECT_TRUE(import.platform.messages.empty());
  EXPECT_TRUE(import.platform.clipboardCalls.empty());
  EXPECT_TRUE(import.platform.openedDocuments.empty());
  EXPECT_EQ(linesOf(import.state.bank), defaultBankLines());
  EXPECT_EQ(import.folder.folder().native(), import.start.path().string());
}

// A confirmed pick moves the folder that later dialogs open in and sheets go to.
TEST(ImportQuestionBank, APickedBankMovesThePickedFolder) {
  Import import;
  TempFolder banks;
  writeBytes(banks.path() / "bank.txt", "q//a//b//c//d\r\n");
  import.platform.dialogAnswers.push_back({true, (banks.path() / "bank.txt").string(), {}});
  import.run();
  EXPECT_EQ(import.folder.folder().native(), banks.path().string());

  import.run();  // cancelled: the dialog opens where the last pick was
  ASSERT_EQ(import.platform.dialogCalls.size(), 2u);
  EXPECT_EQ(import.platform.dialogCalls[1].folder.native(), banks.path().string());
  EXPECT_EQ(import.folder.folder().native(), banks.path().string());
}

}  // namespace
}  // namespace drill
