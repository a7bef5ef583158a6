// The class report page: escaping, the order of questions and pupils, the figures equal
// to the summary CSV files', a class of one, a question nobody got right, the refresh.
#include "report/class_report.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "check/mark_answers.h"
#include "core/codepage.h"
#include "core/csv_records.h"
#include "core/number.h"
#include "support/handler_files.h"
#include "support/marked_class.h"

namespace drill {
namespace {

// Three questions; the first holds commas, quotes, "<" and "&" as real questions may.
const Text kKey =
    gbk("a<b, \"c\" & d'?//是,对//否//不知道//也许\r\n"
        "1+1=//2//3//4//5\r\n"
        "2+2=//4//5//6//7\r\n");

// A sheet of the given key lines (1-based) with their options in key order, so that A is
// right, each answered with the letter given ("" for blank).
Text sheetOf(const std::vector<std::pair<int, std::string>>& answers) {
  const std::vector<std::string_view> lines = splitLineViews(kKey);
  Text sheet;
  int number = 0;
  for (const auto& [line, letter] : answers) {
    const std::vector<std::string_view> fields =
        splitTextViews(lines[static_cast<size_t>(line - 1)], "//");
    sheet += concatText(intToText(++number), ":", fields[0], "(", letter, ")\r\nA:", fields[1],
                        "  B:", fields[2], "  C:", fields[3], "  D:", fields[4], "  \r\n");
  }
  return sheet;
}

std::vector<SheetResult> marked(const std::vector<Text>& sheets) {
  return testing::markedSheets(kKey, sheets);
}

const ReportPage kPage = {gbk("答案<1>.txt"), {2026, 12, 3, 9, 5, 7}, 0};

std::string reportOf(const std::vector<SheetResult>& results, const ReportPage& page = kPage) {
  return classReportHtml(classStatistics(results), results, page);
}

// The texts between `open` and the next `close`, in page order.
std::vector<std::string> between(const std::string& html, std::string_view open,
                                 std::string_view close) {
  std::vector<std::string> found;
  for (size_t at = html.find(open); at != std::string::npos; at = html.find(open, at)) {
    at += open.size();
    found.push_back(html.substr(at, html.find(close, at) - at));
  }
  return found;
}

// A CSV cell as the page must show it.
std::string escaped(std::string_view text) {
  std::string out;
  for (const char c : text) {
    const std::string_view entity = c == '&'    ? "&amp;"
                                    : c == '<'  ? "&lt;"
                                    : c == '>'  ? "&gt;"
                                    : c == '"'  ? "&quot;"
                                    : c == '\'' ? "&#39;"
                                                : "";
    out += entity.empty() ? std::string(1, c) : std::string(entity);
  }
  return out;
}

// The records of a summary CSV without its byte-order mark, the header row first.
std::vector<CsvRecord> csvRows(const std::string& csv) {
  return readCsvRecords(std::string_view(csv).substr(3), ',');
}

// The index of a column by its header.
size_t column(const CsvRecord& header, std::string_view name) {
  return static_cast<size_t>(std::find(header.cells.begin(), header.cells.end(), name) -
                             header.cells.begin());
}

TEST(ClassReport, EveryTextIsEscapedAndNothingIsFetchedOrRun) {
  const std::string html = reportOf(marked({sheetOf({{1, "B"}, {2, "A"}})}));
  EXPECT_NE(html.find(">a&lt;b, &quot;c&quot; &amp; d&#39;?<"), std::string::npos);
  EXPECT_NE(html.find("a&lt;b, &quot;c&quot; &amp; d&#39;?"), std::string::npos);
  EXPECT_NE(html.find("<b class=\"answer\">是,对</b>"), std::string::npos);
  EXPECT_NE(html.find("答案&lt;1&gt;.txt"), std::string::npos);
  EXPECT_EQ(html.find("a<b"), std::string::npos);
  EXPECT_EQ(html.find("<1>"), std::string::npos);
  for (std::string_view banned :
       {"<script", "http:", "https:", "src=", "href=", "@import", "url("}) {
    SCOPED_TRACE(banned);
    EXPECT_EQ(html.find(banned), std::string::npos);
  }
  EXPECT_EQ(html.find("http-equiv"), std::string::npos);  // no refresh unless asked
  ReportPage live = kPage;
  live.refreshSeconds = 5;
  EXPECT_NE(reportOf(marked({sheetOf({{2, "A"}})}), live)
                .find("<meta http-equiv=\"refresh\" content=\"5\">"),
            std::string::npos);
}

TEST(ClassReport, QuestionsLowestRateFirstPupilsHighestScoreFirst) {
  // p1 2/3, p2 3/3, p3 0/3, p4 1/3, p5 2/2; the question rates are 1+1 4/5, 2+2 3/5 and
  // the first 1/4.
  const std::string html = reportOf(marked({
      sheetOf({{1, "B"}, {2, "A"}, {3, "A"}}),
      sheetOf({{1, "A"}, {2, "A"}, {3, "A"}}),
      sheetOf({{1, "C"}, {2, "B"}, {3, ""}}),
      sheetOf({{3, "B"}, {2, "A"}, {1, "B"}}),
      sheetOf({{2, "A"}, {3, "A"}}),
  }));
  EXPECT_EQ(between(html, "<span class=\"question\">", "</span>"),
            (std::vector<std::string>{"a&lt;b, &quot;c&quot; &amp; d&#39;?", "2+2=", "1+1="}));
  EXPECT_EQ(between(html, "<span class=\"rate\">", "</span>"),
            (std::vector<std::string>{"25.0%", "60.0%", "80.0%"}));
  // Equal scores share a place and keep the order of the sheets; the numbers missed are
  // the sheet's own.
  struct Row {
    std::string rank, name, score, missed;
  } rows[] = {{"1", "2.txt", "100.0%", "全对"},
              {"1", "5.txt", "100.0%", "全对"},
              {"3", "1.txt", "66.7%", "1"},
              {"4", "4.txt", "33.3%", "1,3"},
              {"5", "3.txt", "0.0%", "1,2,3"}};
  const std::vector<std::string> cells = between(html, "<td", "</td>");
  ASSERT_EQ(cells.size(), std::size(rows) * 5);
  for (size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(cells[i * 5], " class=\"n\">" + rows[i].rank);
    EXPECT_EQ(cells[i * 5 + 1], ">" + rows[i].name);
    EXPECT_EQ(cells[i * 5 + 2], " class=\"n score\">" + rows[i].score);
    EXPECT_EQ(cells[i * 5 + 4], ">" + rows[i].missed);
  }
  // Head: the average of the five scores, highest and lowest.
  EXPECT_NE(html.find("平均得分</span><span class=\"value\">60.0%"), std::string::npos);
  EXPECT_NE(html.find("最高分</span><span class=\"value\">100.0%"), std::string::npos);
  EXPECT_NE(html.find("最低分</span><span class=\"value\">0.0%"), std::string::npos);
  EXPECT_NE(html.find("批阅时间</span><span class=\"value\">2026-12-03 09:05:07"),
            std::string::npos);
}

// The figures on the page are the summary files' own: every question row and every
// pupil's score.
TEST(ClassReport, FiguresEqualTheSummaryFiles) {
  std::vector<SheetResult> results = marked({
      sheetOf({{1, "B"}, {2, "C"}, {3, "A"}}),
      sheetOf({{2, "A"}, {1, "B"}}),
      sheetOf({{3, "D"}, {1, "C"}, {2, "C"}}),
      sheetOf({{1, ""}, {3, "A"}}),
      sheetOf({{1, "A"}, {2, "A"}, {3, "B"}}),
  });
  results.push_back({FileName::fromNative("/class/gone.txt"),
                     SheetStatus::Unreadable,
                     std::make_error_code(std::errc::no_such_file_or_directory),
                     {}});
  const ClassStatistics stats = classStatistics(results);
  const std::string html = classReportHtml(stats, results, kPage);

  std::vector<CsvRecord> questions = csvRows(questionSummaryCsv(stats));
  questions.erase(questions.begin());
  const std::vector<std::string> items = between(html, "<li class=\"q\">", "</li>");
  ASSERT_EQ(items.size(), questions.size());
  for (size_t i = 0; i < items.size(); ++i) {
    SCOPED_TRACE(i);
    const std::vector<Text>& cell = questions[i].cells;
    ASSERT_EQ(cell.size(), 6u);
    const std::string& item = items[i];
    EXPECT_NE(item.find("<span class=\"question\">" + escaped(cell[0]) + "<"), std::string::npos);
    EXPECT_NE(item.find("<b class=\"answer\">" + escaped(cell[1]) + "<"), std::string::npos);
    EXPECT_NE(item.find("<span class=\"answered\">" + cell[2] + "<"), std::string::npos);
    EXPECT_NE(item.find("<span class=\"right\">" + cell[3] + "<"), std::string::npos);
    EXPECT_NE(item.find("<span class=\"rate\">" + cell[4] + "%<"), std::string::npos);
    if (!cell[5].empty()) {
      EXPECT_NE(item.find("<b class=\"wrong\">" + escaped(cell[5]) + "<"), std::string::npos);
    }
  }

  std::vector<CsvRecord> pupils = csvRows(pupilSummaryCsv(results));
  const size_t file = column(pupils.front(), "文件"), scoreColumn = column(pupils.front(), "得分");
  pupils.erase(pupils.begin());
  ASSERT_EQ(pupils.size(), results.size());
  std::vector<std::pair<double, std::string>> scores;  // as numbers, and as written
  for (const CsvRecord& row : pupils) {
    SCOPED_TRACE(row.cells[file]);
    ASSERT_LT(scoreColumn, row.cells.size());
    const std::string score = row.cells[scoreColumn];
    if (score.empty()) {
      EXPECT_NE(html.find("<li>" + escaped(row.cells[file]) + " "), std::string::npos);
    } else {
      EXPECT_NE(html.find("<td>" + escaped(row.cells[file]) + "</td><td class=\"n score\">" +
                          score + "%</td>"),
                std::string::npos);
      scores.emplace_back(std::stod(score), score);
    }
  }
  // The head: the sheets with a score, the highest and the lowest of them.
  std::sort(scores.begin(), scores.end());
  EXPECT_NE(
      html.find("批阅份数</span><span class=\"value\">" + std::to_string(scores.size()) + "<"),
      std::string::npos);
  EXPECT_NE(html.find("最高分</span><span class=\"value\">" + scores.back().second + "%"),
            std::string::npos);
  EXPECT_NE(html.find("最低分</span><span class=\"value\">" + scores.front().second + "%"),
            std::string::npos);
}

// With a class list, pupils are named by 学号 and 姓名, and those who handed nothing in
// are listed as such.
TEST(ClassReport, PupilsByTheClassList) {
  const Pupil roster[] = {{"01", gbk("张三")}, {"02", gbk("李四")}, {"03", gbk("王五")}};
  const std::vector<SheetResult> results = marked({
      concatText(gbk("姓名:李四\r\n"), sheetOf({{2, "A"}})),
      concatText(gbk("姓名:张三\r\n"), sheetOf({{2, "B"}})),
  });
  const std::string html = classReportHtml(classStatistics(results), results, kPage, roster);
  EXPECT_NE(html.find("<td>02 李四</td><td class=\"n score\">100.0%"), std::string::npos) << html;
  EXPECT_NE(html.find("<td>01 张三</td><td class=\"n score\">0.0%"), std::string::npos);
  EXPECT_NE(html.find("<li>03 王五 未交</li>"), std::string::npos);
}

TEST(ClassReport, EdgeClasses) {
  struct Case {
    const char* name;
    std::vector<Text> sheets;
    std::vector<std::string> inPage;
  } cases[] = {
      {"a class of one",
       {sheetOf({{1, "A"}, {2, "B"}})},
       {"最高分</span><span class=\"value\">50.0%", "最低分</span><span class=\"value\">50.0%",
        // One pupil in the bin of 50 %, the sixth bar.
        ">1</text>", "<span class=\"right\">0</span>/<span class=\"answered\">1</span>"}},
      {"nobody right on a question",
       {sheetOf({{2, "B"}}), sheetOf({{2, "C"}}), sheetOf({{2, "C"}}), sheetOf({{2, ""}})},
       {"<span class=\"rate\">0.0%</span>", "<rect width=\"0\"", "<b class=\"wrong\">4</b> (2人)",
        "未答:1人", "最高分</span><span class=\"value\">0.0%", "<td>1</td>"}},
      {"everybody right",
       {sheetOf({{3, "A"}}), sheetOf({{3, "A"}})},
       {"<span class=\"rate\">100.0%</span>", "<rect width=\"1000\" height=\"20\" fill=\"#1e8449\"",
        "最常选错误答案:无", "<td>全对</td>"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string html = reportOf(marked(c.sheets));
    for (const std::string& part : c.inPage) {
      EXPECT_NE(html.find(part), std::string::npos) << part;
    }
  }
  // Not one sheet marked: the head says so and lists the files, and draws nothing.
  const std::vector<SheetResult> none = {
      {FileName::fromNative("/class/a.txt"), SheetStatus::AlreadyReviewed, {}, {}}};
  const std::string html = reportOf(none);
  EXPECT_NE(html.find("批阅份数</span><span class=\"value\">0"), std::string::npos);
  EXPECT_NE(html.find("<li>a.txt 原已批阅,跳过</li>"), std::string::npos);
  EXPECT_EQ(html.find("<svg"), std::string::npos);
}

}  // namespace
}  // namespace drill
