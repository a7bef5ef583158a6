// Marking as a pure function: which letter carries the key's answer, what the pupil
// wrote, the outcome of each question and the review header; checked case by case and
// against a plain walk over the whole key.
#include "check/mark_answers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "check/marking_rule.h"
#include "check/review_header.h"
#include "check/sheet_reader.h"
#include "core/number.h"
#include "core/text_file.h"
#include "core/tuning.h"
#include "support/fake_platform.h"
#include "support/text_lines.h"

namespace drill {
namespace {

using testing::allRightHeader;
using testing::gbk;
using testing::gbkLines;
using testing::joinLines;
using testing::wrongHeader;

const char* outcomeName(Outcome outcome) {
  switch (outcome) {
    case Outcome::Right:
      return "Right";
    case Outcome::Wrong:
      return "Wrong";
    case Outcome::Blank:
      return "Blank";
    case Outcome::NotInKey:
      return "NotInKey";
  }
  return "?";
}

}  // namespace

// Outcomes print by name in failure messages.
void PrintTo(Outcome outcome, std::ostream* out) { *out << outcomeName(outcome); }

namespace {

Settings withLabelsAndLetters(TextList labels, TextList letters) {
  Settings settings;
  settings.labels = std::move(labels);
  settings.letters = std::move(letters);
  return settings;
}

// Marks the one question "1:Q(answer)" above `optionLine` against the key line
// "Q//correct".
struct OneMark {
  Text rightLetter;
  Outcome outcome = Outcome::NotInKey;
};
OneMark markOne(std::string_view optionLine, std::string_view correct, std::string_view answer = "",
                const Settings& settings = Settings()) {
  const Text key = concatText("Q//", correct, "\r\n");
  const Text sheet = concatText("1:Q(", answer, ")\r\n", optionLine, "\r\n");
  const SheetMarks marks = markAnswers(key, sheet, settings);
  EXPECT_EQ(marks.questions.size(), 1u);
  if (marks.questions.empty()) return {};
  const QuestionMark mark = marks.questions.front();
  return {Text(mark.rightLetter), mark.outcome};
}

TEST(AnswerOption, LastMatchingOptionWithALetterWins) {
  const Settings five = withLabelsAndLetters(TextList({"A:", "B:", "C:", "D:", "E:"}),
                                             TextList({"A", "B", "C", "D", "E"}));
  struct Case {
    const char* name;
    Text options, answer;
    Settings settings;
    Text letter;  // empty: no option carries the answer
  };
  const Case cases[] = {
      {"found", "A:7  B:6  ", "6", five, "B"},
      {"answer normalised like the options", gbk("A:7  B:Ｐh  "), "pH", five, "B"},
      {"not there", "A:7  B:6  ", "5", five, ""},
      {"two match: the last", "A:6  B:7  C:6  D:8  ", "6", five, "C"},
      {"fifth label not tried", "A:1  B:2  C:3  D:4  E:6  ", "6", five, ""},
      {"fewer labels: only those", "A:1  B:2  C:6  ", "6",
       withLabelsAndLetters(TextList({"A:", "B:"}), five.letters), ""},
      {"no letter for the label", "A:1  B:2  C:6  ", "6",
       withLabelsAndLetters(five.labels, TextList({"A", "B"})), ""},
      {"no letter for the last match keeps the earlier", "A:6  B:2  C:6  ", "6",
       withLabelsAndLetters(five.labels, TextList({"A", "B"})), "A"},
      {"no labels", "A:6  ", "6", withLabelsAndLetters(TextList(), five.letters), ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OneMark mark = markOne(c.options, c.answer, c.letter, c.settings);
    EXPECT_EQ(mark.rightLetter, c.letter);
    EXPECT_EQ(mark.outcome, c.letter.empty() ? Outcome::NotInKey : Outcome::Right);
  }
}

// Two options that differ only in case or width are two options: the one that equals
// the key's answer byte for byte carries it. Only when none does is the folded form
// compared (a sheet retyped in full width), and among equal ones the last wins.
TEST(AnswerOption, ExactMatchFirstThenTheFoldedOne) {
  const Text qsOptions = gbk("A:“QS”  B:“qs”  C:“sq”  D:“SQ”  ");
  const Text qsSwapped = gbk("A:“qs”  B:“QS”  C:“sq”  D:“SQ”  ");
  struct Case {
    const char* name;
    Text options, answer;
    Text letter;     // carries the answer
    Text lookAlike;  // an option that is only equal folded, if any
  };
  const Case cases[] = {
      {"“QS” before “qs”, key “QS”", qsOptions, gbk("“QS”"), "A", "B"},
      {"“QS” after “qs”, key “QS”", qsSwapped, gbk("“QS”"), "B", "A"},
      {"“qs” after “QS”, key “qs”", qsOptions, gbk("“qs”"), "B", "A"},
      {"“qs” before “QS”, key “qs”", qsSwapped, gbk("“qs”"), "A", "B"},
      {"full-width ２ before 2, key ２", gbk("A:２  B:2  C:3  D:4  "), gbk("２"), "A", "B"},
      {"full-width ２ after 2, key ２", gbk("A:2  B:２  C:3  D:4  "), gbk("２"), "B", "A"},
      {"full-width ２ before 2, key 2", gbk("A:２  B:2  C:3  D:4  "), "2", "B", "A"},
      {"full-width ２ after 2, key 2", gbk("A:2  B:２  C:3  D:4  "), "2", "A", "B"},
      {"exact one before a folded one", "A:x  B:X  C:y  D:z  ", "x", "A", "B"},
      // Sheets retyped by hand: nothing equals the key's answer as it stands.
      {"options retyped in full width", gbk("A:ＱＳ  B:ＳＱ  C:x  D:y  "), "QS", "A", ""},
      {"labels and options retyped in full width", gbk("Ａ：ＱＳ  Ｂ：ＳＱ  Ｃ：x  Ｄ：y  "), "SQ",
       "B", ""},
      {"option retyped in another case", gbk("A:温度  B:PH值  C:体积  D:质量  "), gbk("pH值"), "B",
       ""},
      {"exact duplicates: the last", "A:x  B:y  C:x  D:z  ", "x", "C", ""},
      {"folded duplicates only: the last", "A:X  B:y  C:X  D:z  ", "x", "C", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const OneMark right = markOne(c.options, c.answer, c.letter);
    EXPECT_EQ(right.rightLetter, c.letter);
    EXPECT_EQ(right.outcome, Outcome::Right);
    if (!c.lookAlike.empty()) {
      const OneMark wrong = markOne(c.options, c.answer, c.lookAlike);
      EXPECT_EQ(wrong.rightLetter, c.letter);
      EXPECT_EQ(wrong.outcome, Outcome::Wrong);
    }
  }
}

// The pupil's answer is read without the blanks around it; blanks inside are part of it.
TEST(PupilAnswer, BlanksAroundTheLetterAreDropped) {
  const Text key = gbkLines({"3+4=//7//6//8//9"});
  const Text options = "A:8  B:7  C:9  D:6  ";  // 7 under B
  struct Case {
    const char* bracket;  // UTF-8
    Text answer;          // as compared
    Outcome outcome;
    Text entry;  // the header's entry for it; empty when right
  };
  const Case cases[] = {
      {"( B)", "B", Outcome::Right, ""},
      {"(B )", "B", Outcome::Right, ""},
      {"(　B　)", "B", Outcome::Right, ""},
      {"(\tb)", "b", Outcome::Right, ""},
      {"( ｂ )", "b", Outcome::Right, ""},
      {"(   )", "", Outcome::Blank, "1:,"},
      {"(　)", "", Outcome::Blank, "1:,"},
      {"(A B)", "A B", Outcome::Wrong, "1:A B,"},
      {"( a b )", "a b", Outcome::Wrong, "1:A B,"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bracket);
    const Text sheet = gbk(std::string("1:3+4=") + c.bracket) + "\r\n" + options + "\r\n";
    const SheetMarks marks = markAnswers(key, sheet, Settings());
    ASSERT_EQ(marks.questions.size(), 1u);
    EXPECT_EQ(marks.questions[0].answer, c.answer);
    EXPECT_EQ(marks.questions[0].outcome, c.outcome);
    EXPECT_EQ(marks.questions[0].rightLetter, "B");
    EXPECT_EQ(marks.header, c.entry.empty() ? allRightHeader() : wrongHeader(c.entry, "1:B,"));
  }
}

// --- Against the rule ------------------------------------------------------------------

// Lowered so that sheets of a dozen pairs are marked in two halves and keys of a few
// lines are read on a second thread and looked up in two halves.
Tuning smallInputTuning() {
  Tuning lowered;
  lowered.markingPairsPerStep = 2;
  lowered.keyLinesReadAhead = 4;
  lowered.keyLinesForTwoHalves = 4;
  return lowered;
}

// The engine's marks and the rule's, mark by mark.
void expectSameAsRule(const SheetMarks& fast, const SheetMarks& rule) {
  ASSERT_EQ(fast.alreadyReviewed, rule.alreadyReviewed);
  ASSERT_EQ(fast.header, rule.header);
  ASSERT_EQ(fast.pupilName, rule.pupilName);
  ASSERT_EQ(fast.questions.size(), rule.questions.size());
  for (size_t i = 0; i < rule.questions.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "question " << i + 1);
    const QuestionMark got = fast.questions[i], want = rule.questions[i];
    ASSERT_EQ(got.number, want.number);
    ASSERT_EQ(got.question, want.question);
    ASSERT_EQ(got.answer, want.answer);
    ASSERT_EQ(got.outcome, want.outcome);
    ASSERT_EQ(got.rightLetter, want.rightLetter);
    ASSERT_EQ(got.keyLine, want.keyLine);
    ASSERT_EQ(got.keyQuestion, want.keyQuestion);
    ASSERT_EQ(got.correctAnswer, want.correctAnswer);
    ASSERT_EQ(got.chosenOption, want.chosenOption);
  }
}

TEST(MarkAnswers, GivesWhatTheRuleGives) {
  const ScopedTuning lowered(smallInputTuning());
  std::mt19937 random(20240611);
  auto pick = [&](const std::vector<Text>& pool) {
    return pool[std::uniform_int_distribution<size_t>(0, pool.size() - 1)(random)];
  };
  auto chance = [&](double p) { return std::bernoulli_distribution(p)(random); };
  auto count = [&](int low, int high) {
    return std::uniform_int_distribution<int>(low, high)(random);
  };

  // Small pools, so that questions repeat and answers collide across case and width.
  const std::vector<Text> questions = {"q",       "Q",        gbk("ｑ"), "2+2=", "f(x)",
                                       gbk("中"), gbk("ａb"), "AB",      ""};
  const std::vector<Text> answers = {"x",         "X",           gbk("ｘ"),         gbk("Ｘ"),
                                     "1840",      gbk("1840年"), gbk("１８４０年"), "y",
                                     gbk("“QS”"), gbk("“qs”"),   gbk("“ＱＳ”"),     ""};
  const std::vector<Text> pupils = {"A",        "b",       gbk("Ｃ"), "d",  "",    "1",
                                    "2",        gbk("ｅ"), " B",      "b ", "\tA", "A B",
                                    gbk("　C"), gbk("　"), "  ",      " 2 "};
  const std::vector<Text> allLabels = {"A:", "B:", "C:", "D:", "E:"};

  int wrongSheets = 0, exactBeatsFolded = 0;
  for (int round = 0; round < 3000; ++round) {
    Settings settings;
    settings.separator = chance(0.8) ? "//" : "#";
    settings.labels =
        TextList(std::vector<Text>(allLabels.begin(), allLabels.begin() + count(0, 5)));
    const bool digits = chance(0.3);
    settings.letters = TextList();
    for (int i = 1, n = count(0, 5); i <= n; ++i)
      listAppend(settings.letters, digits ? intToText(i) : Text(1, char('A' + i - 1)));

    std::vector<Text> key;
    for (int i = count(0, 12); i > 0; --i) {
      if (chance(0.1)) {
        key.push_back(Text());
        continue;
      }
      Text line = pick(questions);
      for (int a = count(0, 3); a > 0; --a) line += settings.separator + pick(answers);
      key.push_back(line);
    }

    std::vector<Text> sheet;
    for (int pair = count(0, 12); pair > 0; --pair) {
      Text questionLine =
          chance(0.8) ? intToText(count(1, 20)) + (chance(0.8) ? ":" : gbk("：")) : "";
      questionLine += pick(questions) + "(" + pick(pupils) + ")";
      sheet.push_back(questionLine);
      Text options;
      for (int i = 0, n = count(0, 5); i < n; ++i) options += allLabels[i] + pick(answers) + "  ";
      sheet.push_back(options);
    }
    if (chance(0.1)) sheet.push_back("1:q(A)");
    if (!sheet.empty() && chance(0.05)) sheet[0] = gbk("已批阅,你") + "x";

    const Text keyText = joinLines(key), sheetText = joinLines(sheet);
    const SheetMarks fast = markAnswers(keyText, sheetText, settings);
    const SheetMarks rule = markAnswersByRule(keyText, sheetText, settings);
    SCOPED_TRACE(::testing::Message() << "round " << round);
    expectSameAsRule(fast, rule);
    if (rule.alreadyReviewed) continue;
    for (size_t i = 0; i < rule.questions.size(); ++i) {
      // A key answer whose exact option is not the last folded one.
      const QuestionMark mark = rule.questions[i];
      if (mark.rightLetter.empty()) continue;
      Text lastFolded;
      for (int32_t l = 1;
           l <= std::min({kLabelsTried, listSize(settings.labels), listSize(settings.letters)});
           ++l) {
        if (extractOptionText(sheet[2 * i + 1], listItem(settings.labels, l)) ==
            normalizeAnswer(mark.correctAnswer)) {
          lastFolded = listItem(settings.letters, l);
        }
      }
      if (lastFolded != mark.rightLetter) ++exactBeatsFolded;
    }
    if (rule.header != allRightHeader()) ++wrongSheets;
  }
  // The pools must make wrong answers and look-alike options common enough for the
  // comparison to mean something.
  EXPECT_GT(wrongSheets, 300);
  EXPECT_GT(exactBeatsFolded, 15);
}

// Option lines as pupils and editors leave them, each marked as the rule marks it: where
// the labels and the blanks after the options are looked for decides every option.
TEST(MarkAnswers, OptionLinesReadAsTheRuleReadsThem) {
  const Text key = joinLines(std::vector<Text>{"q//x//y//z//w", "r//B:x//y//z//w"});
  const Text manyBlanks = [] {
    Text line = "A:y  B:x  ";
    for (int i = 0; i < 20; ++i) line += "  ";
    return line + "C:z  D:w  ";
  }();
  const Text optionLines[] = {
      "A:y  B:x  C:z  D:w  ",
      "A:y  B:x  C:z  D:w",        // no blanks after the last option
      "A:y B:x C:z D:w",           // single blanks only
      "A:y   B:x   C:z   D:w   ",  // three blanks
      "D:w  C:z  B:x  A:y  ",      // labels out of order
      "A:B:x  B:x  C:z  D:w  ",    // an option holding the next label
      "A:y  C:z  D:w  ",           // a label missing
      "A:  B:x  C:z  D:w  ",       // an empty option
      "",
      manyBlanks,
      gbk("A:y  B:x  C:z  D:w　　"),  // full-width blanks at the end
      "A:\x81"
      "B:x  B:x  C:z  D:w  ",         // "B:" inside a double-byte character first
      gbk("A:ｙ  B:ｘ  C:z  D:w  "),  // options that fold
  };
  for (const Text& options : optionLines) {
    for (const char* question : {"1:q(B)", "2:r(A)", "3:q(A)"}) {
      SCOPED_TRACE(::testing::Message() << options << " / " << question);
      const Text sheet = joinLines(std::vector<Text>{question, options});
      for (const Text& labels : {Text("A:,B:,C:,D:"), gbk("Ａ:,B:,C:,D:"), Text("A:,,C:,D:")}) {
        Settings settings;
        settings.labels = splitText(labels, ",");
        expectSameAsRule(markAnswers(key, sheet, settings),
                         markAnswersByRule(key, sheet, settings));
      }
    }
  }
}

// --- Sheets as pupils leave them -------------------------------------------------------

// Every question counts, however the pupil typed: lines added around the questions are
// passed over, the question is found with blanks at its ends and its blanks filled in,
// and the letter is read where the pupil wrote it. The sheet's second question is
// answered with C (wrong: 0 is under B) unless the case says otherwise.
TEST(MarkAnswers, SheetsAsPupilsLeaveThem) {
  const Text key = gbkLines({
      "一年有几个季节?//4个//3个//5个//6个",
      "水在几度结冰?//0//10//100//-10",
      "被狗咬伤应在( )小时内注射疫苗//24//12//48//6",
      "安全色中的（ ）表示提示//绿色//红色//黄色//蓝色",
  });
  const std::string first = "1:一年有几个季节?(A)", firstOptions = "A:4个  B:3个  C:5个  D:6个  ";
  const std::string waterOptions = "A:10  B:0  C:100  D:-10  ";
  const std::string dogOptions = "A:12  B:24  C:48  D:6  ";
  struct Case {
    const char* name;
    std::vector<std::string> lines;  // UTF-8; the first question is put in front
    const char *yours, *correct;     // the header's entries; both empty: all right
    int right, total;
    const char* pupilName = "";
  };
  const Case cases[] = {
      {"as printed", {"2:水在几度结冰?(C)", waterOptions}, "2:C,", "2:B,", 1, 2},
      {"a blank before the bracket", {"2:水在几度结冰? (C)", waterOptions}, "2:C,", "2:B,", 1, 2},
      {"the brackets deleted", {"2:水在几度结冰?C", waterOptions}, "2:C,", "2:B,", 1, 2},
      {"the closing bracket deleted", {"2:水在几度结冰?(C", waterOptions}, "2:C,", "2:B,", 1, 2},
      {"full-width colon", {"2：水在几度结冰?(C)", waterOptions}, "2:C,", "2:B,", 1, 2},
      {"full-width brackets and letter",
       {"2:水在几度结冰?（ｃ）", waterOptions},
       "2:C,",
       "2:B,",
       1,
       2},
      {"a letter with a label's dot", {"2:水在几度结冰?(B.)", waterOptions}, "", "", 2, 2},
      {"a letter with a label's comma", {"2:水在几度结冰?(B、)", waterOptions}, "", "", 2, 2},
      {"a letter with a full-width colon", {"2:水在几度结冰?(B：)", waterOptions}, "", "", 2, 2},
      {"the text of the right option", {"2:水在几度结冰?(0)", waterOptions}, "", "", 2, 2},
      {"the text of a wrong option", {"2:水在几度结冰?(100)", waterOptions}, "2:C,", "2:B,", 1, 2},
      {"two letters: the one at the end",
       {"2:水在几度结冰?(A)(C)", waterOptions},
       "2:C,",
       "2:B,",
       1,
       2},
      {"the blank inside, right", {"2:被狗咬伤应在(B)小时内注射疫苗()", dogOptions}, "", "", 2, 2},
      {"the blank inside, wrong",
       {"2:被狗咬伤应在(C)小时内注射疫苗()", dogOptions},
       "2:C,",
       "2:B,",
       1,
       2},
      {"the blank inside in full width with blanks",
       {"2:被狗咬伤应在（ ｃ ）小时内注射疫苗()", dogOptions},
       "2:C,",
       "2:B,",
       1,
       2},
      {"the blank inside and no bracket at the end",
       {"2:被狗咬伤应在(C)小时内注射疫苗", dogOptions},
       "2:C,",
       "2:B,",
       1,
       2},
      {"the last bracket filled too: it counts",
       {"2:被狗咬伤应在(C)小时内注射疫苗(B)", dogOptions},
       "",
       "",
       2,
       2},
      {"a key question with its own （ ）",
       {"2:安全色中的（ ）表示提示(B)", "A:红色  B:绿色  C:黄色  D:蓝色  "},
       "",
       "",
       2,
       2},
      {"its own （ ） filled in",
       {"2:安全色中的（b）表示提示()", "A:红色  B:绿色  C:黄色  D:蓝色  "},
       "",
       "",
       2,
       2},
      {"a question really not in the key",
       {"2:地球是圆的吗?(A)", "A:是  B:不是  "},
       "2:A,",
       "2:?,",
       1,
       2},
      {"a question not in the key, left empty",
       {"2:地球是圆的吗?()", "A:是  B:不是  "},
       "2:,",
       "2:?,",
       1,
       2},
  };
  struct Added {
    const char* name;
    std::vector<std::string> before, between;  // lines the pupil added
    const char* pupilName;
  };
  const Added added[] = {
      {"nothing added", {}, {}, ""},
      {"a name line", {"姓名:张三"}, {}, "张三"},
      {"a name line with a full-width colon", {"姓名：张三", ""}, {}, "张三"},
      {"a short line on top", {"张三 五(2)班"}, {}, "张三 五(2)班"},
      {"an empty line on top", {""}, {}, ""},
      {"a note between the questions", {}, {"我不会第二题"}, ""},
      {"a note between a question and its options", {}, {}, ""},
  };
  for (const Added& extra : added) {
    for (const Case& c : cases) {
      SCOPED_TRACE(::testing::Message() << extra.name << ": " << c.name);
      std::vector<std::string> lines = extra.before;
      lines.insert(lines.end(), {first, firstOptions});
      lines.insert(lines.end(), extra.between.begin(), extra.between.end());
      lines.insert(lines.end(), c.lines.begin(), c.lines.end());
      if (&extra == &added[std::size(added) - 1]) lines.insert(lines.end() - 1, "(我猜的)");
      const Text sheet = gbkLines(lines);
      const SheetMarks marks = markAnswers(key, sheet, Settings());
      EXPECT_EQ(marks.header,
                *c.yours == '\0' ? allRightHeader() : wrongHeader(gbk(c.yours), gbk(c.correct)));
      EXPECT_EQ(marks.count(Outcome::Right), c.right);
      EXPECT_EQ(marks.total(), c.total);
      EXPECT_EQ(marks.pupilName, gbk(extra.pupilName));
      expectSameAsRule(marks, markAnswersByRule(key, sheet, Settings()));
    }
  }
}

// --- The header ------------------------------------------------------------------------

TEST(ReviewHeader, BothFormsReadBackWhole) {
  const Text key = "q//y\r\nr//x\r\n";
  const Text options = "A:x  B:y  \r\n";
  struct Case {
    const char* name;
    Text sheet;
    Text letters;  // 填写格式编辑框
    Text header;
  };
  const Case cases[] = {
      {"all right", "1:q(B)\r\n" + options + "2:r(a)\r\n" + options, "A,B", allRightHeader()},
      {"some wrong", "2:q(C)\r\n" + options + "5:r()\r\n" + options, "A,B",
       wrongHeader("2:C,5:,", "2:B,5:A,")},
      // A Ctrl-Z of its own would end the text of the marked sheet inside the header, so
      // that marking it again would see no line pairs and add a second header.
      {"Ctrl-Z in an answer and in a letter",
       "1:q(\x1a!)\r\n" + options + "2:r(\x81\x1a)\r\n" + options, "A,B\x1a",
       wrongHeader("1:!,2:\x81,", "1:B,2:A,")},
      // The trail byte of a double-byte answer may be a lower-case letter: it stays.
      {"an answer with a trail byte in a-z",
       "1:q(\x81"
       "a)\r\n" +
           options + "2:r(b)\r\n" + options,
       "A,B",
       wrongHeader("1:\x81"
                   "a,2:B,",
                   "1:B,2:A,")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Settings settings;
    settings.letters = splitText(c.letters, ",");
    const SheetMarks marks = markAnswers(key, c.sheet, settings);
    EXPECT_EQ(marks.header, c.header);
    {
      // Made in two halves, as a large sheet's header is, it is the same.
      Tuning low;
      low.headerMarksForTwoHalves = 1;
      const ScopedTuning lowered(low);
      EXPECT_EQ(reviewHeader(marks.questions), c.header);
    }

    // Written in front of the sheet, the header is read back whole and marks the sheet
    // as reviewed.
    const TextFile marked = TextFile::fromBytes(marks.header + c.sheet);
    ASSERT_GE(marked.text().size(), marks.header.size());
    EXPECT_EQ(marked.text().substr(0, marks.header.size()), marks.header);
    EXPECT_TRUE(markAnswers(key, marked.text(), settings).alreadyReviewed);
  }
}

// --- What the score and the class statistics read ---------------------------------------

TEST(MarkAnswers, EachQuestionKeepsItsKeyLineAndTheChosenOption) {
  const Text key = gbkLines({
      "3+4=//7//6//8//9",
      "酸碱度用什么表示//pH值//温度//体积//质量",
      "鸦片战争开始于//1840//1842//1860//1900",
      "鸦片战争开始于//1840年//1842年//1860年//1900年",
  });
  const Text sheet = gbkLines({
      "1:3+4=(B)", "A:8  B:7  C:9  D:6  ",                               // right
      "2:酸碱度用什么表示(C)", "A:温度  B:PH值  C:体积  D:质量  ",       // wrong, retyped option
      "3:鸦片战争开始于()", "A:1842年  B:1860年  C:1840年  D:1900年  ",  // blank, 2nd version
      "4:5+5=(A)", "A:10  B:11  C:12  D:13  ",                           // not in the key
      "5:3+4=(E)", "A:8  B:7  C:9  D:6  ",                               // a letter without option
  });
  const SheetMarks marks = markAnswers(key, sheet, Settings());
  struct Expected {
    Outcome outcome;
    const char* rightLetter;
    int32_t keyLine;
    const char *keyQuestion, *correctAnswer, *chosenOption;  // UTF-8
  };
  const Expected expected[] = {
      {Outcome::Right, "B", 1, "3+4=", "7", "7"},
      {Outcome::Wrong, "B", 2, "酸碱度用什么表示", "pH值", "体积"},
      {Outcome::Blank, "C", 4, "鸦片战争开始于", "1840年", ""},
      {Outcome::NotInKey, "", 0, "", "", ""},
      {Outcome::Wrong, "B", 1, "3+4=", "7", ""},
  };
  ASSERT_EQ(marks.questions.size(), std::size(expected));
  for (size_t i = 0; i < std::size(expected); ++i) {
    SCOPED_TRACE(::testing::Message() << "question " << i + 1);
    const QuestionMark& mark = marks.questions[i];
    EXPECT_EQ(mark.number, intToText(static_cast<int32_t>(i + 1)));
    EXPECT_EQ(mark.outcome, expected[i].outcome);
    EXPECT_EQ(mark.rightLetter, gbk(expected[i].rightLetter));
    EXPECT_EQ(mark.keyLine, expected[i].keyLine);
    EXPECT_EQ(mark.keyQuestion, gbk(expected[i].keyQuestion));
    EXPECT_EQ(mark.correctAnswer, gbk(expected[i].correctAnswer));
    EXPECT_EQ(mark.chosenOption, gbk(expected[i].chosenOption));
  }
  EXPECT_EQ(marks.questions[1].question, gbk("酸碱度用什么表示"));
  EXPECT_EQ(marks.count(Outcome::Right), 1);
  EXPECT_EQ(marks.count(Outcome::Wrong), 2);
  EXPECT_EQ(marks.count(Outcome::Blank), 1);
  EXPECT_EQ(marks.inKey(), 4);
  EXPECT_EQ(marks.total(), 5);  // the T of "得分1/5"
  EXPECT_EQ(marks.notInKeyNumbers(), "4");
  EXPECT_EQ(marks.header, wrongHeader("2:C,3:,4:A,5:E,", "2:B,3:C,4:?,5:B,"));
}

// A class is marked against one key indexed once: each sheet comes out as if it were
// marked alone, whatever the other sheets ask.
TEST(MarkClass, EachSheetAsIfMarkedAlone) {
  const Text key = gbkLines({"3+4=//7//6//8//9", "2+2=//4//3//5//6", "2+2=//5//4//3//6"});
  const std::vector<Text> sheets = {
      gbkLines({"1:3+4=(C)", "A:8  B:7  C:9  D:6  ", "2:2+2=(A)", "A:4  B:5  C:3  D:6  "}),
      gbkLines({"已批阅,你的答案全部正确！", "1:3+4=(B)", "A:8  B:7  C:9  D:6  "}),
      gbkLines({"1:5+5=(C)", "A:10  B:11  C:12  D:13  "}),
      "",
      gbkLines({"1:2+2=(b)", "A:4  B:5  C:3  D:6  ", "2:3+4=(b)", "A:8  B:7  C:9  D:6  "}),
  };
  const std::vector<std::string_view> views(sheets.begin(), sheets.end());
  const std::vector<SheetMarks> together = markClass(key, views, Settings());
  ASSERT_EQ(together.size(), sheets.size());
  for (size_t i = 0; i < sheets.size(); ++i) {
    SCOPED_TRACE(::testing::Message() << "sheet " << i + 1);
    const SheetMarks alone = markAnswers(key, sheets[i], Settings());
    EXPECT_EQ(together[i].alreadyReviewed, alone.alreadyReviewed);
    EXPECT_EQ(together[i].header, alone.header);
    ASSERT_EQ(together[i].questions.size(), alone.questions.size());
    for (size_t q = 0; q < alone.questions.size(); ++q) {
      EXPECT_EQ(together[i].questions[q].outcome, alone.questions[q].outcome);
      EXPECT_EQ(together[i].questions[q].rightLetter, alone.questions[q].rightLetter);
    }
  }
  EXPECT_EQ(together[0].header, wrongHeader("1:C,2:A,", "1:B,2:B,"));
  EXPECT_TRUE(together[1].alreadyReviewed);
  EXPECT_EQ(together[2].inKey(), 0);
  EXPECT_TRUE(together[3].questions.empty());
  EXPECT_EQ(together[4].header, wrongHeader("1:B,", "1:A,"));
}

// A sheet large enough to be marked in two halves at once keeps every mark in its
// place, with its number and key line, and one header in sheet order.
TEST(MarkAnswers, ALargeSheetIsMarkedInTwoHalvesInOrder) {
  Tuning lowered;
  lowered.markingPairsPerStep = 16;
  lowered.keyLinesReadAhead = 16;
  lowered.keyLinesForTwoHalves = 16;
  const ScopedTuning small(lowered);
  constexpr int kPairs = 70;  // past two split points, so the halves are real
  Text key, sheet, yours, correct;
  std::vector<Outcome> expected;
  for (int i = 1; i <= kPairs; ++i) {
    const std::string n = std::to_string(i);
    key += "Q" + n + "//r" + n + "//x//y//z\r\n";
    const bool inKey = i % 11 != 0;
    const char* letter = i % 5 == 0 ? "A" : (i % 7 == 0 ? "" : "b");
    // Some lines print no number: they are numbered by their place on the sheet.
    sheet += (i % 13 == 0 ? "" : n + ":") + (inKey ? "Q" : "S") + n + "(" + letter + ")\r\n";
    sheet += "A:x  B:r" + n + "  C:y  D:z  \r\n";
    Outcome outcome = Outcome::NotInKey;
    if (inKey) {
      outcome = letter[0] == 'b' ? Outcome::Right : (letter[0] ? Outcome::Wrong : Outcome::Blank);
    }
    expected.push_back(outcome);
    if (outcome != Outcome::Right) {
      yours += n + ":" + (letter[0] == 'b' ? std::string("B") : std::string(letter)) + ",";
      correct += n + (outcome == Outcome::NotInKey ? ":?," : ":B,");
    }
  }
  const SheetMarks marks = markAnswers(key, sheet, Settings());
  EXPECT_EQ(marks.header, wrongHeader(yours, correct));
  ASSERT_EQ(marks.questions.size(), expected.size());
  for (size_t i = 0; i < expected.size(); ++i) {
    const QuestionMark mark = marks.questions[i];
    if (mark.outcome != expected[i] || mark.number != std::to_string(i + 1) ||
        mark.keyLine != (expected[i] == Outcome::NotInKey ? 0 : static_cast<int32_t>(i + 1))) {
      FAIL() << "question " << i + 1 << ": outcome " << static_cast<int>(mark.outcome)
             << ", number " << mark.number << ", key line " << mark.keyLine;
    }
  }
}

}  // namespace
}  // namespace drill
