// Whose sheet is whose: the rows of a class's per-pupil summary, by pupil and in order.
#pragma once

#include <span>
#include <vector>

#include "check/review_file.h"
#include "core/pupil_file_name.h"
#include "core/text.h"

namespace drill {

// One row of the per-pupil summary: a sheet and the pupil it names, or a pupil of the
// class list who handed nothing in (no sheet).
struct PupilRow {
  Text number;  // 学号; empty when unknown
  Text name;    // 姓名; empty when unknown
  const SheetResult* sheet = nullptr;
};

// What a sheet's file name holds in its last brackets ("打乱的习题[张三].txt" gives
// "张三"); empty when it holds none, or only digits (a numbered sheet).
// Example: bracketedName("/a/打乱的习题[07-张三].txt") == "07-张三".
Text bracketedName(const FileName& sheet);

// The rows for `sheets`. A sheet names a pupil by its file name (bracketedName), or,
// where that names none, by the name line on top of it (SheetMarks::pupilName). With a
// class list: the pupils in list order, each with the sheets that name it (by the file
// name piece a run gives it, by its name, or by "学号-姓名"), a pupil with none as a row
// without a sheet; then the sheets that name no pupil of the list. Without one, the sheets
// in natural order of their file names ("[2]" before "[10]"). A name that matches no
// pupil is taken as it stands, split into 学号 and 姓名 at "-" when it starts with digits.
std::vector<PupilRow> pupilRows(std::span<const SheetResult> sheets, std::span<const Pupil> roster);

// Whether file name `a` comes before `b` in natural order: runs of ASCII digits compare
// by their value, everything else byte by byte. Example: "[2].txt" before "[10].txt".
bool naturalLess(std::string_view a, std::string_view b);

}  // namespace drill
