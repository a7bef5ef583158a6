// The class report page in a real browser: Debian's chromium, headless, draws the page of
// a class of 40 (a screenshot to look at) and prints it to PDF, where the question with
// the lowest rate comes first. Skipped when chromium or poppler-utils are missing.
#include <gtest/gtest.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "core/codepage.h"
#include "core/number.h"
#include "report/class_report.h"
#include "support/handler_files.h"
#include "support/marked_class.h"
#include "support/run_program.h"

namespace drill {
namespace {

// Runs a program (found on PATH, no shell) for at most a minute; its standard output, or
// nullopt when it failed.
std::optional<std::string> run(std::vector<std::string> args) {
  args.insert(args.begin(), {"timeout", "60"});
  testing::ProgramRun done = testing::runProgram(std::move(args));
  if (done.status != 0) return std::nullopt;
  return std::move(done.out);
}

// Twelve questions; how many of the 40 pupils get each right. The last is the hardest.
struct Question {
  std::string line;  // key line, UTF-8; the right answer first
  int right;
};
const Question kQuestions[] = {
    {"一年有几个季节?//4个//3个//5个//6个", 34},
    {"长江最终流入哪个海?//东海//黄海//渤海//南海", 8},
    {"3+4=//7//6//8//9", 30},
    {"中国的首都是?//北京//上海//广州//南京", 22},
    {"冰是什么状态?//固体//液体//气体//等离子体", 38},
    {"\"他说,你好\"里有几个逗号?//1//2//0//3", 15},
    {"一星期有几天?//7//5//6//8", 27},
    {"太阳从哪边升起?//东边//西边//南边//北边", 40},
    {"5<8 对吗?//对//不对//不一定//不知道", 19},
    {"熊猫主要吃什么?//竹子//鱼//肉//草莓", 11},
    {"一米等于多少厘米?//100//10//1000//50", 25},
    {"地球绕太阳一圈大约要多久?//一年//一天//一个月//十年", 5},
};
constexpr int kPupils = 40;

TEST(ReportInBrowser, AClassOfFortyDrawnAndPrintedLowestQuestionFirst) {
  if (!std::filesystem::exists("/usr/bin/chromium") ||
      !std::filesystem::exists("/usr/bin/pdftotext")) {
    GTEST_SKIP() << "chromium or pdftotext is not installed";
  }
  Text key;
  for (const Question& q : kQuestions) key += concatText(gbk(q.line), "\r\n");
  const std::vector<std::string_view> keyLines = splitLineViews(key);

  // Each pupil's sheet: a name line, the questions in an order of its own, a letter each.
  std::vector<Text> sheets;
  const size_t count = std::size(kQuestions);
  for (int p = 0; p < kPupils; ++p) {
    Text sheet = gbk("姓名:学生" + std::to_string(p + 1) + "\r\n");
    for (size_t n = 0; n < count; ++n) {
      const size_t i = (n + static_cast<size_t>(p)) % count;
      const std::vector<std::string_view> fields = splitTextViews(keyLines[i], "//");
      const int turn = (p * 7 + static_cast<int>(i) * 13) % kPupils;
      const char* letter = turn < kQuestions[i].right           ? "A"
                           : (p + static_cast<int>(i)) % 9 == 0 ? ""
                           : (p + static_cast<int>(i)) % 3 == 0 ? "C"
                                                                : "B";
      sheet += concatText(intToText(static_cast<int32_t>(n + 1)), ":", fields[0], "(", letter,
                          ")\r\nA:", fields[1], "  B:", fields[2], "  C:", fields[3],
                          "  D:", fields[4], "  \r\n");
    }
    sheets.push_back(sheet);
  }
  const std::vector<SheetResult> results = testing::markedSheets(key, sheets);
  const std::string html = classReportHtml(classStatistics(results), results,
                                           {gbk("五年级二班题库.txt"), {2026, 12, 3, 9, 5, 7}, 0});

  const std::filesystem::path artifacts = DRILL_REPORT_ARTIFACTS;
  std::filesystem::create_directories(artifacts);
  const std::string page = (artifacts / "class_report.html").string();
  writeBytes(page, html);
  const std::string url = "file://" + page;
  const std::vector<std::string> browser = {"chromium", "--headless", "--no-sandbox",
                                            "--disable-gpu", "--no-pdf-header-footer"};

  std::vector<std::string> shot = browser;
  shot.insert(shot.end(), {"--window-size=1280,2000",
                           "--screenshot=" + (artifacts / "class_report.png").string(), url});
  ASSERT_TRUE(run(shot));
  EXPECT_GT(std::filesystem::file_size(artifacts / "class_report.png"), 10000u);

  const std::string pdf = (artifacts / "class_report.pdf").string();
  std::vector<std::string> print = browser;
  print.insert(print.end(), {"--print-to-pdf=" + pdf, url});
  ASSERT_TRUE(run(print));
  const std::optional<std::string> info = run({"pdfinfo", pdf});
  ASSERT_TRUE(info);
  EXPECT_NE(info->find("(A4)"), std::string::npos) << *info;
  const std::optional<std::string> text = run({"pdftotext", "-layout", pdf, "-"});
  ASSERT_TRUE(text);
  // The hardest question (5 of 40), then the next (8 of 40), both before the easiest.
  const size_t hardest = text->find("地球绕太阳一圈大约要多久?");
  const size_t next = text->find("长江最终流入哪个海?");
  const size_t easiest = text->find("太阳从哪边升起?");
  ASSERT_NE(hardest, std::string::npos) << *text;
  EXPECT_LT(hardest, next);
  EXPECT_LT(next, easiest);
  EXPECT_NE(text->find("12.5%"), std::string::npos);  // 5 of 40
  EXPECT_NE(text->find("学生1"), std::string::npos);  // pupils by the names on their sheets
}

}  // namespace
}  // namespace drill
