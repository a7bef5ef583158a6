// The pages pupils see in a live class and the teacher's report page: plain HTML forms
// in UTF-8 that work without JavaScript, with a large font for small screens. Pure: every
// function takes texts and gives the page; every outside text is escaped here.
#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "check/mark_answers.h"
#include "core/text.h"
#include "live/pupil_sheet.h"

namespace drill {

// Page 1: 姓名 and 学号, posted to /enter. With a class list (inner form) the name is
// picked from it. `message` (inner form) says why the last try was refused; `name` and
// `number` (inner form) are put back into the boxes.
std::string namePage(std::span<const Text> roster, std::string_view message, std::string_view name,
                     std::string_view number);

// Page 2: the pupil's sheet, each question with its options as radio buttons labelled
// with the sheet's labels, posted to /hand-in with `sheetId`. `answers` (one per
// question, or empty) are checked again, after a hand-in that could not be saved.
std::string sheetPage(std::string_view pupil, const PupilSheet& sheet, std::string_view sheetId,
                      const SheetAnswers& answers, std::string_view message);

// Page 3: the score ("得分R/T"), the review header's lines and each question that was
// not right with the pupil's letter and the right one.
std::string resultPage(std::string_view pupil, const SheetMarks& marks, std::string_view message);

// A page with one message (inner form) and a link back to the start.
std::string messagePage(std::string_view message);

// One row of the teacher's report.
struct TeacherRow {
  Text pupil;  // name (and 学号), inner form
  Text score;  // "得分R/T", or empty while not handed in
};

// The teacher's page: the addresses, the QR code (an SVG drawing), the status, one row
// per pupil and a link to the class report at `reportPath`; it reloads itself every few
// seconds.
std::string teacherPage(std::span<const std::string> addresses, std::string_view qrSvg,
                        std::string_view status, std::span<const TeacherRow> rows,
                        std::string_view reportPath);

}  // namespace drill
