// What a marked class did; see class_statistics.h.
#include "check/class_statistics.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "check/csv.h"
#include "check/pupil_rows.h"
#include "core/codepage.h"
#include "core/encoding.h"
#include "core/number.h"
#include "core/texts.h"

namespace drill {
namespace {

constexpr std::string_view kUtf8Mark = "\xef\xbb\xbf";
constexpr size_t kMostMissedShown = 5;

std::string utf8(std::string_view inner) { return innerToUtf8(inner); }

std::string number(int32_t n) { return std::to_string(n); }

// a.right / a.answered < b.right / b.answered, without rounding.
bool lowerRate(const QuestionStatistics& a, const QuestionStatistics& b) {
  return int64_t{a.right} * b.answered < int64_t{b.right} * a.answered;
}

// The header row of a summary, from the catalogue's comma-joined column names.
std::string headerRow(std::string_view columns) { return utf8(columns) + "\r\n"; }

}  // namespace

ClassStatistics classStatistics(std::span<const SheetResult> results) {
  ClassStatistics stats;
  std::unordered_map<Text, size_t> byQuestion;  // key question -> index in stats.questions
  // Per question: how often each wrong option was chosen, in the order first met.
  std::vector<std::vector<std::pair<Text, int32_t>>> wrongChoices;
  double scoreSum = 0;
  for (const SheetResult& result : results) {
    if (result.status == SheetStatus::AlreadyReviewed) {
      ++stats.skipped;
      continue;
    }
    if (result.status != SheetStatus::Marked) {
      ++stats.failed;
      continue;
    }
    ++stats.marked;
    const SheetMarks& marks = result.marks;
    scoreSum += 100.0 * marks.count(Outcome::Right) / std::max(marks.total(), 1);
    for (const QuestionMark& mark : marks.questions) {
      if (mark.outcome == Outcome::NotInKey) continue;
      auto [it, fresh] = byQuestion.try_emplace(Text(mark.keyQuestion), stats.questions.size());
      if (fresh) {
        stats.questions.push_back(
            {Text(mark.keyQuestion), Text(mark.correctAnswer), mark.keyLine, 0, 0, 0, 0, {}, 0});
        wrongChoices.emplace_back();
      }
      QuestionStatistics& q = stats.questions[it->second];
      ++q.answered;
      if (mark.outcome == Outcome::Right) {
        ++q.right;
        continue;
      }
      ++q.missed;
      if (mark.outcome == Outcome::Blank) ++q.blank;
      if (mark.outcome != Outcome::Wrong || mark.chosenOption.empty()) continue;
      auto& choices = wrongChoices[it->second];
      auto found = std::find_if(choices.begin(), choices.end(),
                                [&](const auto& c) { return c.first == mark.chosenOption; });
      if (found == choices.end()) {
        choices.emplace_back(mark.chosenOption, 1);
      } else {
        ++found->second;
      }
    }
  }
  for (size_t i = 0; i < stats.questions.size(); ++i) {
    const auto& choices = wrongChoices[i];
    // Only a strictly larger count replaces: of equals, the first met stays.
    const std::pair<Text, int32_t>* most = nullptr;
    for (const auto& choice : choices) {
      if (most == nullptr || choice.second > most->second) most = &choice;
    }
    if (most != nullptr) {
      stats.questions[i].mostChosenWrong = most->first;
      stats.questions[i].mostChosenWrongCount = most->second;
    }
  }
  std::stable_sort(stats.questions.begin(), stats.questions.end(), lowerRate);
  if (stats.marked > 0) stats.averageScore = scoreSum / stats.marked;
  return stats;
}

std::string pupilSummaryCsv(std::span<const SheetResult> results, std::span<const Pupil> roster) {
  std::string csv(kUtf8Mark);
  csv += headerRow(texts::pupilColumns);
  for (const PupilRow& pupil : pupilRows(results, roster)) {
    const SheetResult* result = pupil.sheet;
    std::vector<std::string> row = {result ? result->path.leaf().native() : std::string()};
    if (result && result->status == SheetStatus::Marked) {
      const SheetMarks& m = result->marks;
      row.insert(row.end(), {number(static_cast<int32_t>(m.questions.size())),
                             number(m.count(Outcome::Right)), number(m.count(Outcome::Wrong)),
                             number(m.count(Outcome::Blank)), number(m.count(Outcome::NotInKey)),
                             percentText(m.count(Outcome::Right), m.total())});
    } else {
      row.insert(row.end(), 6, std::string());
    }
    row.push_back(utf8(result ? describeStatus(*result) : Text(texts::notHandedIn)));
    row.insert(row.end(), {utf8(pupil.number), utf8(pupil.name)});
    csv += csvRow(row);
  }
  return csv;
}

std::string questionSummaryCsv(const ClassStatistics& statistics) {
  std::string csv(kUtf8Mark);
  csv += headerRow(texts::questionColumns);
  for (const QuestionStatistics& q : statistics.questions) {
    const std::string row[] = {utf8(q.question),
                               utf8(q.correctAnswer),
                               number(q.answered),
                               number(q.right),
                               percentText(q.right, q.answered),
                               utf8(q.mostChosenWrong)};
    csv += csvRow(row);
  }
  return csv;
}

Bytes retryBank(const ClassStatistics& statistics, const TextFile& key) {
  std::vector<const QuestionStatistics*> missed;
  for (const QuestionStatistics& q : statistics.questions) {
    if (q.missed > 0) missed.push_back(&q);
  }
  if (missed.empty()) return Bytes();
  std::stable_sort(missed.begin(), missed.end(),
                   [](const auto* a, const auto* b) { return a->missed > b->missed; });
  Text lines;
  for (const QuestionStatistics* q : missed) {
    const size_t at = static_cast<size_t>(q->keyLine - 1);
    if (at >= key.lines().size()) continue;
    lines += concatText(key.lines()[at], "\r\n");
  }
  return concatText(byteOrderMark(key.encoding()), encodeText(lines, key.encoding()));
}

Text averageScoreText(const ClassStatistics& statistics) {
  // Integer arithmetic: no locale can turn the point into a comma.
  const long long tenths = std::llround(statistics.averageScore * 10);
  return std::to_string(tenths / 10) + "." + std::to_string(tenths % 10);
}

Text classReport(const ClassStatistics& statistics, std::span<const SheetResult> results) {
  const Text average = concatText(averageScoreText(statistics), "%");
  Text report = concatText(texts::classMarked, intToText(statistics.marked), texts::classSkipped,
                           intToText(statistics.skipped), texts::classFailed,
                           intToText(statistics.failed), texts::classAverage, average, "\r\n");
  size_t shown = 0;
  for (const QuestionStatistics& q : statistics.questions) {
    if (q.missed == 0 || shown == kMostMissedShown) break;
    if (shown++ == 0) report += concatText(texts::classMostMissed, "\r\n");
    report += concatText(utf8ToInner(percentText(q.right, q.answered)), "% ", q.question, "\r\n");
  }
  for (const SheetResult& result : results) {
    if (result.status == SheetStatus::Marked || result.status == SheetStatus::AlreadyReviewed) {
      continue;
    }
    report += concatText(texts::classFailedSheet, result.path.leaf().toText(), " ",
                         describeStatus(result), "\r\n");
  }
  return report;
}

}  // namespace drill
