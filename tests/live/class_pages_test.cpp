// The pupils' pages: every outside text escaped, options as radio buttons under the
// sheet's labels, the score and the right letters after a hand-in.
#include "live/class_pages.h"

#include <gtest/gtest.h>

#include "check/mark_answers.h"
#include "core/codepage.h"
#include "core/html_text.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

using testing::gbk;

TEST(ClassPages, HtmlEscapeWritesOnlyTheFiveSpecialCharactersAsReferences) {
  for (int byte = 0; byte < 256; ++byte) {
    const char c = static_cast<char>(byte);
    const std::string escaped = htmlEscape(std::string_view(&c, 1));
    switch (c) {
      case '&':
        EXPECT_EQ(escaped, "&amp;");
        break;
      case '<':
        EXPECT_EQ(escaped, "&lt;");
        break;
      case '>':
        EXPECT_EQ(escaped, "&gt;");
        break;
      case '"':
        EXPECT_EQ(escaped, "&quot;");
        break;
      case '\'':
        EXPECT_EQ(escaped, "&#39;");
        break;
      default:
        EXPECT_EQ(escaped, std::string(1, c)) << byte;
    }
  }
}

TEST(ClassPages, SheetPageEscapesQuestionsOptionsAndTheName) {
  PupilSheet sheet;
  sheet.questions.push_back(
      {"1", gbk("<script>x</script>&"), {"A:", "B:"}, {gbk("\"引号\""), "'b'"}, 0});
  sheet.questions.push_back({"3", gbk("第二题"), {"A:", "B:"}, {"1", "2"}, 2});
  const std::string page =
      sheetPage(gbk("<i>张三</i>"), sheet, "abc123", SheetAnswers{std::nullopt, 1}, {});
  EXPECT_EQ(page.find("<script>"), std::string::npos);
  EXPECT_EQ(page.find("<i>"), std::string::npos);
  EXPECT_NE(page.find("&lt;script&gt;x&lt;/script&gt;&amp;"), std::string::npos);
  EXPECT_NE(page.find("&lt;i&gt;张三&lt;/i&gt;"), std::string::npos);
  struct Case {
    std::string_view wanted;
  };
  const Case cases[] = {
      {"<meta charset=\"utf-8\">"},
      {"<input type=\"hidden\" name=\"sheet\" value=\"abc123\">"},
      {"<legend>1:&lt;script&gt;"},
      {"<input type=\"radio\" name=\"q1\" value=\"1\"> A:&quot;引号&quot;</label>"},
      {"<input type=\"radio\" name=\"q1\" value=\"2\"> B:&#39;b&#39;</label>"},
      {"<legend>3:第二题</legend>"},
      {"<input type=\"radio\" name=\"q2\" value=\"2\" checked> B:2</label>"},
      {"<input type=\"radio\" name=\"q2\" value=\"1\"> A:1</label>"},
      {"action=\"/hand-in\""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.wanted);
    EXPECT_NE(page.find(c.wanted), std::string::npos);
  }
  EXPECT_EQ(page.find("<script"), std::string::npos) << "no script on any page";
}

TEST(ClassPages, NamePageOffersTheClassListWhenThereIsOne) {
  const std::string free = namePage({}, gbk("请写上<名字>"), gbk("\"王\""), "7");
  EXPECT_NE(free.find("<input type=\"text\" name=\"name\""), std::string::npos);
  EXPECT_NE(free.find("value=\"&quot;王&quot;\""), std::string::npos);
  EXPECT_NE(free.find("请写上&lt;名字&gt;"), std::string::npos);
  const std::vector<Text> roster = {gbk("张三"), gbk("李<四>")};
  const std::string listed = namePage(roster, {}, gbk("张三"), {});
  EXPECT_EQ(listed.find("<input type=\"text\" name=\"name\""), std::string::npos);
  EXPECT_NE(listed.find("<option value=\"张三\" selected>张三</option>"), std::string::npos);
  EXPECT_NE(listed.find("<option value=\"李&lt;四&gt;\">李&lt;四&gt;</option>"), std::string::npos);
}

TEST(ClassPages, ResultPageShowsTheScoreAndTheRightLetters) {
  const Text key = gbk("3+4=//7//6//8//9\r\n2*3=//6//9//5//8\r\n");
  const Text sheet =
      gbk("1:3+4=(B)\r\nA:8  B:7  C:9  D:6  \r\n2:2*3=(A)\r\nA:9  B:6  C:5  D:8  \r\n");
  const SheetMarks marks = markAnswers(key, sheet, Settings());
  const std::string page = resultPage(gbk("张三"), marks, {});
  EXPECT_NE(page.find("得分1/2"), std::string::npos);
  EXPECT_NE(page.find(innerToUtf8(splitLines(marks.header).items()[0])), std::string::npos);
  EXPECT_NE(page.find("2:2*3=<br>你的答案:A, 正确答案:B"), std::string::npos);
  EXPECT_EQ(page.find("1:3+4="), std::string::npos) << "right answers are not listed";
}

}  // namespace
}  // namespace drill
