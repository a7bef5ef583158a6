// The class report page; see class_report.h.
#include "report/class_report.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "check/csv.h"
#include "core/codepage.h"
#include "core/html_text.h"
#include "core/number.h"
#include "core/texts.h"

namespace drill {
namespace {

// A catalogue text (inner form) ready for the page.
std::string label(std::string_view inner) { return htmlEscape(innerToUtf8(inner)); }

// Plain decimal digits, with a leading "-" for a negative number; no grouping.
std::string num(int64_t n) { return std::to_string(n); }

// Two digits with a leading zero, for the date.
std::string twoDigits(int n) { return (n < 10 ? "0" : "") + std::to_string(n); }

// Gives year-month-day hour:minute:second, with every part after the year padded to two digits by
// twoDigits.
std::string dateText(const LocalTime& t) {
  return std::to_string(t.year) + "-" + twoDigits(t.month) + "-" + twoDigits(t.day) + " " +
         twoDigits(t.hour) + ":" + twoDigits(t.minute) + ":" + twoDigits(t.second);
}

// The colour of a rate of right answers: red below 60 %, orange below 85 %, else green.
std::string_view rateColour(int32_t right, int32_t answered) {
  // Compares whole-number products rather than a rounded rate, so the bounds are exact: 17 right
  // of 20 answered gives 1700 against 1700, which is not below, so it is green. With 0 answered,
  // both sides are 0 and the rate is green.
  if (int64_t{right} * 100 < int64_t{answered} * 60) return "#c0392b";
  if (int64_t{right} * 100 < int64_t{answered} * 85) return "#d68910";
  return "#1e8449";
}

// One marked sheet as the page lists it.
struct ScoreRow {
  // Escaping is left to the writer, because the name is also joined into other text.
  std::string name;  // UTF-8, not yet escaped
  int32_t right = 0, total = 0;
  // Holds the inner-form numbers converted to UTF-8, in the order of the sheet's marks.
  std::string missedNumbers;  // the sheet's numbers of the questions not right, "," between
};

// a's score above b's, compared exactly.
bool higherScore(const ScoreRow& a, const ScoreRow& b) {
  // Compares the rates by cross-multiplying in 64 bits, with no division: 3/4 against 2/3 gives 9
  // > 8. It is a strict comparison, so equal rates are never "higher", which stable_sort and the
  // ranks in pupilTable rely on.
  return int64_t{a.right} * b.total > int64_t{b.right} * a.total;
}

// A pupil as the page names them: 学号 and 姓名 where known, else the sheet's file name.
std::string pupilLabel(const PupilRow& row) {
  // When neither 学号 nor 姓名 is known, falls back to the sheet's file name, or to an empty name for
  // a class-list pupil with no sheet.
  if (row.number.empty() && row.name.empty()) {
    return row.sheet ? innerToUtf8(row.sheet->path.leaf().toText()) : std::string();
  }
  // When only one of the two is known, that one stands alone, with no space added.
  if (row.number.empty() || row.name.empty()) return innerToUtf8(concatText(row.number, row.name));
  return innerToUtf8(concatText(row.number, " ", row.name));
}

// The marked sheets by score, highest first; equal scores in the order of `rows`.
std::vector<ScoreRow> scoreRows(std::span<const PupilRow> rows) {
  std::vector<ScoreRow> scores;
  for (const PupilRow& pupil : rows) {
    // Only marked sheets are scored. Pupils with no sheet, and sheets in any other state, are
    // listed by notMarked instead.
    if (pupil.sheet == nullptr || pupil.sheet->status != SheetStatus::Marked) continue;
    const SheetMarks& marks = pupil.sheet->marks;
    ScoreRow row;
    row.name = pupilLabel(pupil);
    row.right = marks.count(Outcome::Right);
    row.total = marks.total();
    // Every outcome other than Right counts as missed, so the list of missed questions covers
    // wrong and unmarked questions alike.
    for (const QuestionMark& mark : marks.questions) {
      if (mark.outcome == Outcome::Right) continue;
      if (!row.missedNumbers.empty()) row.missedNumbers += ",";
      row.missedNumbers += innerToUtf8(mark.number);
    }
    scores.push_back(std::move(row));
  }
  // stable_sort keeps rows with equal scores in the order pupilRows gave them, matching the
  // per-pupil summary.
  std::stable_sort(scores.begin(), scores.end(), higherScore);
  return scores;
}

// The print rule drops the projector's 20px type to 11pt and removes the width limit, so the page
// fills A4.
constexpr std::string_view kStyle = R"(<style>
@page { size: A4; margin: 12mm; }
body { font-family: "WenQuanYi Micro Hei", "Microsoft YaHei", "Noto Sans CJK SC", "SimSun", sans-serif;
  font-size: 20px; line-height: 1.4; color: #222; max-width: 60em; margin: 1em auto; padding: 0 1em; }
h1 { font-size: 1.6em; margin: 0.2em 0; }
h2 { font-size: 1.25em; margin: 1.2em 0 0.4em; border-bottom: 2px solid #888; break-after: avoid; }
.figures { display: flex; flex-wrap: wrap; gap: 0.4em 1.6em; margin: 0.4em 0; }
.figure .name { color: #555; margin-right: 0.4em; }
.figure .value { font-size: 1.3em; font-weight: bold; }
svg { display: block; }
.histogram { width: 100%; max-width: 40em; height: auto; }
ol.questions { padding-left: 2.2em; margin: 0; }
.q { margin: 0 0 0.7em; break-inside: avoid; }
.q .rate { display: inline-block; min-width: 4.2em; font-weight: bold; }
.q .info { color: #444; font-size: 0.9em; }
.q .info > span { margin-right: 1.4em; white-space: nowrap; }
.bar { width: 100%; height: 0.8em; }
table { border-collapse: collapse; width: 100%; }
th, td { border: 1px solid #aaa; padding: 0.15em 0.5em; text-align: left; }
td.n { text-align: right; white-space: nowrap; }
tr { break-inside: avoid; }
@media print {
  body { font-size: 11pt; max-width: none; margin: 0; padding: 0; }
}
</style>
)";

void head(std::string& html, const ClassStatistics& statistics, std::span<const ScoreRow> pupils,
          const ReportPage& page) {
  html += "<h1>" + label(texts::reportTitle) + "</h1>\n<div class=\"figures\">\n";
  auto figure = [&html](std::string_view name, const std::string& value) {
    html += "<div class=\"figure\"><span class=\"name\">" + label(name) +
            "</span><span class=\"value\">" + value + "</span></div>\n";
  };
  figure(texts::reportKey, htmlEscape(innerToUtf8(page.keyName)));
  figure(texts::reportDate, dateText(page.markedAt));
  figure(texts::reportMarked, num(statistics.marked));
  // Average, highest and lowest appear only when a sheet was marked, since front() and back() need
  // a row to read.
  if (!pupils.empty()) {
    figure(texts::reportAverage, innerToUtf8(averageScoreText(statistics)) + "%");
    // The rows are sorted by score: the first is the highest, the last the lowest.
    figure(texts::reportHighest, percentText(pupils.front().right, pupils.front().total) + "%");
    figure(texts::reportLowest, percentText(pupils.back().right, pupils.back().total) + "%");
  }
  html += "</div>\n";
}

// Scores in ten bins of a tenth of the full score each; the full score joins the last.
void histogram(std::string& html, std::span<const ScoreRow> pupils) {
  // Each bin holds a tenth of the score range: bin i counts rates from i*10 % up to but not
  // including (i+1)*10 %.
  std::array<int32_t, 10> bins{};
  for (const ScoreRow& p : pupils) {
    // Integer division picks the bin: 7 of 9 gives 70/9 = 7, so it lands in the 70s. A full 9 of 9
    // gives 10, which is clamped into bin 9. A sheet with no questions goes to bin 0.
    const int64_t bin = p.total > 0 ? int64_t{p.right} * 10 / p.total : 0;
    ++bins[static_cast<size_t>(std::clamp<int64_t>(bin, 0, 9))];
  }
  // Taking at least 1 keeps the division below from dividing by zero when every bin is empty.
  const int32_t most = std::max(*std::max_element(bins.begin(), bins.end()), 1);
  constexpr int kLeft = 30, kTop = 30, kBarWidth = 56, kPlotHeight = 200;
  // The viewBox is 30 + 560 + 20 = 610 wide and 30 + 200 + 50 = 280 high.
  constexpr int kWidth = kLeft + 10 * kBarWidth + 20, kHeight = kTop + kPlotHeight + 50;
  html += "<h2>" + label(texts::reportScores) + "</h2>\n";
  html += "<svg class=\"histogram\" viewBox=\"0 0 " + num(kWidth) + " " + num(kHeight) +
          "\" font-size=\"16\" role=\"img\">\n";
  const int base = kTop + kPlotHeight;
  for (size_t i = 0; i < bins.size(); ++i) {
    const int x = kLeft + static_cast<int>(i) * kBarWidth;
    // Heights are scaled so the fullest bin is 200 units tall: 3 sheets where the fullest bin
    // holds 6 gives 100.
    const int height = bins[i] * kPlotHeight / most;
    html += "<rect x=\"" + num(x + 3) + "\" y=\"" + num(base - height) + "\" width=\"" +
            num(kBarWidth - 6) + "\" height=\"" + num(height) + "\" fill=\"#2e86c1\"/>";
    html += "<text x=\"" + num(x + kBarWidth / 2) + "\" y=\"" + num(base - height - 6) +
            "\" text-anchor=\"middle\" class=\"count\">" + num(bins[i]) + "</text>\n";
  }
  // There are eleven labels, 0 to 100, set at the bar edges rather than under the bars' middles.
  for (int tick = 0; tick <= 10; ++tick) {
    const int x = kLeft + tick * kBarWidth;
    html += "<text x=\"" + num(x) + "\" y=\"" + num(base + 20) + "\" text-anchor=\"middle\">" +
            num(tick * 10) + "</text>";
  }
  html += "\n<line x1=\"" + num(kLeft) + "\" y1=\"" + num(base) + "\" x2=\"" +
          num(kLeft + 10 * kBarWidth) + "\" y2=\"" + num(base) + "\" stroke=\"#333\"/>\n";
  html += "<text x=\"" + num(kLeft + 5 * kBarWidth) + "\" y=\"" + num(base + 44) +
          "\" text-anchor=\"middle\">" + label(texts::reportScoreAxis) + "</text>\n";
  html += "<text x=\"4\" y=\"" + num(kTop - 8) + "\">" + label(texts::reportPeople) + "</text>\n";
  html += "</svg>\n";
}

void questions(std::string& html, const ClassStatistics& statistics) {
  // With no questions, the whole section, heading included, is left out.
  if (statistics.questions.empty()) return;
  html += "<h2>" + label(texts::reportQuestions) + "</h2>\n<ol class=\"questions\">\n";
  const std::string people = label(texts::reportPeople);
  for (const QuestionStatistics& q : statistics.questions) {
    const std::string rate = percentText(q.right, q.answered);
    // Tenths of a percent, the bar's length out of 1000.
    const int64_t length = q.answered > 0 ? int64_t{q.right} * 1000 / q.answered : 0;
    html += "<li class=\"q\"><div><span class=\"rate\">" + rate +
            "%</span> <span class=\"question\">" + htmlEscape(innerToUtf8(q.question)) +
            "</span></div>\n";
    html +=
        "<svg class=\"bar\" viewBox=\"0 0 1000 20\" preserveAspectRatio=\"none\">"
        "<rect width=\"1000\" height=\"20\" "
        "fill=\"#e3e3e3\"/><rect width=\"" +
        num(length) + "\" height=\"20\" fill=\"" + std::string(rateColour(q.right, q.answered)) +
        "\"/></svg>\n";
    html += "<div class=\"info\"><span>" + label(texts::reportRightAnswer) +
            "<b class=\"answer\">" + htmlEscape(innerToUtf8(q.correctAnswer)) +
            "</b></span><span>" + label(texts::reportRightCount) + "<span class=\"right\">" +
            num(q.right) + "</span>/<span class=\"answered\">" + num(q.answered) + "</span>" +
            people + "</span><span>" + label(texts::reportMostChosenWrong);
    // A count of 0 means no wrong answer was chosen, so the catalogue's text for that case is
    // shown in place of a name.
    if (q.mostChosenWrongCount > 0) {
      html += "<b class=\"wrong\">" + htmlEscape(innerToUtf8(q.mostChosenWrong)) + "</b> (" +
              num(q.mostChosenWrongCount) + people + ")";
    } else {
      html += label(texts::reportNoWrongChosen);
    }
    html += "</span><span>" + label(texts::reportBlank) + num(q.blank) + people +
            "</span></div></li>\n";
  }
  html += "</ol>\n";
}

void pupilTable(std::string& html, std::span<const ScoreRow> pupils) {
  if (pupils.empty()) return;
  html += "<h2>" + label(texts::reportPupils) + "</h2>\n<table class=\"pupils\">\n<tr>";
  // The header cells come from one catalogue text split at ","; they must match the five cells
  // each row writes: rank, name, score, right/total and missed numbers.
  for (std::string_view column : splitTextViews(texts::reportPupilColumns, ",")) {
    html += "<th>" + label(column) + "</th>";
  }
  html += "</tr>\n";
  size_t rank = 0;
  for (size_t i = 0; i < pupils.size(); ++i) {
    // Equal scores share a place: 1, 2, 2, 4.
    if (i == 0 || higherScore(pupils[i - 1], pupils[i])) rank = i + 1;
    const ScoreRow& p = pupils[i];
    html += "<tr><td class=\"n\">" + num(static_cast<int64_t>(rank)) + "</td><td>" +
            htmlEscape(p.name) + "</td><td class=\"n score\">" + percentText(p.right, p.total) +
            "%</td><td class=\"n\">" + num(p.right) + "/" + num(p.total) + "</td><td>" +
            (p.missedNumbers.empty() ? label(texts::reportAllRight) : htmlEscape(p.missedNumbers)) +
            "</td></tr>\n";
  }
  html += "</table>\n";
}

// The sheets not marked now, with why, and the pupils of the class list with no sheet.
void notMarked(std::string& html, std::span<const PupilRow> rows) {
  std::string items;
  for (const PupilRow& row : rows) {
    // Every row not skipped here is a pupil without a sheet or a sheet that was not marked, the
    // complement of scoreRows.
    if (row.sheet != nullptr && row.sheet->status == SheetStatus::Marked) continue;
    // With no sheet, the row is a class-list pupil named as pupilLabel names them. With a sheet,
    // the row is the file name and describeStatus's reason.
    const std::string what = row.sheet == nullptr
                                 ? pupilLabel(row) + " " + innerToUtf8(texts::notHandedIn)
                                 : innerToUtf8(concatText(row.sheet->path.leaf().toText(), " ",
                                                          describeStatus(*row.sheet)));
    items += "<li>" + htmlEscape(what) + "</li>\n";
  }
  // The items are built first so that the heading appears only when at least one item exists.
  if (items.empty()) return;
  html += "<h2>" + label(texts::reportNotMarked) + "</h2>\n<ul class=\"not-marked\">\n" + items +
          "</ul>\n";
}

}  // namespace

std::string classReportHtml(const ClassStatistics& statistics, std::span<const SheetResult> results,
                            const ReportPage& page, std::span<const Pupil> roster) {
  // The rows are made once and serve both the score list and the not-marked list, so the two agree
  // on who is whom.
  const std::vector<PupilRow> rows = pupilRows(results, roster);
  const std::vector<ScoreRow> pupils = scoreRows(rows);
  std::string html =
      "<!DOCTYPE html>\n<html lang=\"zh-CN\">\n<head>\n<meta charset=\"utf-8\">\n"
      "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\n";
  // Only a positive interval adds the refresh tag; 0 gives a page that stays still.
  if (page.refreshSeconds > 0) {
    html += "<meta http-equiv=\"refresh\" content=\"" + num(page.refreshSeconds) + "\">\n";
  }
  html += "<title>" + label(texts::reportTitle) + " " + htmlEscape(innerToUtf8(page.keyName)) +
          "</title>\n";
  html += kStyle;
  html += "</head>\n<body>\n";
  head(html, statistics, pupils, page);
  // The histogram needs at least one score; the question section still shows with no sheets
  // marked.
  if (!pupils.empty()) histogram(html, pupils);
  questions(html, statistics);
  pupilTable(html, pupils);
  notMarked(html, rows);
  html += "</body>\n</html>\n";
  return html;
}

}  // namespace drill
