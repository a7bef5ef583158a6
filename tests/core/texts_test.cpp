// The catalogue of fixed texts: each code-page-936 text the build made is the UTF-8 text
// written in core/texts.txt, converted back by the program's own converter.
#include "core/texts.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>

#include "core/codepage.h"
#include "core/text.h"

namespace drill {
namespace {

TEST(TextsCatalogue, EveryTextConvertsBackToItsUtf8Form) {
  ASSERT_GT(std::size(texts::kCatalogue), 0u);
  for (const texts::CatalogueEntry& entry : texts::kCatalogue) {
    SCOPED_TRACE(std::string(entry.name) + " = " + std::string(entry.utf8));
    EXPECT_EQ(cp936ToUtf8(entry.text), entry.utf8);
    EXPECT_EQ(utf8ToCp936(entry.utf8), entry.text);
  }
}

// A text must survive as a Text and in a file: no NUL, and no Ctrl-Z, which ends the text
// when a file is read back.
TEST(TextsCatalogue, TextsHoldNoEndOfTextByteAndNamesAreUnique) {
  std::set<std::string_view> names;
  for (const texts::CatalogueEntry& entry : texts::kCatalogue) {
    SCOPED_TRACE(entry.name);
    EXPECT_EQ(entry.text.find('\0'), std::string_view::npos);
    EXPECT_EQ(entry.text.find('\x1a'), std::string_view::npos);
    EXPECT_TRUE(names.insert(entry.name).second);
  }
}

// The escapes of the catalogue file become their bytes: the default text of the output
// box has three CR LF line breaks and no backslash left.
TEST(TextsCatalogue, EscapesBecomeTheirBytes) {
  const std::string_view output = texts::defaultOutput;
  EXPECT_EQ(findText(output, "\\"), -1);  // a walk by characters: 5C can be a trail byte
  size_t breaks = 0;
  for (size_t at = output.find("\r\n"); at != std::string_view::npos;
       at = output.find("\r\n", at + 2)) {
    ++breaks;
  }
  EXPECT_EQ(breaks, 3u);
  EXPECT_TRUE(output.ends_with("\r\n"));
}

}  // namespace
}  // namespace drill
