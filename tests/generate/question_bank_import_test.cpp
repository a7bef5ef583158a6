// 导入题目: which bank is loaded, how it is cut into lines, and what the window shows.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "data/default_bank.h"
#include "generate/generation_handlers.h"
#include "support/fake_platform.h"
#include "support/temp_files.h"

namespace drill {
namespace {

using ::drill::testing::FakePlatform;
using ::drill::testing::gbk;
using ::drill::testing::ScratchFolder;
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

enum class Pick {
  kCancel,          // the dialog is cancelled
  kFile,            // a file with `content` is confirmed
  kReadOnlyFile,    // as kFile, with the file's write bits removed
  kMissingFile,     // a path that names nothing is confirmed
  kFolder,          // a folder is confirmed
  kPromptNamedFile  // cancel, while a file named like the prompt lies in the folder
};

struct Case {
  const char* what;
  Pick pick;
  std::string content;
  std::optional<std::vector<std::string>> lines;  // nullopt: the built-in bank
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
      {"missing file", Pick::kMissingFile, "", std::nullopt},
      {"folder", Pick::kFolder, "", std::nullopt},
      {"prompt-named file", Pick::kPromptNamedFile, "p1\r\np2\r\n", {{"p1", "p2"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ScratchFolder folder;
    FakePlatform platform;
    Session session;
    listAppend(session.questionBank, std::string("old line"));
    platform.texts[Control::抽提数编辑框] = "7";

    const std::filesystem::path bank = folder.path() / "bank.txt";
    switch (c.pick) {
      case Pick::kCancel:
        break;
      case Pick::kFile:
      case Pick::kReadOnlyFile:
        writeBytes(bank, c.content);
        if (c.pick == Pick::kReadOnlyFile) ::chmod(bank.c_str(), 0444);
        platform.dialogAnswers.push_back({true, bank.string()});
        break;
      case Pick::kMissingFile:
        platform.dialogAnswers.push_back({true, (folder.path() / "none.txt").string()});
        break;
      case Pick::kFolder:
        std::filesystem::create_directory(bank);
        platform.dialogAnswers.push_back({true, bank.string()});
        break;
      case Pick::kPromptNamedFile:
        writeBytes("需打乱题库文本文件,取消为默认.", c.content);
        break;
    }

    importQuestionBank(platform, session);

    ASSERT_EQ(platform.dialogCalls.size(), 1u);
    EXPECT_EQ(platform.dialogCalls[0].initialName, gbk("需打乱题库文本文件,取消为默认."));
    EXPECT_EQ(platform.dialogCalls[0].filter, gbk("文本文件(*.txt)|*.txt|所有文件(*.*)|*.*"));
    const std::vector<std::string> expected = c.lines ? *c.lines : defaultBankLines();
    EXPECT_EQ(session.questionBank.items(), expected);
    EXPECT_EQ(platform.texts[Control::提示编辑框], gbk(c.lines ? "可生成习题" : "已导入默认"));
    EXPECT_EQ(platform.texts[Control::抽提数编辑框], std::to_string(expected.size()));
    EXPECT_TRUE(platform.messages.empty());
  }
}

}  // namespace
}  // namespace drill
