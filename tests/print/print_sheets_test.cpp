// The print version: sheets read back exactly, every text escaped, and a key whose
// letters are the ones marking finds on each sheet.
#include "print/print_sheets.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "check/mark_answers.h"
#include "core/codepage.h"
#include "core/html_text.h"
#include "core/text_file.h"
#include "data/default_bank.h"
#include "generate/make_sheet.h"
#include "support/hex_bytes.h"

namespace drill {
namespace {

// A sheet of the built-in bank, as a run writes it, in the inner form.
Text drawnSheet(const TextFile& bank, int32_t questions, uint32_t tick) {
  // Only the sheet size is set, and the random source always gives the same tick, so a tick fixes
  // the sheet. The written bytes go back through TextFile to get the inner form that
  // printQuestions reads.
  Settings settings;
  settings.questionsPerSheet = questions;
  RandomSource random([tick] { return tick; });
  const SheetPlan plan = planSheet(bank, settings, random);
  return TextFile::fromBytes(sheetBytes(plan, random)).text().data();
}

// The sheet's lines made again from what printQuestions cut out of it.
Text sheetAgain(const std::vector<PrintQuestion>& questions) {
  // Rebuilds the sheet in the layout drawn sheets use: the number, a colon and the question, then
  // each option line with every option followed by two spaces. An exact match with the source
  // shows nothing was lost or moved.
  Text out;
  for (const PrintQuestion& q : questions) {
    out += concatText(q.number, ":", q.question, "\r\n");
    for (const std::vector<Text>& options : q.optionLines) {
      for (const Text& option : options) out += concatText(option, "  ");
      out += "\r\n";
    }
  }
  return out;
}

TEST(PrintSheetsTest, EscapesEveryText) {
  struct Case {
    Text text, escaped;
  } cases[] = {
      {"", ""},
      {"3+4=()", "3+4=()"},
      {"a<b>&\"c'", "a&lt;b&gt;&amp;&quot;c&#39;"},
      {"<script>", "&lt;script&gt;"},
      {"\xd6\xd0<", "\xd6\xd0&lt;"},
      {"\x95\x5c&", "\x95\x5c&amp;"},
  };
  // The two double-byte characters pass through unchanged, including one whose second byte is
  // 0x5C, while the ASCII after them is still escaped.
  for (const Case& c : cases) {
    SCOPED_TRACE(hexBytes(c.text));
    EXPECT_EQ(htmlEscape(c.text), c.escaped);
  }
}

TEST(PrintSheetsTest, ReadsQuestionsBackExactly) {
  const Settings settings;
  // The cases show options split only at two spaces. So a single blank or label-like text inside
  // an option stays put, a line of unknown labels stays one option, and a number without its colon
  // gives no question.
  struct Case {
    std::string what;
    Text sheet;
    std::vector<PrintQuestion> questions;
  } cases[] = {
      {"two questions",
       "1:3+4=()\r\nA:8  B:7  C:9  D:6  \r\n12:x?()\r\nA:1  B:2  C:3  D:4  \r\n",
       {{"1", "3+4=()", {{"A:8", "B:7", "C:9", "D:6"}}},
        {"12", "x?()", {{"A:1", "B:2", "C:3", "D:4"}}}}},
      {"a name on top and blank lines",
       "name:Li\r\n\r\n2:q()\r\n\r\nA:a  B:b  C:c  D:d  \r\n",
       {{"2", "q()", {{"A:a", "B:b", "C:c", "D:d"}}}}},
      {"an option holding blanks and a label's letter",
       "1:q()\r\nA:x B:y  B:z  C:B:  D:w  \r\n",
       {{"1", "q()", {{"A:x B:y", "B:z", "C:B:", "D:w"}}}}},
      {"an option line of other labels",
       "1:q()\r\n1) a  2) b\r\n",
       {{"1", "q()", {{"1) a  2) b"}}}}},
      {"a number without its colon", "1 q()\r\n", {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(printQuestions(c.sheet, settings), c.questions);
  }
}

TEST(PrintSheetsTest, ReadsDrawnSheetsBackExactly) {
  const TextFile bank = TextFile::fromBytes(Bytes(defaultBank()));
  for (const uint32_t tick : {1u, 777u, 123456u}) {
    SCOPED_TRACE(tick);
    // 100000 questions per sheet is more than the built-in bank has, so every line is drawn and
    // the question count must equal the bank's line count.
    const Text sheet = drawnSheet(bank, 100000, tick);
    const std::vector<PrintQuestion> questions = printQuestions(sheet, Settings());
    EXPECT_EQ(questions.size(), bank.lines().size());
    EXPECT_EQ(sheetAgain(questions), sheet);
  }
}

// The key is what marking finds; answering every sheet with its row of the key is all
// right, and on each question the letter is the one under which the bank's correct
// answer stands on that sheet.
TEST(PrintSheetsTest, KeyIsWhatMarkingFinds) {
  const TextFile bank = TextFile::fromBytes(Bytes(defaultBank()));
  const Settings settings;
  std::vector<Text> sheets;
  for (const uint32_t tick : {5u, 6u, 99u}) sheets.push_back(drawnSheet(bank, 100000, tick));
  std::vector<PrintVersion> versions;
  for (size_t i = 0; i < sheets.size(); ++i) {
    // The fields are the version label, pupil name, pupil number and sheet text, as the page test
    // below shows. Only the label is set here.
    versions.push_back({std::to_string(i + 1), "", "", sheets[i]});
  }
  const std::vector<KeyRow> key = answerKey(versions, bank.text(), settings);
  ASSERT_EQ(key.size(), sheets.size());

  for (size_t v = 0; v < sheets.size(); ++v) {
    SCOPED_TRACE(v);
    const std::vector<PrintQuestion> questions = printQuestions(sheets[v], settings);
    ASSERT_EQ(key[v].letters.size(), questions.size());
    Text answered;
    for (size_t q = 0; q < questions.size(); ++q) {
      const auto& [number, letter] = key[v].letters[q];
      ASSERT_EQ(number, questions[q].number);
      ASSERT_EQ(letter.size(), 1u) << number;
      // The option under that letter holds the bank line's correct answer.
      const std::vector<Text>& options = questions[q].optionLines.at(0);
      // With default settings the labels start at 'A', so the key letter maps straight to an
      // option index.
      const size_t index = static_cast<size_t>(letter[0] - 'A');
      ASSERT_LT(index, options.size());
      // Drops the two-byte '()' wrap from the question, leaving the text that bank lines begin
      // with.
      const Text question = questions[q].question.substr(0, questions[q].question.size() - 2);
      bool found = false;
      for (const std::string_view line : bank.lines()) {
        // A bank line's correct answer is its first field after the question. substr(2) strips the
        // two-byte label, such as 'A:', off the option.
        if (line.starts_with(concatText(question, "//"))) {
          const std::string_view rest = line.substr(question.size() + 2);
          found |= options[index].substr(2) == rest.substr(0, rest.find("//"));
        }
      }
      EXPECT_TRUE(found) << number;
      // Writes the sheet again with the key letter inside the brackets, which marking must then
      // score right on every question.
      answered += concatText(number, ":", question, "(", letter, ")\r\n");
      for (const Text& option : options) answered += concatText(option, "  ");
      answered += "\r\n";
    }
    const SheetMarks marks = markAnswers(bank.text(), answered, settings);
    EXPECT_EQ(marks.count(Outcome::Right), marks.total());
    EXPECT_EQ(marks.total(), static_cast<int32_t>(questions.size()));
  }
}

TEST(PrintSheetsTest, BuildsOnePageSetPerSheetAndTheKey) {
  const Settings settings;
  // '<' and '&' in a question and an option test the escaping. In the key bank the first answer is
  // the correct one, so '7' sits under B and '4' under D, giving the row B, D for each version.
  const Text sheet = "1:3<4?()\r\nA:a&b  B:7  C:9  D:6  \r\n2:x()\r\nA:1  B:2  C:3  D:4  \r\n";
  const Text key = "3<4?//7//a&b//9//6\r\nx()//4//1//2//3\r\n";
  const std::vector<PrintVersion> versions = {
      {"1", "", "", sheet},
      {utf8ToInner("07-张三"), utf8ToInner("张<三>"), "07", sheet},
  };
  const std::string html = printHtml(versions, key, settings);
  for (const std::string_view part :
       {"<meta charset=\"utf-8\">", "size: A4", "font-size: 14pt", "break-before: page",
        "break-inside: avoid", "Microsoft YaHei", "SimSun", "WenQuanYi Micro Hei",
        "Noto Sans CJK SC", "1:3&lt;4?(<span class=\"blank\"></span>)", "<span>A:a&amp;b</span>",
        "姓名<span class=\"line\">张&lt;三&gt;</span>", "学号<span class=\"line\">07</span>",
        "版本 07-张三", "<h1>答案</h1>", "<tr><th>1</th><td>B</td><td>D</td></tr>",
        "<tr><th>07-张三</th><td>B</td><td>D</td></tr>"}) {
    SCOPED_TRACE(part);
    EXPECT_NE(html.find(part), std::string::npos);
  }
  // Neither a script tag nor the raw name may survive escaping.
  EXPECT_EQ(html.find("<script"), std::string::npos);
  EXPECT_EQ(html.find("张<三"), std::string::npos);
  size_t sheets = 0;
  // Counts sheet sections by searching on from one past each hit. There must be one section per
  // version.
  for (size_t at = html.find("<section class=\"sheet\">"); at != std::string::npos;
       at = html.find("<section class=\"sheet\">", at + 1)) {
    ++sheets;
  }
  EXPECT_EQ(sheets, versions.size());
}

}  // namespace
}  // namespace drill
