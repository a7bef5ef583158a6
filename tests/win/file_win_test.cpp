// The Windows file functions on a real (Wine or Windows) file system: names in UTF-16
// end to end, the odd things a Windows disk holds (read-only and hidden attributes,
// device names, paths past 260 characters), and writes that never lose a file.
#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/file.h"
#include "support/temp_files.h"

namespace drill {
namespace {

namespace fs = std::filesystem;
using testing::readBytes;
using testing::TempFolder;
using testing::writeBytes;

std::string utf8Of(const fs::path& path) {
  const std::u8string name = path.u8string();
  return std::string(name.begin(), name.end());
}

fs::path pathOf(std::string_view utf8) { return fs::path(std::u8string(utf8.begin(), utf8.end())); }

class FileWinTest : public ::testing::Test {
 protected:
  FileName file(std::string_view utf8Leaf) const {
    return FileName::fromNative(utf8Of(folder_.path() / pathOf(utf8Leaf)));
  }
  fs::path path(std::string_view utf8Leaf) const { return folder_.path() / pathOf(utf8Leaf); }

  // The folder's entries as UTF-8, to see that no temporary file stayed behind.
  std::vector<std::string> entries() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(folder_.path())) {
      names.push_back(utf8Of(entry.path().filename()));
    }
    return names;
  }

  TempFolder folder_;
};

// Names outside code page 1252 and 936 reach the disk as the same characters: the
// file is found under its UTF-16 name by another API, and read back whole.
TEST_F(FileWinTest, NamesKeepEveryCharacter) {
  const std::string names[] = {
      "plain.txt",
      "打乱的习题[1].txt",
      "\xf0\xa0\xae\xb7 beyond code page 936.txt",  // 𠮷
      "Ölçü ёж.txt",
      "with  two spaces and a dot.",
  };
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    const std::string bytes = "\xd6\xd0" + name + std::string("\0\x1a\r\n", 4);
    ASSERT_TRUE(writeFileBytes(file(name), bytes).ok());
    EXPECT_EQ(readBytes(path(name)), bytes);
    const FileResult<Bytes> read = readFileBytes(file(name));
    ASSERT_TRUE(read.ok()) << read.error().message();
    EXPECT_EQ(read.value(), bytes);
  }
}

// In pieces of whole lines, the file comes whole, under a name beyond code page 936.
TEST_F(FileWinTest, ReadFileLinesGivesWholeLines) {
  const std::string bytes = "1:a\r\n" + std::string(20, 'q') + "\n\n2:\xd6\xd0\nend";
  writeBytes(path("\xf0\xa0\xae\xb7.txt"), bytes);
  EXPECT_EQ(testing::readInLinePieces(file("\xf0\xa0\xae\xb7.txt"), 4), bytes);
}

TEST_F(FileWinTest, ReadFailsWithTheReason) {
  fs::create_directory(path("folder"));
  struct Case {
    const char* what;
    FileName name;
    std::errc expected;
  } cases[] = {
      {"empty name", FileName(), std::errc::no_such_file_or_directory},
      {"missing file", file("missing.txt"), std::errc::no_such_file_or_directory},
      {"missing folder", file("nowhere/a.txt"), std::errc::no_such_file_or_directory},
      {"folder", file("folder"), std::errc::is_a_directory},
      {"folder with a slash", FileName::fromNative(utf8Of(path("folder")) + "\\"),
       std::errc::is_a_directory},
      // A device reads for ever or not at all; only files on a disk are taken.
      {"device", FileName::fromNative("NUL"), std::errc::invalid_argument},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const FileResult<Bytes> read = readFileBytes(c.name);
    EXPECT_FALSE(read.ok());
    EXPECT_EQ(read.error(), c.expected) << read.error().message();
  }
}

// Both separators, and paths longer than the 260 characters of the old Windows limit.
TEST_F(FileWinTest, ForwardSlashesAndLongPaths) {
  const std::string forward = utf8Of(folder_.path()) + "/forward.txt";
  ASSERT_TRUE(writeFileBytes(FileName::fromNative(forward), "f").ok());
  EXPECT_EQ(readBytes(path("forward.txt")), "f");

  fs::path deep = folder_.path();
  for (int level = 0; level < 4; ++level) deep /= std::string(80, static_cast<char>('a' + level));
  std::error_code made;
  fs::create_directories(deep, made);
  if (made) GTEST_SKIP() << "this file system takes no long paths: " << made.message();
  const FileName longName = FileName::fromNative(utf8Of(deep / "习题.txt"));
  ASSERT_GT(longName.native().size(), 300u);
  const WriteResult written = writeFileBytes(longName, "deep");
  ASSERT_TRUE(written.ok()) << written.error().message();
  const FileResult<Bytes> read = readFileBytes(longName);
  ASSERT_TRUE(read.ok()) << read.error().message();
  EXPECT_EQ(read.value(), "deep");
}

TEST_F(FileWinTest, ReplacingLeavesOnlyTheNewFile) {
  writeBytes(path("sheet.txt"), "old content that is longer");
  ASSERT_TRUE(writeFileBytes(file("sheet.txt"), "new").ok());
  EXPECT_EQ(readBytes(path("sheet.txt")), "new");
  EXPECT_EQ(entries(), std::vector<std::string>{"sheet.txt"});

  // Several megabytes, so that reading and writing go round their loops.
  std::string big(3 << 20, '\0');
  for (size_t i = 0; i < big.size(); ++i) big[i] = static_cast<char>(i * 7 + i / 4096);
  ASSERT_TRUE(writeFileBytes(file("sheet.txt"), big).ok());
  const FileResult<Bytes> read = readFileBytes(file("sheet.txt"));
  ASSERT_TRUE(read.ok());
  EXPECT_TRUE(read.value() == big);
  EXPECT_EQ(entries(), std::vector<std::string>{"sheet.txt"});
}

TEST_F(FileWinTest, PiecesGoInOrderIntoOneReplacement) {
  writeBytes(path("summary.csv"), "old");
  const WriteResult written = writeFilePieces(file("summary.csv"), [](const PieceSink& sink) {
    for (const char* piece : {"a,", "", "b\r\n", "\xd6\xd0"}) {
      if (!sink(piece)) return;
    }
  });
  ASSERT_TRUE(written.ok()) << written.error().message();
  EXPECT_EQ(readBytes(path("summary.csv")), "a,b\r\n\xd6\xd0");
  EXPECT_EQ(entries(), std::vector<std::string>{"summary.csv"});

  // A producer that hands over nothing makes an empty file.
  ASSERT_TRUE(writeFilePieces(file("summary.csv"), [](const PieceSink&) {}).ok());
  EXPECT_EQ(readBytes(path("summary.csv")), "");
}

// The attributes a user gave the file survive its replacement; a read-only file is
// refused before anything is written, and stays exactly as it was.
TEST_F(FileWinTest, AttributesOfTheReplacedFile) {
  writeBytes(path("hidden.txt"), "h");
  ASSERT_TRUE(SetFileAttributesW(path("hidden.txt").c_str(), FILE_ATTRIBUTE_HIDDEN));
  ASSERT_TRUE(writeFileBytes(file("hidden.txt"), "h2").ok());
  EXPECT_EQ(readBytes(path("hidden.txt")), "h2");
  EXPECT_TRUE(GetFileAttributesW(path("hidden.txt").c_str()) & FILE_ATTRIBUTE_HIDDEN);

  writeBytes(path("locked.txt"), "keep me");
  ASSERT_TRUE(SetFileAttributesW(path("locked.txt").c_str(), FILE_ATTRIBUTE_READONLY));
  const WriteResult refused = writeFileBytes(file("locked.txt"), "lost");
  EXPECT_FALSE(refused.ok());
  EXPECT_EQ(refused.error(), std::errc::permission_denied) << refused.error().message();
  EXPECT_EQ(readBytes(path("locked.txt")), "keep me");
  SetFileAttributesW(path("locked.txt").c_str(), FILE_ATTRIBUTE_NORMAL);
  std::vector<std::string> names = entries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"hidden.txt", "locked.txt"}));
}

TEST_F(FileWinTest, WriteFailuresTouchNothing) {
  fs::create_directory(path("folder"));
  writeBytes(path("taken.txt"), "first");
  struct Case {
    const char* what;
    FileName name;
    bool onlyNew;
    std::errc expected;
  } cases[] = {
      {"empty name", FileName(), false, std::errc::no_such_file_or_directory},
      {"missing folder", file("nowhere/a.txt"), false, std::errc::no_such_file_or_directory},
      {"a folder's name", file("folder"), false, std::errc::is_a_directory},
      {"new file over a taken name", file("taken.txt"), true, std::errc::file_exists},
      {"new file over a folder", file("folder"), true, std::errc::is_a_directory},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const WriteResult result =
        c.onlyNew ? writeNewFileBytes(c.name, "x") : writeFileBytes(c.name, "x");
    EXPECT_FALSE(result.ok());
    EXPECT_EQ(result.error(), c.expected) << result.error().message();
  }
  EXPECT_EQ(readBytes(path("taken.txt")), "first");
  EXPECT_TRUE(fs::is_empty(path("folder")));
  std::vector<std::string> names = entries();
  std::sort(names.begin(), names.end());
  EXPECT_EQ(names, (std::vector<std::string>{"folder", "taken.txt"}));
}

TEST_F(FileWinTest, NewFileIsWrittenWhole) {
  ASSERT_TRUE(writeNewFileBytes(file("打乱的习题[2].txt"), "sheet").ok());
  EXPECT_EQ(readBytes(path("打乱的习题[2].txt")), "sheet");
  EXPECT_EQ(entries(), std::vector<std::string>{"打乱的习题[2].txt"});
}

TEST(FileWinStartTest, StartFolderIsTheCurrentDirectoryInUtf8) {
  const FileName start = startFolder();
  EXPECT_EQ(start.native(), utf8Of(fs::current_path()));
  EXPECT_FALSE(start.empty());
}

// The system's own sentence, in the inner form, without the line break Windows ends
// it with; the portable codes get the C library's text.
TEST(FileWinErrorTextTest, SystemSentenceWithoutLineBreak) {
  struct Case {
    std::error_code error;
  } cases[] = {
      {std::error_code(ERROR_FILE_NOT_FOUND, std::system_category())},
      {std::error_code(ERROR_ACCESS_DENIED, std::system_category())},
      {std::error_code(ERROR_SHARING_VIOLATION, std::system_category())},
      {std::make_error_code(std::errc::is_a_directory)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.error.message());
    const Text text = errorText(c.error);
    ASSERT_FALSE(text.empty());
    EXPECT_NE(text.back(), '\n');
    EXPECT_NE(text.back(), '\r');
    EXPECT_NE(text.back(), ' ');
    EXPECT_EQ(utf8ToInner(innerToUtf8(text)), text) << "not in the inner form";
  }
  EXPECT_NE(errorText(cases[0].error), errorText(cases[1].error));
}

}  // namespace
}  // namespace drill
