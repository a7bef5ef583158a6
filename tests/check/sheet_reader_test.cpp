// Cutting question lines and option lines of an answered sheet.
#include "check/sheet_reader.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "support/fake_platform.h"

namespace drill {
namespace {

using testing::gbk;

// The rows pin what a missing first marker gives: the cut then starts len(first) minus 2 bytes in
// and runs to the second marker. So "<<<<" in "abcdef]g" starts at byte 2 and gives "cdef", "(("
// starts at byte 0 and gives "xy", and a one-byte marker gives "".
TEST(TextBetween, EveryRowOfItsTable) {
  struct Case {
    const char* row;
    std::string text, first, second, expected;
  };
  // Each row is a label, then the text, the first marker, the second marker and the expected cut;
  // a missing or empty second marker always yields "".
  const Case cases[] = {
      {"both found", "a[xy]b]", "[", "]", "xy"},
      {"both found, first occurrence of first", "[a][b]", "[", "]", "a"},
      {"second directly after first", "a[]b", "[", "]", ""},
      {"second only before first", "]a[xy", "[", "]", ""},
      {"second missing", "a[xy", "[", "]", ""},
      {"first at the very end", "abc[", "[", "]", ""},
      {"first empty", "xy]z", "", "]", "xy"},
      {"first missing, one byte", "xy]z", "[", "]", ""},
      {"first missing, two bytes", "xy))z", "((", "))", "xy"},
      {"first missing, two-byte label", "A:X  B:Y  ", "E:", "  ", "A:X"},
      {"first missing, three bytes", "abcdef]g", "<<<", "]", "bcdef"},
      {"first missing, four bytes", "abcdef]g", "<<<<", "]", "cdef"},
      {"second empty", "a[b", "[", "", ""},
      {"text empty", "", "[", "]", ""},
      {"text empty, first empty", "", "", "]", ""},
      // 0x81 0x41 is one character whose trail byte has the value of "A".
      {"no match on a trail byte", "\x81\x41:X  A:Y  ", "A:", "  ", "Y"},
  };
  for (const Case& c : cases) {
    // The row label is printed with any failure, so a broken row can be found inside the loop.
    SCOPED_TRACE(c.row);
    EXPECT_EQ(textBetween(c.text, c.first, c.second), c.expected);
  }
}

// The wraps are searched after the line's full-width forms are folded to half width. So "（B）"
// becomes "(B)" before matching, and a wrap given in full width can never match.
TEST(RewriteQuestionLine, ReplacesTheNumberColonAndDoublesTheLastWraps) {
  struct Case {
    const char* name;
    Text line, separator, leftWrap, rightWrap, expected;
  };
  // Only the first colon is replaced, half or full width, and a line without one gets no separator
  // at all.
  const Case cases[] = {
      {"brackets inside the question", gbk("3:中国人民政治协商会是().(B)"), "//", "(", ")",
       gbk("3//中国人民政治协商会是().((B))")},
      {"full-width colon and brackets", gbk("3：问题（ｂ）"), "//", "(", ")", gbk("3//问题((b))")},
      {"only the first colon", "3:a:b(B)", "//", "(", ")", "3//a:b((B))"},
      {"no colon", "q(B)", "//", "(", ")", "q((B))"},
      {"other separator", "3:q(B)", "#", "(", ")", "3#q((B))"},
      {"empty bracket", "3:q()", "//", "(", ")", "3//q(())"},
      {"empty wraps", "3:q(B)", "//", "", "", "3//q(B)"},
      {"full-width wrap is never found", gbk("3:q（B）"), "//", gbk("（"), gbk("）"), "3//q(B)"},
      {"letter wrap: other case after the last exact one", "1:q<bzZ", "//", "<", "z",
       "1//q<<bzzzz"},
      {"letter wrap: no exact one, doubled from the start", "1:Zq<b", "//", "<", "z", "1//zzq<<b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(rewriteQuestionLine(c.line, c.separator, c.leftWrap, c.rightWrap), c.expected);
  }
}

// The label is matched against the line folded to upper-case half width, and the cut ends at the
// next two blanks.
TEST(ExtractOptionText, CutsUnderTheLabelInUpperCaseHalfWidth) {
  // These are four options, each ended by two blanks, shared by the first two rows.
  const Text line = gbk("A:权利机关  B:爱国统一战线组织  C:民间社团组织  D:政权组织形式  ");
  struct Case {
    const char* name;
    Text line, label, expected;
  };
  // A label that is missing falls back to the cut rule shown in TextBetween. "b:" is two bytes, so
  // the cut runs from the start to the first blank pair, giving "A:X".
  const Case cases[] = {
      {"middle label", line, "B:", gbk("爱国统一战线组织")},
      {"last label", line, "D:", gbk("政权组织形式")},
      {"lower-case label on the sheet", "a:x  b:y  ", "B:", "Y"},
      {"lower-case configured label: missing", "A:x  B:y  ", "b:", "A:X"},
      {"full-width label, lower-case full-width text stays lower", gbk("Ａ：ｐＨ值  "),
       "A:", gbk("pH值")},
      {"two blanks inside the text end it", "A:x  y  B:z  ", "A:", "X"},
      {"no trailing blanks", "A:x", "A:", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(extractOptionText(c.line, c.label), c.expected);
  }
}

// The option as it stands: no folding, so that options differing only in case or width
// stay apart; a label that occurs only folded gives nothing.
TEST(ExtractRawOptionText, CutsUnderTheLabelAsItStands) {
  struct Case {
    const char* name;
    Text line, label;
    // std::nullopt means the label never occurs as written, while "" means it occurs with nothing
    // before the next two blanks or line end.
    std::optional<Text> expected;
  };
  // Rows with the label present only in lower case or full width expect nullopt, because this
  // function applies no folding.
  const Case cases[] = {
      {"case kept", gbk("A:“QS”  B:“qs”  "), "B:", gbk("“qs”")},
      {"width kept", gbk("A:２  B:2  "), "A:", gbk("２")},
      {"first label", "A:x  B:y  ", "A:", "x"},
      {"lower-case label on the sheet", "a:x  b:y  ", "B:", std::nullopt},
      {"full-width label on the sheet", gbk("Ａ：x  "), "A:", std::nullopt},
      {"label missing", "A:x  B:y  ", "E:", std::nullopt},
      {"empty label", "A:x  ", "", std::nullopt},
      {"empty option", "A:  B:y  ", "A:", ""},
      {"two blanks inside the text end it", "A:x  y  B:z  ", "A:", "x"},
      {"no trailing blanks", "A:x", "A:", ""},
      // 0x81 0x41 is one character whose trail byte has the value of "A".
      {"no match on a trail byte", "\x81\x41:X  A:Y  ", "A:", "Y"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(extractRawOptionText(c.line, c.label), c.expected);
  }
}

// Only an unbroken run of digits from the very first byte up to the first colon counts; full-width
// digits fold to half width. A leading blank, a letter or an empty run gives "".
TEST(PrintedQuestionNumber, DigitsBeforeTheFirstColon) {
  struct Case {
    Text line, expected;
  };
  const Case cases[] = {
      {"12:q(B)", "12"}, {gbk("１２：q(B)"), "12"}, {"3:a:b(B)", "3"}, {"q(B)", ""},
      {":q(B)", ""},     {"1a:q(B)", ""},           {" 3:q(B)", ""},   {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(printedQuestionNumber(c.line), c.expected);
  }
}

TEST(NormalForms, QuestionsFoldWidthFirstAnswersCaseFirst) {
  // The two orders differ only on full-width lower-case letters.
  EXPECT_EQ(normalizeQuestion(gbk("ｐh值")), gbk("PH值"));
  // Folding case first leaves the full-width "ｐ" untouched and raises "h" to "H", then width folds
  // "ｐ" to "p", giving "pH". Question order folds width first, so both letters become "PH".
  EXPECT_EQ(normalizeAnswer(gbk("ｐh值")), gbk("pH值"));
  EXPECT_EQ(normalizeAnswer(gbk("１８４０年")), gbk("1840年"));
}

}  // namespace
}  // namespace drill
