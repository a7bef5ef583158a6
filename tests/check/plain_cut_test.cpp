// The marking engine's in-place cut of an ordinary question line gives, wherever it cuts
// a line at all, exactly the rule's cut (cutAtAnswerBracket).
#include "check/internal/plain_cut.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "check/marking_rule.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

using testing::gbk;

// Whether the line was cut in place; when it was, its parts must be the rule's.
bool cutsLikeTheRule(std::string_view line, const Settings& settings) {
  Text made;
  QuestionCutView fast;
  if (!cutPlainLine(line, settings, made, fast)) return false;
  const QuestionCut rule = cutAtAnswerBracket(line, 1, settings);
  EXPECT_EQ(fast.number, rule.number);
  EXPECT_EQ(fast.question, rule.question);
  EXPECT_EQ(fast.key, rule.key);
  EXPECT_EQ(fast.written, rule.written);
  return true;
}

TEST(PlainCut, CutsOrdinaryLinesAsTheRuleDoes) {
  struct Case {
    Text line;
    bool inPlace;  // the usual line; the others are left to the rule's cut
  };
  const Case cases[] = {
      {"3:2+2=(B)", true},
      {"12:abc( b )", true},
      {gbk("7:中国人民政治协商会是.(C)"), true},
      {"3:q(B) note", true},
      {"3:q()", true},
      {"3:q)(B", false},        // the right wrap before the left one
      {"3:f(x)=(B)", false},    // two left wraps: the rule doubles only the last
      {"3:q((B))", false},      // a doubled wrap
      {"q(B)", false},          // no printed number
      {":q(B)", false},         // an empty number
      {"3a:q(B)", false},       // not digits before the colon
      {gbk("3：q(B)"), false},  // full width folds
      {gbk("3:q（B）"), false},
      {"3:\x81(q(B)", false},  // a trail byte that looks like a wrap
      {"3:q(B", false},
  };
  const Settings settings;
  ASSERT_TRUE(allowsPlainCut(settings));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    EXPECT_EQ(cutsLikeTheRule(c.line, settings), c.inPlace);
  }
}

TEST(PlainCut, OnlySettingsNoFoldChanges) {
  struct Case {
    const char *separator, *left, *right;
    bool allowed;
  };
  const Case cases[] = {
      {"//", "(", ")", true},   {"#", "[", "]", true},      {"", "(", ")", false},
      {"/1", "(", ")", false},  {"/:", "(", ")", false},    {"/(", "(", ")", false},
      {"//", "((", ")", false}, {"//", "a", ")", false},    {"//", "(", "(", false},
      {"//", ":", ")", false},  {"//", "\xa3", ")", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.separator << " " << c.left << " " << c.right);
    Settings settings;
    settings.separator = c.separator;
    settings.leftWrap = c.left;
    settings.rightWrap = c.right;
    EXPECT_EQ(allowsPlainCut(settings), c.allowed);
  }
}

// Lines made of the pieces that matter to the cut, many of them ordinary.
TEST(PlainCut, RandomLinesAsTheRuleDoes) {
  std::mt19937 random(20250301);
  const std::vector<Text> pieces = {"1",  "23", ":",        "(",        ")",       "q",
                                    "Q",  " ",  "b",        gbk("中"),  gbk("（"), gbk("："),
                                    "\t", "+",  "\x81\x28", "\x81\x29", gbk("　"), "/"};
  std::uniform_int_distribution<size_t> piece(0, pieces.size() - 1);
  std::uniform_int_distribution<int> length(0, 8);
  int inPlace = 0;
  for (int round = 0; round < 20000; ++round) {
    Text line = std::to_string(round % 40) + ":";
    for (int i = length(random); i > 0; --i) line += pieces[piece(random)];
    line += "(" + pieces[piece(random)] + ")";
    SCOPED_TRACE(line);
    if (cutsLikeTheRule(line, Settings())) ++inPlace;
    if (::testing::Test::HasFailure()) return;
  }
  EXPECT_GT(inPlace, 2000);
}

}  // namespace
}  // namespace drill
