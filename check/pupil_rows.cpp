// Whose sheet is whose; see pupil_rows.h.
#include "check/pupil_rows.h"

#include <algorithm>
#include <map>

namespace drill {
namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

bool allDigits(std::string_view text) {
  return !text.empty() && std::all_of(text.begin(), text.end(), isDigit);
}

// The pupil a name stands for when no class list knows it: "07-张三" is 学号 07.
Pupil pupilOfName(const Text& name) {
  const size_t dash = name.find('-');
  if (dash != Text::npos && allDigits(std::string_view(name).substr(0, dash)) &&
      dash + 1 < name.size()) {
    return {name.substr(0, dash), name.substr(dash + 1)};
  }
  return {{}, name};
}

// The name a sheet gives for its pupil: its file name's, else its name line's.
Text sheetPupilName(const SheetResult& sheet) {
  Text name = bracketedName(sheet.path);
  if (name.empty()) name = sheet.marks.pupilName;
  return name;
}

}  // namespace

Text bracketedName(const FileName& sheet) {
  const Text leaf = sheet.leaf().toText();
  // Walk characters: a trail byte can have the value of "[" or "]".
  size_t open = Text::npos, close = Text::npos;
  for (size_t i = 0; i < leaf.size(); ++i) {
    const auto byte = static_cast<unsigned char>(leaf[i]);
    if (byte >= 0x80) {
      ++i;
    } else if (leaf[i] == '[') {
      open = i;
      close = Text::npos;
    } else if (leaf[i] == ']' && open != Text::npos) {
      close = i;
    }
  }
  if (open == Text::npos || close == Text::npos) return {};
  const Text inside = leaf.substr(open + 1, close - open - 1);
  return allDigits(inside) ? Text() : inside;
}

bool naturalLess(std::string_view a, std::string_view b) {
  size_t i = 0, j = 0;
  while (i < a.size() && j < b.size()) {
    if (isDigit(a[i]) && isDigit(b[j])) {
      size_t iEnd = i, jEnd = j;
      while (iEnd < a.size() && isDigit(a[iEnd])) ++iEnd;
      while (jEnd < b.size() && isDigit(b[jEnd])) ++jEnd;
      // Leading zeros do not count; then the longer run is the larger number.
      std::string_view x = a.substr(i, iEnd - i), y = b.substr(j, jEnd - j);
      x.remove_prefix(std::min(x.find_first_not_of('0'), x.size()));
      y.remove_prefix(std::min(y.find_first_not_of('0'), y.size()));
      if (x.size() != y.size()) return x.size() < y.size();
      if (x != y) return x < y;
      i = iEnd;
      j = jEnd;
      continue;
    }
    if (a[i] != b[j]) {
      return static_cast<unsigned char>(a[i]) < static_cast<unsigned char>(b[j]);
    }
    ++i;
    ++j;
  }
  return a.size() - i < b.size() - j;
}

std::vector<PupilRow> pupilRows(std::span<const SheetResult> sheets,
                                std::span<const Pupil> roster) {
  // Every form in which a sheet may name a pupil of the list, to the pupil's place.
  const std::vector<Text> pieces = distinctPupilFileNames(roster);
  std::map<Text, size_t> byName;
  for (size_t p = 0; p < roster.size(); ++p) {
    for (const Text& form : {pieces[p], pupilFileName(roster[p].name),
                             pupilFileName(roster[p].name, roster[p].number)}) {
      byName.emplace(pupilFileNameKey(form), p);
    }
  }
  std::vector<std::vector<const SheetResult*>> ofPupil(roster.size());
  std::vector<const SheetResult*> others;
  for (const SheetResult& sheet : sheets) {
    const Text name = sheetPupilName(sheet);
    const auto found =
        name.empty() ? byName.end() : byName.find(pupilFileNameKey(pupilFileName(name)));
    if (found != byName.end()) {
      ofPupil[found->second].push_back(&sheet);
    } else {
      others.push_back(&sheet);
    }
  }
  std::stable_sort(others.begin(), others.end(), [](const SheetResult* a, const SheetResult* b) {
    return naturalLess(a->path.leaf().native(), b->path.leaf().native());
  });

  std::vector<PupilRow> rows;
  for (size_t p = 0; p < roster.size(); ++p) {
    if (ofPupil[p].empty()) rows.push_back({roster[p].number, roster[p].name, nullptr});
    for (const SheetResult* sheet : ofPupil[p]) {
      rows.push_back({roster[p].number, roster[p].name, sheet});
    }
  }
  for (const SheetResult* sheet : others) {
    const Text name = sheetPupilName(*sheet);
    Pupil pupil = name.empty() ? Pupil() : pupilOfName(name);
    rows.push_back({std::move(pupil.number), std::move(pupil.name), sheet});
  }
  return rows;
}

}  // namespace drill
