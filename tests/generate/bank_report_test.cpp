// The import report: which lines of a bank will go wrong, found under the same folds as
// the marking uses, and the Chinese report that lists them; the engine held to
// rule::findBankFaults, with the two-halves cut-off lowered for small banks.
#include "generate/bank_report.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/tuning.h"
#include "generate/bank_report_rule.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

using ::drill::testing::gbk;
using Numbers = std::vector<int32_t>;

struct Expected {
  Numbers tooFew = {}, repeated = {}, conflicting = {}, noSeparator = {}, bracket = {};
};

BankFindings findingsOf(const Expected& expected, int32_t questions) {
  BankFindings findings;
  findings.questions = questions;
  findings.lines[static_cast<int>(BankFault::TooFewAnswers)] = expected.tooFew;
  findings.lines[static_cast<int>(BankFault::RepeatedAnswers)] = expected.repeated;
  findings.lines[static_cast<int>(BankFault::ConflictingAnswers)] = expected.conflicting;
  findings.lines[static_cast<int>(BankFault::NoSeparator)] = expected.noSeparator;
  findings.lines[static_cast<int>(BankFault::AnswerBracket)] = expected.bracket;
  return findings;
}

void expectFindings(const BankFindings& found, const Expected& expected, int32_t questions) {
  const BankFindings want = findingsOf(expected, questions);
  EXPECT_EQ(found.questions, questions);
  for (int kind = 0; kind < kBankFindingKinds; ++kind) {
    EXPECT_EQ(found.lines[kind], want.lines[kind]) << "kind " << kind;
  }
  // A bracket is a note: the bank is still clean.
  const bool faultless = expected.tooFew.empty() && expected.repeated.empty() &&
                         expected.conflicting.empty() && expected.noSeparator.empty();
  EXPECT_EQ(found.clean(), faultless);
  EXPECT_EQ(found.nothingFound(), faultless && expected.bracket.empty());
}

TEST(FindBankFaults, FindsEachKindOfFault) {
  struct Case {
    const char* what;
    std::vector<const char*> lines;  // UTF-8
    Expected expected;
  };
  const Case cases[] = {
      {"a clean bank", {"q1//a//b//c//d", "q2//a//b//c//d//e"}, {}},
      {"too few answers", {"q1//a//b//c//d", "q2//a//b//c", "q3//a"}, {.tooFew = {2, 3}}},
      {"a trailing separator adds no answer", {"q//a//b//c//"}, {.tooFew = {1}}},
      {"repeated exactly", {"q//a//b//a//c"}, {.repeated = {1}}},
      {"repeated after the upper-case fold", {"q//QS//b//qs//c"}, {.repeated = {1}}},
      {"repeated after the half-width fold", {"q//２//1//2//3"}, {.repeated = {1}}},
      {"full-width upper and ASCII lower", {"q//ＡＢ//ab//c//d"}, {.repeated = {1}}},
      // The marking folds upper case first, so a full-width lower-case letter stays lower
      // case and is told apart from the ASCII capital.
      {"full-width lower and ASCII upper differ", {"q//ｑｓ//QS//c//d"}, {}},
      {"a repeat beyond the shown answers", {"q//a//b//c//d//a"}, {}},
      {"repeat and too few at once", {"q//a//a"}, {.tooFew = {1}, .repeated = {1}}},
      {"conflicting answers",
       {"q//a//b//c//d", "other//a//b//c//d", "Q//b//a//c//d"},
       {.conflicting = {1, 3}}},
      {"a question folded to half width",
       {"ｑ１//a//b//c//d", "Q1//c//a//b//d", "q1//a//b//c//d"},
       {.conflicting = {1, 2, 3}}},
      {"the same answer under the folds is no conflict",
       {"q//Ａb//x//y//z", "q//AB//y//x//z", "q//Ａb//z//y//x"},
       {}},
      {"empty lines and none without a separator",
       {"", "q//a//b//c//d", "just a line", ""},
       {.noSeparator = {1, 3, 4}}},
      {"every fault at once",
       {"q//a//b//c", "", "r//a//a//b//c", "q//x//a//b//c", "no separator"},
       {.tooFew = {1}, .repeated = {3}, .conflicting = {1, 4}, .noSeparator = {2, 5}}},
      {"an empty bank", {}, {}},
      {"answer brackets in the question, half and full width",
       {"被狗咬伤,应在( )小时内注射//24//12//48//72",
        "安全色中的（　）表示提示//绿色//红色//黄色//蓝色", "选(A)还是(b)//a//b//c//d",
        "选（ｃ）//a//b//c//d", "()//a//b//c//d"},
       {.bracket = {1, 2, 3, 4, 5}}},
      {"brackets that hold more than a label's letter",
       {"(20-8)÷4=//3//18//12//5", "f(x)=2x+1,f(1)=//3//2//1//0", "(AB)//a//b//c//d",
        "水烧开(沸腾)的温度//100//0//50//200", "(E)//a//b//c//d"},
       {}},
      {"a bracket not closed, or closed first",
       {"( //a//b//c//d", ") (//a//b//c//d", "(x)(//a//b//c//d"},
       {}},
      {"the bracket of the question only, on any line with a separator",
       {"q//( )//b//c//d", "q( )//a", "no separator ( )"},
       {.tooFew = {2}, .noSeparator = {3}, .bracket = {2}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<Text> texts;
    for (const char* line : c.lines) texts.push_back(gbk(line));
    const std::vector<std::string_view> lines(texts.begin(), texts.end());
    expectFindings(findBankFaults(lines, Settings()), c.expected,
                   static_cast<int32_t>(lines.size()));
    // The rule says the same.
    expectFindings(rule::findBankFaults(lines, Settings()), c.expected,
                   static_cast<int32_t>(lines.size()));
  }
}

// The two-halves walk with the figure lowered, so that a bank of 20 lines is large: it is
// walked as lines 1-10 and 11-20, faults on either side of the cut keep their line
// numbers, and a question asked again in the other half is found as if the bank were
// walked whole.
TEST(FindBankFaults, ALargeBankGivesTheFindingsOfAWholeWalk) {
  Tuning low;
  low.bankLinesForTwoHalves = 20;
  const ScopedTuning lowered(low);
  std::vector<Text> texts;
  for (int k = 1; k <= 20; ++k) {
    const std::string n = std::to_string(k);
    texts.push_back("q" + n + "//a" + n + "//b" + n + "//c" + n + "//d" + n);
  }
  texts[4] = "q5//a//b//c";              // too few
  texts[10 - 1] = "q10//a//b//c//b";     // repeated, the last line of the first half
  texts[11 - 1] = "no separator";        // the first line of the second half
  texts[14 - 1] = "Q3//x//a3//b3//c3";   // line 3's question with another answer
  texts[15 - 1] = "q3//a3//b3//c3//d3";  // and again with line 3's answer
  texts[17 - 1] = "q7//a7//b7//c7//d7";  // line 7 again with its own answer
  texts[19 - 1] = "";                    // empty
  const std::vector<std::string_view> lines(texts.begin(), texts.end());
  const Expected expected = {
      .tooFew = {5}, .repeated = {10}, .conflicting = {3, 14, 15}, .noSeparator = {11, 19}};
  expectFindings(findBankFaults(lines, Settings()), expected, 20);
  expectFindings(rule::findBankFaults(lines, Settings()), expected, 20);
}

// Banks made of a few questions, answers and separators in every mix, around the size
// where the walk splits in two: the engine finds what the rule finds.
TEST(FindBankFaults, FindsWhatTheRuleFinds) {
  Tuning low;
  low.bankLinesForTwoHalves = 16;
  const ScopedTuning lowered(low);
  const Text questions[] = {"q", "Q( )", gbk("ｑ（Ａ）"), "r(b)", "", gbk("旻(")};
  const Text answers[] = {"a", "A", gbk("Ａ"), "b", "", gbk("以上都对")};
  const Text separators[] = {"//", "//", "//", "F", "/", ""};
  for (const size_t size : {size_t{0}, size_t{1}, size_t{15}, size_t{16}, size_t{17}, size_t{40}}) {
    for (uint32_t seed = 1; seed <= 20; ++seed) {
      SCOPED_TRACE(::testing::Message() << size << " lines, seed " << seed);
      uint32_t state = seed;
      auto next = [&state](size_t n) {
        state = state * 1103515245u + 12345u;
        return static_cast<size_t>((state >> 16) % n);
      };
      std::vector<Text> texts;
      for (size_t k = 0; k < size; ++k) {
        Text line = questions[next(6)];
        const size_t fields = next(7);
        for (size_t f = 0; f < fields; ++f) line += separators[next(6)] + answers[next(6)];
        texts.push_back(line);
      }
      const std::vector<std::string_view> lines(texts.begin(), texts.end());
      for (const char* labels : {"A:,B:,C:,D:", "A:,B:", ""}) {
        for (const char* separator : {"//", "F"}) {
          Settings settings;
          settings.labels = splitText(labels, ",");
          settings.separator = separator;
          settings.rightWrap = separator[0] == 'F' ? "" : ")";
          const BankFindings fast = findBankFaults(lines, settings);
          const BankFindings plain = rule::findBankFaults(lines, settings);
          EXPECT_EQ(fast.questions, plain.questions);
          for (size_t kind = 0; kind < std::size(fast.lines); ++kind) {
            EXPECT_EQ(fast.lines[kind], plain.lines[kind])
                << "kind " << kind << ", labels " << labels << ", separator " << separator;
          }
        }
      }
    }
  }
}

TEST(FindBankFaults, FollowsTheSettings) {
  const std::vector<std::string_view> lines = {"q#a#b", "r//a//b//c//d", "s#x#x#y"};
  Settings twoLabels;
  twoLabels.separator = "#";
  twoLabels.labels = TextList({"A:", "B:"});
  // Only the first two answers are shown, so "s" repeats one.
  expectFindings(findBankFaults(lines, twoLabels), {.repeated = {3}, .noSeparator = {2}}, 3);

  Settings noSeparator;
  noSeparator.separator = "";
  expectFindings(findBankFaults(lines, noSeparator), {.noSeparator = {1, 2, 3}}, 3);

  // A trail byte equal to the separator does not cut: "旻" is 95 46, "F" is 46.
  Settings letterF;
  letterF.separator = "F";
  const Text cut = gbk("旻F1F2F3F4");
  const Text alone = gbk("旻");
  const std::vector<std::string_view> trail = {cut, alone};
  expectFindings(findBankFaults(trail, letterF), {.noSeparator = {2}}, 2);
}

// Which brackets count under which settings: the wraps in either width, blanks of either
// width, a label's letter in either case and width.
TEST(HoldsAnswerBracket, FollowsTheWrapsAndTheLabels) {
  struct Case {
    const char* question;  // UTF-8
    const char* left;
    const char* right;
    const char* labels;
    bool holds;
  };
  const Case cases[] = {
      {"应在( )小时内", "(", ")", "A:,B:,C:,D:", true},
      {"应在（ ）小时内", "(", ")", "A:,B:,C:,D:", true},
      {"应在( )小时内", "（", "）", "A:,B:,C:,D:", true},
      {"应在(\t　)小时内", "(", ")", "A:,B:,C:,D:", true},
      {"选(Ｄ)", "(", ")", "A:,B:,C:,D:", true},
      {"选(d)", "(", ")", "A:,B:,C:,D:", true},
      {"选(D)", "(", ")", "A:,B:", false},
      {"选(甲)", "(", ")", "甲:,乙:", false},
      {"选( )", "(", ")", "甲:,乙:", true},
      {"选[ ]", "[", "]", "A:,B:", true},
      {"选( )", "[", "]", "A:,B:", false},
      {"选[[B]]", "[[", "]]", "A:,B:", true},
      {"选( )", "", "", "A:,B:", false},
      {"选( )", "(", "", "A:,B:", false},
      {"(20-8)÷4=", "(", ")", "A:,B:,C:,D:", false},
      {"(A B)", "(", ")", "A:,B:,C:,D:", false},
      {"(沸腾)然后( )", "(", ")", "A:,B:,C:,D:", true},
      {"((x) )", "(", ")", "A:,B:,C:,D:", false},
      {"(( ))", "(", ")", "A:,B:,C:,D:", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.question << " " << c.left << c.right << " " << c.labels);
    Settings settings;
    settings.leftWrap = gbk(c.left);
    settings.rightWrap = gbk(c.right);
    settings.labels = splitText(gbk(c.labels), ",");
    EXPECT_EQ(rule::holdsAnswerBracket(gbk(c.question), settings), c.holds);
    // The engine finds the same through the report.
    const Text line = gbk(c.question) + "//a";
    const std::string_view lines[] = {line};
    EXPECT_EQ(findBankFaults(lines, settings).lines[static_cast<int>(BankFault::AnswerBracket)],
              c.holds ? Numbers{1} : Numbers{});
  }
}

TEST(FormatBankReport, ListsEachKindWithItsCountAndLines) {
  struct Case {
    const char* what;
    Expected findings;
    int32_t questions;
    const char* report;  // UTF-8
  };
  const Case cases[] = {
      {"clean", {}, 933, "题库共933题,未发现问题."},
      {"clean and empty", {}, 0, "题库共0题,未发现问题."},
      {"one kind", {.tooFew = {3, 7}}, 10, "答案少于题标数,生成时跳过:2行,第3,7行\r\n"},
      {"every kind, in order",
       {.tooFew = {1}, .repeated = {2}, .conflicting = {3, 4}, .noSeparator = {5}, .bracket = {6}},
       6,
       "答案少于题标数,生成时跳过:1行,第1行\r\n"
       "选项不计大小写和全半角时相同,容易混淆:1行,第2行\r\n"
       "题目重复而正确答案不同:2行,第3,4行\r\n"
       "空行或没有分隔符:1行,第5行\r\n"
       "题目中有括号,学生可能把答案写在里面:1行,第6行\r\n"},
      {"a note alone is listed, not called clean",
       {.bracket = {2, 9}},
       9,
       "题目中有括号,学生可能把答案写在里面:2行,第2,9行\r\n"},
      {"ten lines are listed whole",
       {.noSeparator = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}},
       10,
       "空行或没有分隔符:10行,第1,2,3,4,5,6,7,8,9,10行\r\n"},
      {"more than ten lines",
       {.repeated = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
       12,
       "选项不计大小写和全半角时相同,容易混淆:12行,第1,2,3,4,5,6,7,8,9,10...行\r\n"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(formatBankReport(findingsOf(c.findings, c.questions)), gbk(c.report));
  }
}

TEST(BankReport, FindsAndFormatsInOne) {
  std::vector<std::string> texts;
  for (int i = 1; i <= 11; ++i) texts.push_back("q" + std::to_string(i) + "//a");
  texts.push_back("q12//a//b//c//d");
  const std::vector<std::string_view> lines(texts.begin(), texts.end());
  EXPECT_EQ(bankReport(lines, Settings()),
            gbk("答案少于题标数,生成时跳过:11行,第1,2,3,4,5,6,7,8,9,10...行\r\n"));
  const std::vector<std::string_view> clean(lines.end() - 1, lines.end());
  EXPECT_EQ(bankReport(clean, Settings()), gbk("题库共1题,未发现问题."));
}

}  // namespace
}  // namespace drill
