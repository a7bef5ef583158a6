// File names: program texts become UTF-8 once; native names keep their bytes.
#include "core/file_name.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "core/codepage.h"

namespace drill {
namespace {

TEST(FileNameTest, FromTextConvertsToUtf8AndBack) {
  const Text sheet = "\xb4\xf2\xc2\xd2\xb5\xc4\xcf\xb0\xcc\xe2[1].txt";  // 打乱的习题[1].txt
  const FileName name = FileName::fromText(sheet);
  EXPECT_EQ(name.native(), "打乱的习题[1].txt");
  EXPECT_EQ(name.toText(), sheet);
  EXPECT_TRUE(FileName::fromText("").empty());
  EXPECT_TRUE(FileName().empty());
}

// A native name keeps its bytes; its text (for messages) is the inner form, which holds
// every character, so the text converts back to the name. Bytes that are no UTF-8 become
// U+FFFD in the text.
TEST(FileNameTest, NativeNamesKeepTheirBytes) {
  struct Case {
    std::string native;
    std::string textAsUtf8;         // innerToUtf8 of the text
    std::optional<Text> exactText;  // the text's bytes, where code page 936 has them all
  } cases[] = {
      {"/tmp/a.txt", "/tmp/a.txt", "/tmp/a.txt"},
      {"/home/😀/𠀀.txt", "/home/😀/𠀀.txt", std::nullopt},
      {"/tmp/\xff\xfe.txt", "/tmp/\xef\xbf\xbd\xef\xbf\xbd.txt", std::nullopt},  // not UTF-8
      {"/tmp/中.txt", "/tmp/中.txt", "/tmp/\xd6\xd0.txt"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.native);
    const FileName name = FileName::fromNative(c.native);
    EXPECT_EQ(name.native(), c.native);
    EXPECT_EQ(innerToUtf8(name.toText()), c.textAsUtf8);
    if (c.exactText) {
      EXPECT_EQ(name.toText(), *c.exactText);
    }
    // Nothing becomes "?": the old lossy form named no folder the user could find.
    EXPECT_EQ(name.toText().find('?'), std::string::npos);
  }
  EXPECT_EQ(FileName::fromNative("a"), FileName::fromText("a"));
  EXPECT_EQ(FileName::fromText(FileName::fromNative("/home/😀/𠀀.txt").toText()).native(),
            "/home/😀/𠀀.txt");
}

TEST(FileNameTest, ChildFolderAndLeaf) {
  struct Case {
    std::string folder, name, child;
  } children[] = {
      {"/a", "b.txt", "/a/b.txt"},
      {"/a/", "b.txt", "/a/b.txt"},
      {"/", "b.txt", "/b.txt"},
      {"", "b.txt", "b.txt"},
      {"/home/😀", "打乱的习题[1].txt", "/home/😀/打乱的习题[1].txt"},
#ifdef _WIN32
      // Windows paths keep the folder's own separator.
      {"C:\\a", "b", "C:\\a\\b"},
      {"C:\\a\\", "b", "C:\\a\\b"},
      {"C:\\a/c", "b", "C:\\a/c/b"},
#else
      // Elsewhere than on Windows a backslash is part of a name.
      {"C:\\a", "b", "C:\\a/b"},
#endif
  };
  for (const Case& c : children) {
    SCOPED_TRACE(c.folder + " + " + c.name);
    const FileName child = FileName::fromNative(c.folder).child(FileName::fromNative(c.name));
    EXPECT_EQ(child.native(), c.child);
    // The parts come back apart, except for what the separator rule merges.
    if (!c.folder.empty() && c.folder.back() != '/' && c.folder.back() != '\\') {
      EXPECT_EQ(child.folder().native(), c.folder);
      EXPECT_EQ(child.leaf().native(), c.name);
    }
  }

  struct Split {
    std::string path, folder, leaf;
  } splits[] = {
      {"/a/b.txt", "/a", "b.txt"},
      {"/a/b/c", "/a/b", "c"},
      {"/a", "/", "a"},
      {"/", "/", ""},
      {"a/b", "a", "b"},
      {"b.txt", "", "b.txt"},
      {"", "", ""},
      {"/a/", "/a", ""},
      {"/home/😀/中.txt", "/home/😀", "中.txt"},
  };
  for (const Split& c : splits) {
    SCOPED_TRACE(c.path);
    const FileName name = FileName::fromNative(c.path);
    EXPECT_EQ(name.folder().native(), c.folder);
    EXPECT_EQ(name.leaf().native(), c.leaf);
  }
}

}  // namespace
}  // namespace drill
