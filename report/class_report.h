// The class report: one HTML page that shows at a glance how a marked class did.
//
// A pure function of the class statistics and the sheets' results, the same values the
// summary CSV files are made from, so the page and the files cannot disagree.
#pragma once

#include <span>
#include <string>

#include "check/class_statistics.h"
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
// questions they missed, and the files not marked now. Plain HTML with inline SVG: no
// script, nothing fetched, every text escaped; laid out for a projector and for A4.
// A class with no sheet marked gives the head and the list of files alone.
// Example: classReportHtml(classStatistics(results), results, {key, now}) starts with
// "<!DOCTYPE html>".
std::string classReportHtml(const ClassStatistics& statistics, std::span<const SheetResult> results,
                            const ReportPage& page);

}  // namespace drill
