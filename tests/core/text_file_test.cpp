// A text file in one buffer: where its text ends, its lines as views into that buffer,
// and the buffer staying put when the file value moves.
#include "core/text_file.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "support/temp_files.h"

namespace drill {
namespace {

using Lines = std::vector<std::string>;
using testing::TempFolder;
using testing::writeBytes;

Lines linesOf(const TextFile& file) { return Lines(file.lines().begin(), file.lines().end()); }

// Every line lies inside the file's own text.
void expectLinesInText(const TextFile& file) {
  const std::string_view text = file.text();
  for (std::string_view line : file.lines()) {
    EXPECT_GE(line.data(), text.data());
    EXPECT_LE(line.data() + line.size(), text.data() + text.size());
  }
}

struct Case {
  const char* what;
  std::string bytes;
  std::string text;
  Lines lines;
};

const Case kCases[] = {
    {"empty", "", "", {}},
    {"CR LF lines", "a//1\r\nb//2\r\n", "a//1\r\nb//2\r\n", {"a//1", "b//2"}},
    {"no final break", "l1\r\nl2", "l1\r\nl2", {"l1", "l2"}},
    {"blank line", "l1\r\n\r\nl2\r\n", "l1\r\n\r\nl2\r\n", {"l1", "", "l2"}},
    {"only one break", "\r\n", "\r\n", {""}},
    {"LF lines", "a\nb\n", "a\nb\n", {"a", "b"}},
    {"mixed breaks", "a\r\nb\nc", "a\r\nb\nc", {"a", "b", "c"}},
    {"CR alone is no break", "a\rb\r", "a\rb\r", {"a\rb\r"}},
    {"NUL ends the text", std::string("a\r\nb\0c\r\nd", 9), "a\r\nb", {"a", "b"}},
    {"Ctrl-Z ends the text", "x\r\ny\x1az", "x\r\ny", {"x", "y"}},
    {"Ctrl-Z at the start", "\x1a\r\nq", "", {}},
    {"a trail byte 1A ends nothing", "\xb0\x1a\r\nq", "\xb0\x1a\r\nq", {"\xb0\x1a", "q"}},
    {"a lead byte before NUL goes too", std::string("q\r\na\x81\0b", 7), "q\r\na", {"q", "a"}},
};

TEST(TextFile, FromBytesEndsTheTextAndCutsTheLines) {
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    const TextFile file = TextFile::fromBytes(c.bytes);
    EXPECT_EQ(file.text(), c.text);
    EXPECT_EQ(linesOf(file), c.lines);
    EXPECT_EQ(file.empty(), c.lines.empty());
    expectLinesInText(file);

    const TextFile fromText = TextFile::fromText(c.bytes);
    EXPECT_EQ(fromText.text(), c.text);
    EXPECT_EQ(linesOf(fromText), c.lines);
  }
}

TEST(TextFile, ReadTextFileReadsTheSameFromDisk) {
  TempFolder folder;
  for (const Case& c : kCases) {
    SCOPED_TRACE(c.what);
    writeBytes(folder.path() / "bank.txt", c.bytes);
    const FileResult<TextFile> file = readTextFile(FileName::fromNative(folder.file("bank.txt")));
    ASSERT_TRUE(file);
    EXPECT_EQ(file.value().text(), c.text);
    EXPECT_EQ(linesOf(file.value()), c.lines);
  }
}

TEST(TextFile, ReadTextFileFailsAsTheFileRead) {
  TempFolder folder;
  const FileResult<TextFile> missing =
      readTextFile(FileName::fromNative(folder.file("missing.txt")));
  EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);
  EXPECT_TRUE(missing.value().empty());
  const FileResult<TextFile> directory = readTextFile(FileName::fromNative(folder.path()));
  EXPECT_EQ(directory.error(), std::errc::is_a_directory);
}

// The lines point into the text buffer, which lives on the heap: moving the file value
// (into a result, a vector, the window's state) must not leave them dangling.
TEST(TextFile, MovingKeepsTheLinesValid) {
  // Long enough that no short-string buffer could hold it inside the object.
  std::string bytes;
  for (int i = 0; i < 200; ++i) bytes += "q" + std::to_string(i) + "//a//b//c//d\r\n";
  TextFile original = TextFile::fromBytes(bytes);
  const Lines expected = linesOf(original);
  ASSERT_EQ(expected.size(), 200u);

  TextFile moved = std::move(original);
  EXPECT_EQ(linesOf(moved), expected);
  expectLinesInText(moved);

  std::vector<TextFile> files;
  files.push_back(std::move(moved));
  for (int i = 0; i < 20; ++i) files.push_back(TextFile::fromText("x" + std::to_string(i)));
  EXPECT_EQ(linesOf(files.front()), expected);
  expectLinesInText(files.front());

  TextFile assigned = TextFile::fromText("old\r\nlines\r\n");
  assigned = std::move(files.front());
  EXPECT_EQ(linesOf(assigned), expected);
  expectLinesInText(assigned);

  // A short text, which a string would keep inside the object itself.
  TextFile shortFile = TextFile::fromText("a\nb");
  TextFile shortMoved = std::move(shortFile);
  EXPECT_EQ(linesOf(shortMoved), (Lines{"a", "b"}));
  expectLinesInText(shortMoved);
}

TEST(TextFile, ADefaultFileIsEmpty) {
  const TextFile file;
  EXPECT_TRUE(file.empty());
  EXPECT_TRUE(file.text().empty());
  EXPECT_TRUE(file.lines().empty());
}

}  // namespace
}  // namespace drill
