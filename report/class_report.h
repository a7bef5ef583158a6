// The class report: one HTML page that shows at a glance how a marked class did.
//
// A pure function of the class statistics and the sheets' results, the same values the
// summary CSV files are made from, so the page and the files cannot disagree.
#pragma once

#include <span>
#include <string>

#include "check/class_statistics.h"
#include "check/pupil_rows.h"
#include "check/review_file.h"
#include "core/local_time.h"
#include "core/text.h"

namespace drill {

// What the page says about itself rather than about the pupils.
struct ReportPage {
  Text keyName;            // the answer key's file name (inner form), shown in the head
  LocalTime markedAt;      // when the class was marked
  int refreshSeconds = 0;  // above 0: the page reloads itself this often (a live class)
};

// The report page, UTF-8: the head (key, time, sheets marked, average, highest and
// lowest score), a histogram of the scores in tenths of the full score, every question
// as a bar of its rate of right answers (lowest first, with its text, right answer,
// most chosen wrong answer and blanks), the pupils by score with the numbers of the
// questions they missed, then the sheets not marked now and the pupils of the class list
// who handed nothing in. Pupils are named as the per-pupil summary names them
// (pupilRows: 学号 and 姓名 from the sheet or the class list, else the file's name), and
// equal scores keep that summary's order. Plain HTML with inline SVG: no script, nothing
// fetched, every text escaped; laid out for a projector and for A4. A class with no
// sheet marked gives the head and the lists alone.
// Example: classReportHtml(classStatistics(results), results, {key, now, 0}) starts with
// "<!DOCTYPE html>".
std::string classReportHtml(const ClassStatistics& statistics, std::span<const SheetResult> results,
                            const ReportPage& page, std::span<const Pupil> roster = {});

}  // namespace drill
