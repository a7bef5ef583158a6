// A pupil's name (and 学号) as a piece of a file name that is safe on every system.
//
// Names come from class lists and from pupils typing them, so they may hold anything:
// separators, "..", control characters, a Windows device name, characters Windows
// refuses. The piece made here can stand alone or inside "打乱的习题[…].txt" and still
// names one file in the folder it is put in, never another place. Texts are the inner
// form (core/codepage.h); the length limit counts its bytes and never cuts a character.
#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace drill {

// One pupil of a class list: 学号 (may be empty) and 姓名, both in the inner form.
struct Pupil {
  Text number;
  Text name;
  bool operator==(const Pupil&) const = default;
};

// The most bytes (inner form) a piece from pupilFileName has: 32 Chinese characters,
// which leaves a whole sheet name well inside every system's limit.
inline constexpr int32_t kPupilFileNameMaxBytes = 64;

// The safe piece for a pupil: "学号-姓名" when `number` is not empty, else "姓名".
// Tabs and line breaks become blanks; each of / \ : * ? " < > | [ ] and every other
// control character (below 0x20, and 0x7F) becomes "_"; a run of dots becomes one dot; dots and
// blanks (space, "　") at either end go; a Windows device name (CON, PRN, AUX, NUL, COM0–9, LPT0–9,
// CONIN$, CONOUT$, any letter case, with or without an extension) gets a "_" in front; a lone lead
// byte at the end is dropped; the result is cut to kPupilFileNameMaxBytes at a character boundary.
// Never empty: a name with nothing left is "无名". Example: pupilFileName("张三") == "张三";
// pupilFileName("../a/b", "07") == "07-a_b"; pupilFileName("con.txt") == "_con.txt".
Text pupilFileName(std::string_view name, std::string_view number = {});

// The form in which two pieces are compared to see whether they name the same file:
// ASCII letter case does not count (Windows and macOS folders ignore it).
// Example: pupilFileNameKey("Tom") == pupilFileNameKey("TOM").
Text pupilFileNameKey(std::string_view piece);

// One piece per pupil, in the pupils' order, no two alike under pupilFileNameKey: the
// name alone (pupilFileName(name)); "学号-姓名" for every pupil whose name piece another
// pupil shares; and where pieces are still alike (no 学号, or the same one) a "-2",
// "-3", … on the later ones, within the length limit.
// Example: {{"1","张三"},{"2","李四"},{"3","张三"}} gives {"1-张三","李四","3-张三"};
// {{"","王五"},{"","王五"}} gives {"王五","王五-2"}.
std::vector<Text> distinctPupilFileNames(std::span<const Pupil> pupils);

}  // namespace drill
