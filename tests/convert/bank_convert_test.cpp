// Banks as teachers have them, read as bank lines: one table of real-looking cases per
// format, the reasons a question is not taken, options that name others by letter, and
// our own line format, which always comes back unchanged.
#include "convert/bank_convert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "convert/reading.h"
#include "core/encoding.h"
#include "core/text_file.h"
#include "core/texts.h"
#include "core/tuning.h"
#include "support/fake_platform.h"
#include "support/text_lines.h"

namespace drill {
namespace {

using ::drill::testing::gbk;
using ::drill::testing::gbkLines;
using Utf8Lines = std::vector<std::string>;

// One row of a conversion table: a label that names the row in failure traces, the input as UTF-8
// lines, and the bank lines the conversion must give. Both are turned into code page 936 text by
// gbkLines before use.
struct Case {
  const char* what;
  Utf8Lines input;     // UTF-8, joined with CR LF
  Utf8Lines expected;  // the bank lines, UTF-8
};

// Converts each row under the given settings and checks five things. The format must be the one
// named. The lines must match, compared as UTF-8 so a failure prints readable text. The taken
// count must equal the number of expected lines, one bank line per question. Nothing may be
// skipped. The same input with LF line ends must give identical lines.
void expectConverted(const std::vector<Case>& cases, BankFormat format,
                     const Settings& settings = Settings()) {
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const Text input = gbkLines(c.input);
    const ConvertedBank bank = convertBank(input, settings);
    EXPECT_EQ(bank.format, format);
    // Expected lines go through the same gbkLines joining as the input, so they carry the same
    // line ends as the converter's output.
    EXPECT_EQ(cp936ToUtf8(bank.lines), cp936ToUtf8(gbkLines(c.expected)));
    // Each expected line stands for one taken question. A row that expects three lines therefore
    // requires taken == 3.
    EXPECT_EQ(bank.taken, static_cast<int32_t>(c.expected.size()));
    // An empty list means every question in the row was read; any skipped question fails the row.
    EXPECT_EQ(bank.skipped, std::vector<SkippedQuestion>());
    // LF line ends read the same.
    EXPECT_EQ(convertBank(gbkLines(c.input, "\n"), settings).lines, bank.lines);
  }
}

// Every bank line is the question, then the correct option, then the remaining options in paper
// order, all joined by "//". For example, answer B of 上海/北京/广州/深圳 gives 北京//上海//广州//深圳. Answers
// may sit in an answer line, the question's bracket or an explanation such as 故选. Titles,
// headings, explanations and the pupil's own answer add nothing to the lines.
TEST(ConvertBank, ReadsEveryStyleOfNumberedPaper) {
  const std::vector<Case> cases = {
      {"one option per line, an answer line",
       {"1. 中国的首都是（ ）", "A. 上海", "B. 北京", "C. 广州", "D. 深圳", "答案：B"},
       {"中国的首都是（ ）//北京//上海//广州//深圳"}},
      {"1、 and two options per line, 【答案】",
       {"1、一年有几个季节？", "A、3个    B、4个", "C、5个    D、6个", "【答案】B", "",
        "2、水的化学式是", "A、CO2    B、O2", "C、H2O    D、NaCl", "【答案】 C"},
       {"一年有几个季节？//4个//3个//5个//6个", "水的化学式是//H2O//CO2//O2//NaCl"}},
      {"（1） and all options on one line, 正确答案:",
       {"（1）太阳从哪边升起", "A．东 B．西 C．南 D．北", "正确答案: A"},
       {"太阳从哪边升起//东//西//南//北"}},
      {"1) and (A) options, 答案 B",
       {"1) 3+4=", "(A) 6", "(B) 7", "(C) 8", "(D) 9", "答案 B"},
       {"3+4=//7//6//8//9"}},
      {"full-width number and marks",
       {"１．最大的海洋是", "Ａ：大西洋　Ｂ：太平洋　Ｃ：印度洋　Ｄ：北冰洋", "答案：Ｂ"},
       {"最大的海洋是//太平洋//大西洋//印度洋//北冰洋"}},
      {"（A） and A） options, 1． numbers",
       {"1．熊猫吃什么", "（A）竹子 （B）鱼", "C）肉 D）草", "答案：A"},
       {"熊猫吃什么//竹子//鱼//肉//草"}},
      {"the answer in the question's bracket, which stays emptied",
       {"1. 地球是（ B ）形的", "A. 方 B. 圆 C. 扁 D. 尖", "2. 1+1=(C)", "A.0 B.1 C.2 D.3"},
       {"地球是（）形的//圆//方//扁//尖", "1+1=()//2//0//1//3"}},
      {"the answer A in the question's bracket, which is no option marker",
       {"1. 冰是（A）", "A. 固体 B. 液体 C. 气体 D. 火", "2. 水是(A)",
        "(A) 液体 (B) 固体 (C) 气体 (D) 火"},
       {"冰是（）//固体//液体//气体//火", "水是()//液体//固体//气体//火"}},
      {"options on the question's own line",
       {"1. 中国的首都是（ ） A. 上海 B. 北京 C. 广州 D. 深圳", "答案：B"},
       {"中国的首都是（ ）//北京//上海//广州//深圳"}},
      {"section headings, blank lines, a title and a question over two lines",
       {"五年级科学期末试卷", "", "一、选择题（每题2分）", "", "1. 植物进行光合作用",
        "需要的气体是", "", "A. 氧气", "B. 二氧化碳", "C. 氮气", "D. 氢气", "答案：B", "二、选择题",
        "1. 冰是", "A. 固体 B. 液体 C. 气体 D. 等离子体", "答案：A"},
       {"植物进行光合作用需要的气体是//二氧化碳//氧气//氮气//氢气",
        "冰是//固体//液体//气体//等离子体"}},
      {"an ASCII question over two lines keeps a blank between",
       {"1. Which planet is", "the largest?", "A. Mars B. Jupiter C. Venus D. Earth", "答案：B"},
       {"Which planet is the largest?//Jupiter//Mars//Venus//Earth"}},
      {"explanations after the answer are dropped",
       {"1. 最小的质数是", "A. 0 B. 1 C. 2 D. 3", "答案：C", "【解析】2只能被1和它本身整除。",
        "A项0不是质数。", "2. 最大的一位数是", "A. 8 B. 9 C. 7 D. 6", "答案：B",
        "解析：一位数中9最大"},
       {"最小的质数是//2//0//1//3", "最大的一位数是//9//8//7//6"}},
      {"a question that starts with a digit, and a number inside a question's lines",
       {"1．1+2=( )", "1.5 是多少的一半？", "A:1 B:2 C:3 D:4", "答案: C．3"},
       {"1+2=( ) 1.5 是多少的一半？//3//1//2//4"}},
      {"as many options as the paper has",
       {"1. 哪个是偶数", "A. 1 B. 3 C. 5 D. 7 E. 8", "答案：E"},
       {"哪个是偶数//8//1//3//5//7"}},
      {"an option's text runs on to the next line",
       {"1. 下列说法正确的是", "A. 月亮自己会发光", "B. 地球绕着太阳转，", "一年转一圈",
        "C. 太阳绕着地球转", "D. 星星都是行星", "答案：B"},
       {"下列说法正确的是//地球绕着太阳转，一年转一圈//月亮自己会发光//太阳绕着地球转//"
        "星星都是行星"}},
      // A GBK trail byte can be "B" ("丅" is 81 42) or "A" ("夾" is 8A 41): a walk by bytes
      // would find markers inside the characters.
      {"trail bytes that look like option letters",
       {"1. 夾.是什么字", "A. 丅. 一 B. 丄", "C. 夾 D. 旻", "答案：A"},
       {"夾.是什么字//丅. 一//丄//夾//旻"}},
      {"a paper from a question site: a score, notes in 【】 and the answer in 故选",
       {"1．（2分）下面的数中，最接近500的是（　　）", "A．498 B．510 C．489 D．502",
        "【考点】数的近似", "【解答】解：500﹣498＝2，", "故选：A．", "【点评】本题考查了近似数。"},
       {"下面的数中，最接近500的是（　　）//498//510//489//502"}},
      {"a quiz's result page: the pupil's answer left out, the correct one taken",
       {"1. 中国的首都是", "A. 上海", "B. 北京", "C. 广州", "D. 深圳", "您的答案：A", "正确答案：B",
        "解析：北京是首都。", "2. 3+4=", "A. 6 B. 7 C. 8 D. 9", "你的答案：B  得分：2",
        "正确答案：B"},
       {"中国的首都是//北京//上海//广州//深圳", "3+4=//7//6//8//9"}},
      {"questions numbered as online quizzes number them",
       {"第1题：中国的首都是", "A.上海 B.北京 C.广州 D.深圳", "答案：B",
        "第2题 3+4=", "A.6 B.7 C.8 D.9", "答案：B"},
       {"中国的首都是//北京//上海//广州//深圳", "3+4=//7//6//8//9"}},
      {"options right after the question's bracket",
       {"1. 中国的首都是（ ）A.上海 B.北京 C.广州 D.深圳", "答案：B"},
       {"中国的首都是（ ）//北京//上海//广州//深圳"}},
      {"the answer's letter in brackets",
       {"1. 一", "A.a B.b C.c D.d", "答案：（ D ）"},
       {"一//d//a//b//c"}},
      {"options parted by semicolons or commas",
       {"1. 中国的首都是", "A.上海；B.北京；C.广州；D.深圳", "答案：B",
        "2. 3+4=", "A. 6; B. 7, C. 8 ，D. 9", "答案：B"},
       {"中国的首都是//北京//上海//广州//深圳", "3+4=//7//6//8//9"}},
      {"an English paper's bracket in front of the number, empty or holding the answer",
       {"(   ) 1. There ______ a book on the desk.", "A. is   B. are   C. am   D. be",
        "（ B ）2．—How are you? —______.", "A. I'm Tom.  B. Fine, thanks.  C. Yes.  D. No.",
        "答案：1-2 AB"},
       {"There ______ a book on the desk.//is//are//am//be",
        "—How are you? —______.//Fine, thanks.//I'm Tom.//Yes.//No."}},
      {"parts numbered in Roman numerals, in either form, each from 1",
       {"Ⅰ. 单项选择", "(  ) 1. I ___ a pupil.", "A. am  B. is  C. are  D. be", "II. 情景交际",
        "(  ) 1. 见面问好，你说：", "A. Hello!  B. Bye!  C. Sorry.  D. No.", "参考答案", "Ⅰ. 1. A",
        "Ⅱ. 1. A"},
       {"I ___ a pupil.//am//is//are//be", "见面问好，你说：//Hello!//Bye!//Sorry.//No."}},
      {"a quiz's tags of the question's type, before or after the number, and a spaced mark",
       {"1.【单选题】中国的首都是", "A.上海 B.北京 C.广州 D.深圳", "答案：B",
        "[单选题] 2、（2分）3+4=", "A.6 B.7 C.8 D.9", "答案：B", "3 . （单选）冰是",
        "A.固体 B.液体 C.气体 D.等离子体", "答案：A"},
       {"中国的首都是//北京//上海//广州//深圳", "3+4=//7//6//8//9",
        "冰是//固体//液体//气体//等离子体"}},
      {"a letter inside an option is no marker",
       {"1. 缺少哪种维生素会得夜盲症", "A. 维生素A B. 维生素B、C", "C. 维生素D D. 钙", "答案：A"},
       {"缺少哪种维生素会得夜盲症//维生素A//维生素B、C//维生素D//钙"}},
  };
  // Every paper in the table must be recognised as a numbered paper, whatever its numbering or
  // marks.
  expectConverted(cases, BankFormat::NumberedPaper);
}

// The same five questions get their answers only from a block after them, written in each way
// papers write one. Every layout must yield the same five lines.
TEST(ConvertBank, ReadsAnswerBlocks) {
  // Five questions, each with four options a to d on one line and no answer of their own.
  const Utf8Lines questions = {"1. 一", "A.a B.b C.c D.d", "2. 二", "A.a B.b C.c D.d",
                               "3. 三", "A.a B.b C.c D.d", "4. 四", "A.a B.b C.c D.d",
                               "5. 五", "A.a B.b C.c D.d"};
  // Derived from the answers B C A D B. Question 1's b moves to the front ahead of a, c, d.
  // Question 3's answer a is already first, so its order stays a b c d.
  const Utf8Lines expected = {"一//b//a//c//d", "二//c//a//b//d", "三//a//b//c//d",
                              "四//d//a//b//c", "五//b//a//c//d"};
  // Appends a block after the questions; the block is taken by value so each case can pass a brace
  // list.
  auto with = [&](Utf8Lines block) {
    Utf8Lines lines = questions;
    lines.insert(lines.end(), block.begin(), block.end());
    return lines;
  };
  // Each row shares the same expected lines; only the block's wording differs, from ranges like
  // 1-5 to numbered entries and Word-style tables.
  const std::vector<Case> cases = {
      {"参考答案 then a range", with({"", "参考答案", "1-5 BCADB"}), expected},
      {"a tilde range on the heading's line", with({"答案：1~5 BCADB"}), expected},
      {"a long dash and letters apart", with({"参考答案", "1—5：B C A D B"}), expected},
      {"numbered letters", with({"参考答案：", "1.B 2.C 3.A", "4、D 5、B"}), expected},
      {"letters right after numbers", with({"答案", "1B 2C 3A 4D 5B"}), expected},
      {"two ranges on one line, lower case", with({"参考答案", "1-3 bca 4-5 DB"}), expected},
      {"a range of 题", with({"答案：1-5题 BCADB"}), expected},
      {"letters in brackets, a dash as the number's mark, a doubled long dash",
       with({"参考答案", "1.(B) 2．（ C ）", "3-A 4-D", "5——5 B"}), expected},
      {"numbers in brackets, entries apart by 、",
       with({"参考答案：（1）B、（2）C、(3)A、（4）D、（5）B"}), expected},
      {"parts' numerals the paper has no headings for",
       with({"参考答案", "一、1-3 BCA", "二、选择题：4-5 DB"}), expected},
      {"a table of numbers over letters, as Word pastes one",
       with({"参考答案", "题号\t1\t2\t3\t4\t5", "答案\tB\tC\tA\tD\tB"}), expected},
      {"a table in two rows of pairs, without a heading",
       with({"题号 1 2 3", "", "答案 B C A", "题号 4 5", "答案 D B"}), expected},
  };
  expectConverted(cases, BankFormat::NumberedPaper);
}

// A paper in two parts, each with its own answer block: numbers start again after a block.
TEST(ConvertBank, AnswerBlocksBelongToTheQuestionsBeforeThem) {
  // The first part's block uses a range. The second part restarts at 1 and gets its own block with
  // a numbered entry, which must not reach back to the first part's questions.
  const Text paper =
      gbkLines({"一、选择题", "1. 一", "A.a B.b C.c D.d", "2. 二", "A.a B.b C.c D.d",
                "答案：1-2 AB", "二、选择题", "1. 三", "A.a B.b C.c D.d", "参考答案", "1. D"});
  const ConvertedBank bank = convertBank(paper, Settings());
  // Answers A, B and D: question 三's d moves to the front, and question 一's order is unchanged
  // because its answer a is already first.
  EXPECT_EQ(cp936ToUtf8(bank.lines), "一//a//b//c//d\r\n二//b//a//c//d\r\n三//d//a//b//c\r\n");
  EXPECT_TRUE(bank.skipped.empty());
}

// Parts that number their questions from 1 again: the block tells them apart by the
// parts it names, or by order when it names none.
TEST(ConvertBank, AnswerBlocksTellPartsThatNumberFromOneAgain) {
  // Two parts, both numbered 1 and 2, with no answers in the paper itself, so every answer comes
  // from the block appended below.
  const Utf8Lines paper = {
      "一、选择题",     "1. 一", "A.a B.b C.c D.d", "2. 二", "A.a B.b C.c D.d",
      "二、判断与选择", "1. 三", "A.a B.b C.c D.d", "2. 四", "A.a B.b C.c D.d"};
  // The answers are A, B, C, D across the four questions: the first keeps its order, and each
  // later one moves its letter's option to the front.
  const Text expected = "一//a//b//c//d\r\n二//b//a//c//d\r\n三//c//a//b//d\r\n四//d//a//b//c\r\n";
  // The blocks name parts by numeral, name them in reverse order, repeat the headings on lines of
  // their own, put extra text after the headings, or name no part and rely on order.
  const std::vector<Utf8Lines> blocks = {
      {"参考答案", "一、1-2 AB", "二、1-2 CD"},
      {"参考答案", "二、1.C 2.D", "一、1.A 2.B"},
      {"参考答案", "一、选择题", "1-2 AB", "二、判断与选择", "1-2 CD"},
      {"参考答案", "一、选择题（1-2题） 1-2 AB", "二、判断与选择（每题2分）：1-2 CD"},
      {"参考答案：1-2 AB", "1-2 CD"},
  };
  for (const Utf8Lines& block : blocks) {
    // The block's second line differs in every block, so it names the failing one in the trace.
    SCOPED_TRACE(block[1]);
    Utf8Lines lines = paper;
    lines.insert(lines.end(), block.begin(), block.end());
    const ConvertedBank bank = convertBank(gbkLines(lines), Settings());
    EXPECT_EQ(cp936ToUtf8(bank.lines), expected);
    EXPECT_TRUE(bank.skipped.empty());
  }
  // A block that names only the second part leaves the first without answers rather
  // than giving it the second's.
  Utf8Lines lines = paper;
  // A block naming only part 二: its entries 1-2 must not be given to part 一, which also numbers
  // from 1.
  lines.insert(lines.end(), {"参考答案", "二、1-2 CD"});
  const ConvertedBank bank = convertBank(gbkLines(lines), Settings());
  // Only part 二's questions 三 and 四 are taken.
  EXPECT_EQ(cp936ToUtf8(bank.lines), "三//c//a//b//d\r\n四//d//a//b//c\r\n");
  EXPECT_EQ(bank.skipped, (std::vector<SkippedQuestion>{{2, SkipReason::NoAnswer},
                                                        {4, SkipReason::NoAnswer},
                                                        {11, SkipReason::AnswerBlockMismatch}}));
}

// The header row decides the columns: a question column and option columns named in several
// styles. The answer column may hold a letter in either case or an option's full text, and columns
// such as 序号 or 解析 are ignored. Rows above the header, blank rows and unused option columns add
// nothing.
TEST(ConvertBank, ReadsSpreadsheets) {
  const std::vector<Case> cases = {
      {"CSV, 选项A… columns, a letter answer",
       {"题目,选项A,选项B,选项C,选项D,答案", "中国的首都是,上海,北京,广州,深圳,B",
        "3+4=,6,7,8,9,b"},
       {"中国的首都是//北京//上海//广州//深圳", "3+4=//7//6//8//9"}},
      {"CSV, A… columns in another order, the answer as text, other columns ignored",
       {"序号,题干,答案,A,B,C,D,解析", "1,最大的海洋是,太平洋,大西洋,太平洋,印度洋,北冰洋,略"},
       {"最大的海洋是//太平洋//大西洋//印度洋//北冰洋"}},
      {"RFC 4180 quoting: commas, quotes and a line break inside cells",
       {"试题,选项A,选项B,选项C,选项D,正确答案",
        "\"他说：\"\"你好\"\"，是什么意思\",问好,\"再见,朋友\",道歉,感谢,A",
        "\"1, 2, 3 之后是\",4,5,6,7,A", "\"这道题", "分两行\",甲,乙,丙,丁,D"},
       {"他说：\"你好\"，是什么意思//问好//再见,朋友//道歉//感谢", "1, 2, 3 之后是//4//5//6//7",
        "这道题分两行//丁//甲//乙//丙"}},
      {"A选项… columns, blanks in the header",
       {" 题目 ,A选项,B选项,选项 C,Ｄ,答案", "冰是,固体,液体,气体,火,A"},
       {"冰是//固体//液体//气体//火"}},
      {"titles above the header, as a sheet with a merged title row saves them",
       {"三年级数学题库,,,,,", ",,,,,", "2024年秋季,,,,,", "题目,选项A,选项B,选项C,选项D,答案",
        "中国的首都是,上海,北京,广州,深圳,B"},
       {"中国的首都是//北京//上海//广州//深圳"}},
      {"a title without a tab above a tab-separated header",
       {"三年级数学题库", "题目\t选项A\t选项B\t选项C\t选项D\t答案",
        "冰是\t固体\t液体\t气体\t火\tA"},
       {"冰是//固体//液体//气体//火"}},
      {"tab-separated, unused option columns and blank rows",
       {"题目\t选项A\t选项B\t选项C\t选项D\t选项E\t答案", "冰是\t固体\t液体\t气体\t火\t\tA",
        "\t\t\t\t\t\t", "哪个是偶数\t1\t3\t5\t7\t8\tE"},
       {"冰是//固体//液体//气体//火", "哪个是偶数//8//1//3//5//7"}},
  };
  // Comma- and tab-separated sheets alike must be recognised as spreadsheets.
  expectConverted(cases, BankFormat::Spreadsheet);
}

// A file in every encoding the program reads, through the same decoding as every file:
// Excel's "Unicode 文本" save is UTF-16 LE after its mark, tab-separated.
TEST(ConvertBank, ReadsFilesInEveryEncoding) {
  // A character code page 936 lacks (𠮷) is kept through the conversion.
  const Text wide =
      utf8ToInner("题目,选项A,选项B,选项C,选项D,答案\r\n𠮷字怎么读,jí,zhú,gé,lì,A\r\n");
  // A tab inside a quoted cell stays in the question text rather than splitting the row. The
  // expected lines keep that tab.
  const Text unicodeText = gbkLines(
      {"题目\t选项A\t选项B\t选项C\t选项D\t答案", "\"一年有\t几个季节\"\t3个\t4个\t5个\t6个\tB"});
  // One encoding, the sheet written in it, and the bank lines expected once the file has been read
  // back.
  struct EncodingCase {
    Encoding encoding;
    Text sheet;
    const char* expected;  // UTF-8
  };
  // The code page 936 case uses the tab sheet's own bytes, since the wide sheet's character could
  // not be written in it.
  const EncodingCase cases[] = {
      {Encoding::Utf16Le, unicodeText, "一年有\t几个季节//4个//3个//5个//6个\r\n"},
      {Encoding::Utf16Be, unicodeText, "一年有\t几个季节//4个//3个//5个//6个\r\n"},
      {Encoding::Utf8Bom, wide, "𠮷字怎么读//jí//zhú//gé//lì\r\n"},
      {Encoding::Utf8, wide, "𠮷字怎么读//jí//zhú//gé//lì\r\n"},
      {Encoding::Cp936, unicodeText, "一年有\t几个季节//4个//3个//5个//6个\r\n"},
  };
  for (const EncodingCase& c : cases) {
    // Traces print the encoding as its numeric value.
    SCOPED_TRACE(static_cast<int>(c.encoding));
    // The file is the encoding's mark followed by the sheet. The code page 936 case takes the
    // sheet's bytes without re-encoding them.
    const Bytes bytes = concatText(
        byteOrderMark(c.encoding),
        c.encoding == Encoding::Cp936 ? Bytes(c.sheet) : encodeText(c.sheet, c.encoding));
    const TextFile file = TextFile::fromBytes(bytes);
    // Detection is asserted first, since a wrongly detected file would fail the conversion checks
    // for an unrelated reason.
    ASSERT_EQ(file.encoding(), c.encoding);
    const ConvertedBank bank = convertBank(file.text(), Settings());
    EXPECT_EQ(bank.format, BankFormat::Spreadsheet);
    // Compared through innerToUtf8, not cp936ToUtf8, because the wide sheet holds a character
    // outside code page 936.
    EXPECT_EQ(innerToUtf8(bank.lines), c.expected);
  }
}

// No-break, em, en, narrow and zero-width spaces act as blanks when a paper or spreadsheet is
// read. None of them survive into the bank lines, except inside the question's bracket, where they
// are kept as they stand.
TEST(ConvertBank, TakesAWebPagesSpacesForBlanks) {
  // Copied from a browser, a paper's blanks are no-break spaces and may carry zero-width
  // ones: blanks between options and entries, and in no bank line.
  struct SpaceCase {
    const char* what;
    const char* input;  // UTF-8
    BankFormat format;
    const char* expected;  // UTF-8
  };
  // The first case hides its answers in a block whose entries are parted only by a no-break space.
  // The second places zero-width characters inside an answer and an option. The third pads
  // spreadsheet cells.
  const SpaceCase cases[] = {
      {"no-break spaces between options and block entries",
       "1.\u00A0中国的首都是（\u00A0\u00A0）\r\nA.\u00A0上海\u00A0\u00A0B.\u00A0北京"
       "\u2003C.\u00A0广州\u2002D.\u00A0深圳\u00A0\r\n2.\u202F3+4=\r\n"
       "A.6\u00A0B.7\u00A0C.8\u00A0D.9\r\n参考答案\r\n1.B\u00A02.B\r\n",
       BankFormat::NumberedPaper,
       "中国的首都是（  ）//北京//上海//广州//深圳\r\n3+4=//7//6//8//9\r\n"},
      {"zero-width spaces in an answer and an option",
       "1. 中国的首都是\u200B\r\nA. 上海\u200B B. 北京\u2060 C. 广州 D. 深圳\r\n"
       "答案：\u200BB\uFEFF\r\n",
       BankFormat::NumberedPaper, "中国的首都是//北京//上海//广州//深圳\r\n"},
      {"a spreadsheet's cells",
       "题目,选项A,选项B,选项C,选项D,答案\r\n中国的首都是,上海\u00A0,北京,广州,深圳,\u00A0B\r\n",
       BankFormat::Spreadsheet, "中国的首都是//北京//上海//广州//深圳\r\n"},
  };
  for (const SpaceCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ConvertedBank bank = convertBank(utf8ToInner(c.input), Settings());
    EXPECT_EQ(bank.format, c.format);
    EXPECT_EQ(innerToUtf8(bank.lines), c.expected);
    EXPECT_EQ(bank.skipped, std::vector<SkippedQuestion>());
  }
  // Our lines keep them: the bank is the file as it stands.
  const Text lines = utf8ToInner("中国的首都是\u00A0//北京//上海//广州//深圳\r\n");
  // A line that already has our format is kept as it is, so its no-break space is not treated as a
  // blank to remove.
  const ConvertedBank bank = convertBank(lines, Settings());
  EXPECT_EQ(bank.format, BankFormat::Lines);
  // For the line format, convertedText gives back the very input, byte for byte.
  EXPECT_EQ(convertedText(bank, lines), lines);
}

// Office, PDF, rich text and picture files are recognised by their opening bytes. They give a
// Document result with no lines, and the report is only that kind's advice followed by CR LF.
TEST(ConvertBank, TellsADocumentPickedInPlaceOfATextByItsFirstBytes) {
  struct DocumentCase {
    const char* what;
    std::string bytes;
    DocumentKind kind;
  };
  // Each case holds only the leading bytes of such a file, enough to be recognised.
  const DocumentCase cases[] = {
      {".docx or .xlsx", std::string("PK\x03\x04\x14\x00\x06\x00", 8), DocumentKind::Office},
      {".doc or .xls", "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", DocumentKind::Office},
      {"PDF", "%PDF-1.7\n%\xE2\xE3\xCF\xD3\n", DocumentKind::Pdf},
      {"rich text", "{\\rtf1\\ansi\\ansicpg936 1. \\'d6\\'d0\\par}", DocumentKind::Rtf},
      {"PNG", "\x89PNG\r\n\x1A\n", DocumentKind::Picture},
      {"JPEG", "\xFF\xD8\xFF\xE0", DocumentKind::Picture},
  };
  for (const DocumentCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The bytes go through the same decoding as any picked file before conversion.
    const TextFile file = TextFile::fromBytes(Bytes(c.bytes));
    const ConvertedBank bank = convertBank(file.text(), Settings());
    EXPECT_EQ(bank.format, BankFormat::Document);
    EXPECT_EQ(bank.document, c.kind);
    EXPECT_TRUE(bank.lines.empty());
    EXPECT_EQ(formatConvertReport(bank), concatText(documentAdvice(c.kind), "\r\n"));
  }
  // Bank lines win, whatever their first bytes.
  const Text lines = "%PDF-//a//b//c//d\r\n";
  // A valid bank line that begins with a document's signature is still read as the line format,
  // because that check comes first.
  EXPECT_EQ(convertBank(lines, Settings()).format, BankFormat::Lines);
}

// Questions have no numbers, options are lettered one per line, and each question ends with an
// answer line. That line may be ANSWER: in any letter case, 答案： or 【答案】. Explanation lines after
// the answer are dropped.
TEST(ConvertBank, ReadsAiken) {
  const std::vector<Case> cases = {
      {"A. options and ANSWER:",
       {"What is the largest planet?", "A. Mars", "B. Jupiter", "C. Venus", "D. Earth", "ANSWER: B",
        "", "中国的首都是", "A. 上海", "B. 北京", "C. 广州", "D. 深圳", "ANSWER: B"},
       {"What is the largest planet?//Jupiter//Mars//Venus//Earth",
        "中国的首都是//北京//上海//广州//深圳"}},
      {"A) options, no blank lines",
       {"3+4=", "A) 6", "B) 7", "C) 8", "D) 9", "ANSWER: B", "2*3=", "A) 5", "B) 6", "C) 7", "D) 8",
        "ANSWER:C"},
       {"3+4=//7//6//8//9", "2*3=//7//5//6//8"}},
      {"questions typed without numbers, with 答案： and an explanation",
       {"中国的首都是", "A. 上海", "B. 北京", "C. 广州", "D. 深圳", "答案：B", "解析：首都是北京。",
        "", "3+4=", "A、6", "B、7", "C、8", "D、9", "【答案】B"},
       {"中国的首都是//北京//上海//广州//深圳", "3+4=//7//6//8//9"}},
      {"Answer: in any case",
       {"3+4=", "A. 6", "B. 7", "C. 8", "D. 9", "Answer: B", "2*3=", "A. 5", "B. 6", "C. 7", "D. 8",
        "answer: c"},
       {"3+4=//7//6//8//9", "2*3=//7//5//6//8"}},
  };
  expectConverted(cases, BankFormat::Aiken);
}

// Each case lists the skipped questions by the file line where they begin, with their reason, and
// how many questions were still taken.
TEST(ConvertBank, ListsWhatItCouldNotTake) {
  struct ReasonCase {
    const char* what;
    Utf8Lines input;
    // Pairs of a 1-based file line and a reason, in the order the converter reports them.
    std::vector<SkippedQuestion> skipped;
    int32_t taken;
  };
  using R = SkipReason;
  // A repeated number skips only the repeat. A gap only warns, and the question after it is still
  // taken. An answer block whose entry does not fit its range rejects the whole entry, leaving
  // each of its questions without an answer. With "a/" as an option, the joined line would read
  // a///b.
  const ReasonCase cases[] = {
      {"no answer",
       {"1. 一", "A.a B.b C.c D.d", "2. 二", "A.a B.b C.c D.d", "答案：A"},
       {{1, R::NoAnswer}},
       1},
      {"a letter beyond the options",
       {"1. 一", "A.a B.b C.c D.d", "答案：E"},
       {{1, R::AnswerNamesNoOption}},
       0},
      {"more than one answer letter",
       {"1. 一", "A.a B.b C.c D.d", "答案：AC"},
       {{1, R::MultipleAnswers}},
       0},
      {"fewer options than labels",
       {"1. 一", "A.a B.b C.c", "答案：A"},
       {{1, R::TooFewOptions}},
       0},
      {"an empty option between others",
       {"1. 一", "A.a", "B.", "C.c D.d", "答案：A"},
       {{1, R::EmptyText}},
       0},
      {"an option that holds the separator",
       {"1. 网址是", "A.http://a.cn B.b C.c D.d", "答案：A"},
       {{1, R::HoldsSeparator}},
       0},
      {"an option that ends in the separator's first byte",
       {"1. 一", "A.a/ B.b C.c D.d", "答案：A"},
       {{1, R::HoldsSeparator}},
       0},
      {"a repeated number",
       {"1. 一", "A.a B.b C.c D.d", "答案：A", "1. 二", "A.a B.b C.c D.d", "答案：A"},
       {{4, R::NumberRepeated}},
       1},
      {"a missing number: the question after the gap is taken",
       {"1. 一", "A.a B.b C.c D.d", "答案：A", "3. 三", "A.a B.b C.c D.d", "答案：A"},
       {{4, R::NumberMissing}},
       2},
      {"a paper that starts after 1",
       {"2. 二", "A.a B.b C.c D.d", "答案：A"},
       {{1, R::NumberMissing}},
       1},
      {"a part that goes on from the part before, and one that starts again",
       {"一、", "1. 一", "A.a B.b C.c D.d", "答案：A", "二、", "2. 二", "A.a B.b C.c D.d",
        "答案：A", "三、", "1. 三", "A.a B.b C.c D.d", "答案：A", "四、", "3. 四",
        "A.a B.b C.c D.d", "答案：A"},
       {{14, R::NumberMissing}},
       4},
      {"an answer block with too few letters for its range",
       {"1. 一", "A.a B.b C.c D.d", "2. 二", "A.a B.b C.c D.d", "参考答案", "1-2 A"},
       {{1, R::NoAnswer}, {3, R::NoAnswer}, {5, R::AnswerBlockMismatch}},
       0},
      {"an answer table with a letter missing",
       {"1. 一", "A.a B.b C.c D.d", "2. 二", "A.a B.b C.c D.d", "题号 1 2", "答案 A"},
       {{3, R::NoAnswer}, {5, R::AnswerBlockMismatch}},
       1},
      {"a true-or-false part whose block entries are no letters: its questions only",
       {"一、选择", "1. 一", "A.a B.b C.c D.d", "二、判断", "1. 冰是固体。（ ）", "参考答案",
        "一、1．A", "二、1．√"},
       {{5, R::TooFewOptions}},
       1},
      {"an answer block for more questions than there are",
       {"1. 一", "A.a B.b C.c D.d", "参考答案", "1.A 2.B"},
       {{3, R::AnswerBlockMismatch}},
       1},
      {"a row under titles, told by its line in the file",
       {"题库", "题目,A,B,C,D,答案", "一,a,b,c,d,A", "二,a,b,c,d,"},
       {{4, R::NoAnswer}},
       1},
      {"a spreadsheet answer that is no option's text",
       {"题目,A,B,C,D,答案", "一,a,b,c,d,e", ",a,b,c,d,A"},
       {{2, R::AnswerNamesNoOption}, {3, R::EmptyText}},
       0},
      {"an Aiken question without its ANSWER line",
       {"一", "A. a", "B. b", "C. c", "D. d", "二", "A. a", "B. b", "C. c", "D. d", "ANSWER: A"},
       {{1, R::NoAnswer}},
       1},
  };
  // Each case must report exactly the listed skips and the given count.
  for (const ReasonCase& c : cases) {
    SCOPED_TRACE(c.what);
    const ConvertedBank bank = convertBank(gbkLines(c.input), Settings());
    EXPECT_EQ(bank.skipped, c.skipped);
    EXPECT_EQ(bank.taken, c.taken);
  }
}

// The separator and the labels are the window's: the lines split under its separator and
// a question needs as many options as there are labels.
TEST(ConvertBank, FollowsTheWindowsSeparatorAndLabels) {
  // A separator of "|" and three labels: a question needs three options, and "//" is now plain
  // text.
  Settings settings;
  settings.separator = "|";
  settings.labels = TextList({"A:", "B:", "C:"});
  // Question 2 has two options and is skipped. Question 3's text holds "//", which no longer
  // clashes with the separator, so it is taken.
  const ConvertedBank bank =
      convertBank(gbkLines({"1. 一", "A.a B.b C.c", "答案：C", "2. 二", "A.a B.b", "答案：A",
                            "3. a//b", "A.a B.b C.c", "答案：A"}),
                  settings);
  // Question 1 with answer C gives c|a|b, and question 3 keeps "a//b" as its text. Both lines end
  // in CR LF.
  EXPECT_EQ(bank.lines, "\xd2\xbb|c|a|b\r\na//b|a|b|c\r\n");
  EXPECT_EQ(bank.skipped, (std::vector<SkippedQuestion>{{4, SkipReason::TooFewOptions}}));
}

// Text already in our line format, including empty files, broken lines and lines that also look
// like another format, is returned unchanged. Nothing is counted as taken or skipped.
TEST(ConvertBank, LeavesOurLineFormatUnchanged) {
  // Broken lines are left for the import to report, so their presence must not make the converter
  // treat the file as a paper.
  const std::vector<Text> banks = {
      "",
      "\r\n\r\n",
      gbkLines({"一年有几个季节?//4个//3个//5个//6个", "3+4=//7//6//8//9"}),
      // Broken lines are the import report's business, not a reason to convert.
      gbkLines({"q1//a//b//c//d", "", "q2//a//b", "no separator", "q3//a//b//c//d"}),
      // Lines that also look like a paper, a spreadsheet or Aiken.
      gbkLines({"1. 中国的首都是//北京//上海//广州//深圳", "A. 上海//B//C//D//E", "答案：B//x"}),
      gbkLines({"题目,选项A//答案//x//y//z", "ANSWER: B//a//b//c//d"}),
      // Four-byte characters of the inner form (from a UTF-8 file) and LF line ends.
      utf8ToInner("𠮷字怎么读?//jí//zhú//gé//lì\nq//a//b//c//d"),
      // Text that no format takes anything from.
      gbkLines({"这是一段说明文字", "没有题目"}),
  };
  for (const Text& bank : banks) {
    SCOPED_TRACE(cp936ToUtf8(bank));
    const ConvertedBank converted = convertBank(bank, Settings());
    EXPECT_EQ(converted.format, BankFormat::Lines);
    // convertedText gives back the original for the line format, so a file with LF line ends and
    // four-byte characters survives byte for byte.
    EXPECT_EQ(convertedText(converted, bank), bank);
    EXPECT_EQ(converted.taken, 0);
    EXPECT_TRUE(converted.skipped.empty());
  }
}

// Two or more distinct capital letters within the option count, alone or joined by 和, 与, 、, commas
// or spaces, count as naming other options, and may come after words such as 以上 or 选项. A single
// letter does not count, nor a doubled one, nor a letter past the count such as E of four. Letters
// that run into other text, as in AB型, ABS, A股 or 维生素A, do not count either, and neither do
// lower-case letters.
TEST(NamesOtherOptions, TellsLetterReferencesFromText) {
  struct LetterCase {
    const char* option;  // UTF-8
    bool names;
  };
  const LetterCase cases[] = {
      {"A和B", true},       {"AB", true},          {"A、C都对", true},  {"以上A、B", true},
      {"A与B均正确", true}, {"ＡＢ", true},        {"A,B,C", true},     {"选项A和D都不对", true},
      {" B 和 C ", true},   {"A", false},          {"AA", false},       {"AB型", false},
      {"AB型血", false},    {"ABS", false},        {"A股和B股", false}, {"以上都对", false},
      {"A和E", false},      {"维生素A和B", false}, {"北京", false},     {"", false},
      {"ab", false},        {"A和", false},
  };
  for (const LetterCase& c : cases) {
    SCOPED_TRACE(c.option);
    // The second argument is 4 for every case, so E is the first letter beyond the options.
    EXPECT_EQ(namesOtherOptions(gbk(c.option), 4), c.names);
  }
}

TEST(ConvertBank, ListsOptionsThatNameOthersByLetter) {
  const ConvertedBank paper =
      convertBank(gbkLines({"1. 哪些是哺乳动物", "A.鲸 B.鲨鱼 C.蝙蝠 D.A和C", "答案：D", "2. 血型",
                            "A.A", "B.B", "C.AB", "D.O", "答案：C"}),
                  Settings());
  EXPECT_EQ(paper.letterOptionLines, (std::vector<int32_t>{1, 4}));
  const Text lines =
      gbkLines({"哪些会飞//以上A、B//鸟//蝙蝠//鱼", "3+4=//7//6//8//9", "选哪个//AB//A//B//C"});
  // For the line format, each bank line is one question, so the listed numbers are the lines of
  // the first and third bank lines.
  EXPECT_EQ(convertBank(lines, Settings()).letterOptionLines, (std::vector<int32_t>{1, 3}));

  // A large bank is looked at in two halves: the same lines wherever the middle falls.
  Tuning low;
  // A threshold of 0 bytes makes even this small bank take the two-halves path.
  low.textBytesForTwoHalves = 0;
  const ScopedTuning lowered(low);
  // Zero to six filler lines in front move the three test lines across the middle, one line at a
  // time.
  for (int32_t before = 0; before <= 6; ++before) {
    SCOPED_TRACE(before);
    // Fillers name no other option, so only the shifted test lines may be listed.
    std::vector<std::string> bank(static_cast<size_t>(before), "1+1=//2//3//4//5");
    for (const char* line :
         {"哪些会飞//以上A、B//鸟//蝙蝠//鱼", "3+4=//7//6//8//9", "选哪个//AB//A//B//C"}) {
      bank.push_back(line);
    }
    // Every filler line pushes the listed lines down by one, e.g. with three fillers the lines are
    // 4 and 6.
    EXPECT_EQ(convertBank(gbkLines(bank), Settings()).letterOptionLines,
              (std::vector<int32_t>{before + 1, before + 3}));
  }
}

// The report gives the format and the count taken, then one line per reason. Each line holds how
// many questions were skipped and their file lines, at most ten before "...". Options that name
// others get a line of their own.
TEST(FormatConvertReport, SaysTheFormatTheCountAndTheLines) {
  ConvertedBank bank;
  bank.format = BankFormat::NumberedPaper;
  bank.taken = 48;
  for (int32_t line = 1; line <= 12; ++line)
    bank.skipped.push_back({line * 10, SkipReason::NoAnswer});
  bank.skipped.push_back({7, SkipReason::NumberMissing});
  bank.letterOptionLines = {3};
  EXPECT_EQ(cp936ToUtf8(formatConvertReport(bank)),
            "识别为编号试卷,转换48题.\r\n"
            "没有找到答案,未转换:12行,第10,20,30,40,50,60,70,80,90,100...行\r\n"
            "题号不连续,前面缺题:1行,第7行\r\n"
            "选项用字母指代其他选项,打乱后意思会变:1行,第3行\r\n");
  // A default bank reports nothing at all, not even the format line.
  EXPECT_EQ(formatConvertReport(ConvertedBank()), "");
}

// A paper of three options a question, under the window's four labels, says which labels
// take it; one whose questions differ in their options, or that took some, does not.
TEST(FormatConvertReport, NamesTheLabelsAPaperOfFewerOptionsNeeds) {
  // Two questions with three options each, and a true-or-false question with none, under the
  // default labels. Every question is skipped, and the report suggests the three labels that would
  // take the first two.
  const Utf8Lines three = {
      "1. 一",        "A. a  B. b  C. c", "2. 二", "A. a  B. b  C. c", "3. 冰是固体。（ ）",
      "答案：1-3 ABA"};
  EXPECT_EQ(cp936ToUtf8(formatConvertReport(convertBank(gbkLines(three), Settings()))),
            "识别为编号试卷,转换0题.\r\n"
            "选项少于题标数,未转换:3行,第1,3,5行\r\n"
            "试卷的题目都只有3个选项,把题标改成A:,B:,C:再导入,就能转换.\r\n");
  // With question 2 cut to two options, the option counts differ, so no single set of labels fits
  // and the advice is left out.
  Utf8Lines mixed = three;
  mixed[3] = "A. a  B. b";
  const Text report = formatConvertReport(convertBank(gbkLines(mixed), Settings()));
  EXPECT_EQ(report.find(gbk("把题标改成")), Text::npos) << cp936ToUtf8(report);
  // With the suggested three labels, the first two questions are taken.
  Settings threeLabels;
  threeLabels.labels = splitText("A:,B:,C:", ",");
  const ConvertedBank taken = convertBank(gbkLines(three), threeLabels);
  EXPECT_EQ(taken.taken, 2);  // the true-or-false question has no options either way
}

// The quick look for capitals answers as a byte-by-byte look does, for every byte value
// (and the bytes that may follow A3) at every place of texts shorter than, as long as and
// longer than its eight-byte steps.
TEST(MayHoldCapital, AgreesWithAByteWalkForEveryByte) {
  // The reference walk flags an ASCII capital, or an A3 byte whose next byte lies in C1..DA. A
  // byte at the end has 0 as its next byte, so it never completes a pair.
  auto plain = [](std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
      const auto b = static_cast<unsigned char>(text[i]);
      const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
      if ((b >= 'A' && b <= 'Z') || (b == 0xA3 && next >= 0xC1 && next <= 0xDA)) return true;
    }
    return false;
  };
  // Sizes below, at and above the eight-byte step, so both the stepped part and the leftover tail
  // are checked.
  for (const size_t size : {1u, 7u, 8u, 9u, 17u}) {
    for (size_t at = 0; at < size; ++at) {
      for (int byte = 0; byte < 256; ++byte) {
        // The next bytes sit on and just past the C1..DA edges, plus A3 itself and a blank.
        for (const char next : {'\x40', '\xC0', '\xC1', '\xDA', '\xDB', '\xA3', ' '}) {
          // Blanks or lead bytes around them, which flag nothing themselves.
          std::string text(size, (at % 2 == 0) ? ' ' : '\xB0');
          text[at] = static_cast<char>(byte);
          // A byte in the last place has no follower, which tests the pair at the very end.
          if (at + 1 < size) text[at + 1] = next;
          SCOPED_TRACE(::testing::Message() << size << " " << at << " " << byte << " " << +next);
          // ASSERT stops at the first disagreement rather than repeating it across the remaining
          // texts.
          ASSERT_EQ(convert::mayHoldCapital(text), plain(text));
        }
      }
    }
  }
  EXPECT_FALSE(convert::mayHoldCapital(gbk("以上都对，？")));
  EXPECT_TRUE(convert::mayHoldCapital(gbk("以上都对，Ａ")));
}

// The search for an option's marker starts its walk near the letter's first byte; it must
// find what a walk by characters from the start finds, whatever the bytes before it: lead
// bytes that take a blank, ":" or the letter as their trail, full-width letters and
// brackets, runs of high bytes of either length.
TEST(FindOptionMarker, FindsWhatAWalkFromTheStartFinds) {
  // A marker counts where its letter or "(" follows a blank, a wide character, ")", ";" or ",",
  // and where optionMarkerAt accepts it. Unless it follows a blank, it must not be followed by the
  // enumeration comma.
  auto plain = [](std::string_view text, int32_t letter) -> std::optional<size_t> {
    const char sought = static_cast<char>('A' + letter);
    convert::Glyph previous;
    for (size_t pos = 0; pos < text.size();) {
      const convert::Glyph g = convert::glyphAt(text, pos);
      const bool afterBlank = previous.ascii == ' ' || previous.ascii == '\t';
      // A glyph that has a size but no ASCII value is a wide character.
      const bool afterWide = previous.size > 0 && previous.ascii == 0;
      const bool afterClose = previous.ascii == ')';
      const bool afterSeparator = previous.ascii == ';' || previous.ascii == ',';
      if ((g.ascii == sought || g.ascii == '(') &&
          (afterBlank || afterWide || afterClose || afterSeparator) &&
          convert::optionMarkerAt(text, pos, letter) &&
          (afterBlank || !text.substr(pos + g.size).starts_with(texts::convertEnumerationComma))) {
        return pos;
      }
      previous = g;
      pos += g.size;
    }
    return std::nullopt;
  };
  // Lead bytes alone and with trails, blanks, marks, full-width letters and brackets, 、 and ；.
  // Five of them build each text.
  const std::string pieces[] = {"\xB0",     "\xB0\xA1", " ",      ":",        "B",
                                "(",        ".",        ")",      "\xA3\xC2", "\xA3\xA8",
                                "\xA3\xA9", gbk("、"),  gbk("；")};
  constexpr size_t kPieces = std::size(pieces);
  size_t found = 0;
  // 13 pieces in 5 places make 371293 texts, each tried for A and for B.
  for (size_t code = 0; code < kPieces * kPieces * kPieces * kPieces * kPieces; ++code) {
    std::string text;  // five pieces, the code's digits in base kPieces
    for (size_t rest = code, n = 0; n < 5; ++n, rest /= kPieces) text += pieces[rest % kPieces];
    // Text after the pieces gives any marker something to mark.
    text += " x";
    for (const int32_t letter : {0, 1}) {
      const std::optional<size_t> expected = plain(text, letter);
      const std::optional<convert::OptionMarker> marker = convert::findOptionMarker(text, letter);
      SCOPED_TRACE(::testing::PrintToString(text) + " " + std::to_string(letter));
      ASSERT_EQ(marker.has_value(), expected.has_value());
      if (!marker) continue;
      ++found;
      ASSERT_EQ(marker->at, *expected);
      // text is the offset where the option's own text begins, as optionMarkerAt returns it.
      ASSERT_EQ(marker->text, convert::optionMarkerAt(text, *expected, letter));
    }
  }
  EXPECT_GT(found, 1000u);  // the pieces make many markers, not only texts without one
}

// An option line is cut in one walk by character; it must cut where a search for each
// next letter's marker in the rest of the line cuts, with the blanks trimmed off and a
// list separator before the next marker.
TEST(ReadOptionLine, CutsWhereASearchPerLetterCuts) {
  // Trims the option and removes one trailing list separator and the blanks before it. The last
  // glyph is found by walking forward, because a trail byte cannot be told apart when read alone.
  auto withoutSeparator = [](std::string_view option) {
    option = convert::trimmed(option);
    size_t lastStart = 0;
    for (size_t pos = 0; pos < option.size(); pos += convert::glyphAt(option, pos).size) {
      lastStart = pos;
    }
    const bool separated =
        !option.empty() && convert::isListSeparator(convert::glyphAt(option, lastStart).ascii);
    return separated ? convert::trimmed(option.substr(0, lastStart)) : option;
  };
  // Searches for each next letter's marker in what remains, cutting the option before it and
  // continuing after the marker. What is left after the last found marker becomes the final
  // option.
  auto plain = [&](std::string_view rest, int32_t letter) {
    std::vector<std::string_view> options;
    for (++letter;; ++letter) {
      const std::optional<convert::OptionMarker> next = convert::findOptionMarker(rest, letter);
      if (!next) break;
      options.push_back(withoutSeparator(rest.substr(0, next->at)));
      rest = rest.substr(next->text);
    }
    options.push_back(convert::trimmed(rest));
    return options;
  };
  // Fourteen pieces in 5 places give 537824 lines, including B and C and their full-width form, so
  // later markers arise.
  const std::string pieces[] = {"\xB0",     "\xB0\xA1", " ",       "\xA1\xA1", "B",
                                "C",        "(",        ".",       "\xA3\xC3", "\xA3\xA8",
                                "\xA3\xA9", gbk("、"),  gbk("；"), ","};
  constexpr size_t kPieces = std::size(pieces);
  size_t cut = 0;
  for (size_t code = 0; code < kPieces * kPieces * kPieces * kPieces * kPieces; ++code) {
    // Every line starts with A's marker, so the walk begins after it, at letter 0.
    std::string line = "A. ";  // then five pieces, the code's digits in base kPieces
    for (size_t rest = code, n = 0; n < 5; ++n, rest /= kPieces) line += pieces[rest % kPieces];
    const size_t textStart = *convert::optionMarkerAt(line, 0, 0);
    const std::vector<std::string_view> expected =
        plain(std::string_view(line).substr(textStart), 0);
    // A draft is added before reading, so readOptionLine has a draft to put its options into.
    convert::Drafts drafts;
    drafts.add(1);
    convert::readOptionLine(line, textStart, 0, drafts);
    SCOPED_TRACE(::testing::PrintToString(line));
    // The draft's options must equal the per-letter search's cuts, including how many options
    // there are.
    ASSERT_EQ(drafts.options, expected);
    cut += expected.size() > 1 ? 1 : 0;
  }
  // Lines that split into more than one option are counted, to show the cuts are really exercised.
  EXPECT_GT(cut, 1000u);  // the pieces make many lines of several options
}

// The converter's trim walks only the ends, and must cut exactly where core's walk does:
// a blank right after a lead byte is that character's trail.
TEST(Trimmed, CutsWhereTrimBlanksViewCuts) {
  // Includes lead bytes followed by a blank, which is their trail and must stay. Also a lone lead
  // byte at the end, and runs of A1 A1 pairs.
  const std::string_view texts[] = {
      "",
      " ",
      "\t a b \t",
      "\xD6\xD0 ",
      "\xFF ",
      "a\xFF ",
      "\xFF\xFF ",
      "\xA1\xA1",
      "a\xA1\xA1",
      "\xB0\xA1\xA1",
      "\xB0\xA1\xA1\xA1",
      "\xA1\xA1"
      "a\xA1\xA1 ",
      "\x81\x42 ",
      "\xA1",
      " \xA1\xA1 \t",
  };
  for (const std::string_view text : texts) {
    SCOPED_TRACE(::testing::PrintToString(std::string(text)));
    // trimBlanksView is the reference; both must return the same view for every text.
    EXPECT_EQ(convert::trimmed(text), trimBlanksView(text));
  }
}

// Bank text that fits code page 936 is written as it is. Any character outside it makes the whole
// file UTF-8 with a mark.
TEST(ConvertedFileBytes, KeepsCodePage936UnlessACharacterDoesNotFit) {
  const Text plain = gbk("一//二//三\r\n");
  // Every character fits, so the bytes come back unchanged.
  EXPECT_EQ(convertedFileBytes(plain), plain);
  const Text wide = utf8ToInner("𠮷//二\r\n");
  // The well-known UTF-8 mark EF BB BF comes first, then every character of the line in UTF-8,
  // including the ones that would fit in code page 936.
  EXPECT_EQ(convertedFileBytes(wide), "\xEF\xBB\xBF\xF0\xA0\xAE\xB7//\xE4\xBA\x8C\r\n");
}

}  // namespace
}  // namespace drill
