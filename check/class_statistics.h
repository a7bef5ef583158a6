// What a marked class did: per pupil, per question, and the questions to practise again.
// Plain functions over the results of reviewSheetFiles.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "check/review_file.h"
#include "core/pupil_file_name.h"
#include "core/text.h"
#include "core/text_file.h"

namespace drill {

struct QuestionStatistics {
  Text question;         // as in the key: all shuffled versions count together
  Text correctAnswer;    // as in the key
  int32_t keyLine = 0;   // the first key line that decided it, 1-based
  int32_t answered = 0;  // pupils whose sheet asked it (and whose key line was found)
  int32_t right = 0;
  int32_t missed = 0;  // wrong or left blank
  int32_t blank = 0;   // left blank (part of missed)
  // The wrong option chosen most often and how many chose it; of options chosen equally
  // often, the one chosen first in the order of the sheets. Empty and 0 when no wrong
  // option was chosen.
  Text mostChosenWrong;
  int32_t mostChosenWrongCount = 0;
};

struct ClassStatistics {
  int32_t marked = 0, skipped = 0, failed = 0;
  // Percent, the mean of the marked sheets' scores; 0 when none was marked.
  double averageScore = 0;
  // Lowest rate of right answers (right / answered, compared exactly) first; equal rates
  // in the order first met.
  std::vector<QuestionStatistics> questions;
};

// The average score to one decimal, rounded half up, without "%". Example: "33.3".
Text averageScoreText(const ClassStatistics& statistics);

// Counts over the sheets marked now (skipped and failed ones only count as such).
ClassStatistics classStatistics(std::span<const SheetResult> results);

// The per-pupil summary: UTF-8 with a byte-order mark, CR LF, a header row
// 文件,题数,答对,答错,未答,不在答案中,得分,状态,学号,姓名 (the pupil last, so that the
// columns before keep their places) and one row per pupilRows row (check/pupil_rows.h): by the
// class list's order when there is one, with its pupils who handed nothing in as rows of status
// 未交, else by the sheets' natural order. The numbers of a sheet that was not marked now stay
// empty.
std::string pupilSummaryCsv(std::span<const SheetResult> results,
                            std::span<const Pupil> roster = {});

// The per-question summary: 题目,正确答案,作答人数,答对人数,正确率,最常选错误答案.
std::string questionSummaryCsv(const ClassStatistics& statistics);

// The retry bank: the key line of every question someone missed, most-missed first, in
// the key's own encoding (and byte-order mark), CR LF after each line. Empty when no
// question was missed.
Bytes retryBank(const ClassStatistics& statistics, const TextFile& key);

// The output box's short summary: counts, the average score, the five most-missed
// questions with their rates, and each sheet not marked with the reason.
Text classReport(const ClassStatistics& statistics, std::span<const SheetResult> results);

}  // namespace drill
