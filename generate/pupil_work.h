// Whether a sheet file holds a pupil's work, so that a new generation run does not
// replace it without asking.
#pragma once

#include <functional>
#include <optional>
#include <string_view>

#include "core/file.h"
#include "core/settings.h"

namespace drill {

// True when a sheet's bytes (in any encoding the program reads: code page 936, UTF-8
// with or without its mark, UTF-16 with its mark) hold a pupil's work:
// - a review header: the first line holds "已批阅,你" (or its full-width form), or
// - a letter in the answer bracket of a question line: a line that starts with a number
//   and ":", whose last settings.leftWrap ... settings.rightWrap (both taken in half
//   width, as are the line and the pupil's letters) holds an ASCII letter, upper or
//   lower case, full width or not, or one of settings.letters.
// Blanks in a bracket, and brackets of option lines, are no work: a fresh sheet and a
// sheet of empty brackets give false. The first line decides the header; only question
// lines are looked into, and the walk stops at the first letter found.
// Example: holdsPupilWork("1:3+4=(b)\r\nA:8  B:7  C:9  D:6  \r\n", Settings()) == true.
bool holdsPupilWork(std::string_view bytes, const Settings& settings);

// holdsPupilWork for a sheet taken in pieces of whole lines (as readFileLines gives
// them), so that a sheet as large as the bank is never held whole: `walk` hands the
// sheet's pieces, from its start, to the function it is given until that returns false.
// It is called twice, once to tell the encoding and once to look. Nullopt for a sheet in
// UTF-16, whose lines are no such pieces: it is looked at whole.
using PieceWalk = std::function<void(const std::function<bool(std::string_view)>& take)>;
std::optional<bool> holdsPupilWorkInPieces(const PieceWalk& walk, const Settings& settings);

// holdsPupilWork for the sheet file `name`. A sheet as large as a bank (from
// tuning().sheetBytesLookedAtInPieces on) is looked at in pieces of whole lines, so that
// it is never held whole beside the bank in hand. Fails as readFileBytes does
// (no_such_file_or_directory for a sheet that is not there).
FileResult<bool> fileHoldsPupilWork(const FileName& name, const Settings& settings);

}  // namespace drill
