// Pupils' names as safe pieces of file names: a walk over the name's characters, then
// the ends, Windows' reserved names and the length limit.
#include "core/pupil_file_name.h"

#include <algorithm>
#include <array>
#include <set>
#include <string>

#include "core/number.h"
#include "core/texts.h"

namespace drill {
namespace {

bool isDigit(unsigned char b) { return b >= '0' && b <= '9'; }
bool isLead(unsigned char b) { return b >= 0x81 && b <= 0xFE; }
bool isTrail(unsigned char b) { return b >= 0x40 && b <= 0xFE && b != 0x7F; }

// Length of the character at `pos`, as the conversion to UTF-8 reads it: a pair of lead
// and trail, the four-byte form of a character code page 936 lacks, or one byte. A lead
// without a trail is one byte (it becomes U+FFFD), so the byte after it is judged on its
// own: "\x81/" holds a real "/".
size_t characterLength(std::string_view text, size_t pos) {
  const auto at = [&](size_t i) { return static_cast<unsigned char>(text[i]); };
  if (!isLead(at(pos)) || pos + 1 >= text.size()) return 1;
  if (isTrail(at(pos + 1))) return 2;
  if (isDigit(at(pos + 1)) && pos + 3 < text.size() && isLead(at(pos + 2)) &&
      isDigit(at(pos + 3))) {
    return 4;
  }
  return 1;
}

bool isRefused(unsigned char b) {
  static constexpr std::string_view kRefused = "/\\:*?\"<>|[]";
  return b < 0x20 || b == 0x7F || kRefused.find(static_cast<char>(b)) != std::string_view::npos;
}

bool isEndTrimmed(std::string_view character) {
  return character == "." || character == " " || character == "\t" || character == kFullWidthBlank;
}

using Characters = std::vector<std::string_view>;

// The name's characters with tabs and line breaks as blanks, refused ones as "_", lone leads and
// bytes no character starts with as "_", one dot for a run of dots, nothing trimmed at either end.
Characters safeCharacters(std::string_view name) {
  Characters out;
  for (size_t pos = 0; pos < name.size();) {
    const size_t length = characterLength(name, pos);
    std::string_view character = name.substr(pos, length);
    pos += length;
    const auto first = static_cast<unsigned char>(character[0]);
    if (first == '\t' || first == '\r' || first == '\n') {
      character = " ";
    } else if (length == 1 && (isRefused(first) || first >= 0x81)) {
      character = "_";
    }
    if (character == "." && !out.empty() && out.back() == ".") continue;
    out.push_back(character);
  }
  return out;
}

void trimEnds(Characters& characters) {
  const auto firstKept = std::find_if_not(characters.begin(), characters.end(), isEndTrimmed);
  characters.erase(characters.begin(), firstKept);
  while (!characters.empty() && isEndTrimmed(characters.back())) characters.pop_back();
}

// The first characters that fit in `limit` bytes, with dots and blanks at the end taken
// off again.
void cutToBytes(Characters& characters, size_t limit) {
  size_t bytes = 0;
  size_t kept = 0;
  while (kept < characters.size() && bytes + characters[kept].size() <= limit) {
    bytes += characters[kept].size();
    ++kept;
  }
  characters.resize(kept);
  trimEnds(characters);
}

Text joined(const Characters& characters) {
  Text out;
  for (const std::string_view c : characters) out += c;
  return out;
}

// Windows opens a device, not a file, for these names, whatever follows the first dot
// and whatever blanks stand before it.
bool isDeviceName(std::string_view piece) {
  std::string_view stem = piece.substr(0, std::min(piece.find('.'), piece.size()));
  while (!stem.empty() && (stem.back() == ' ' || stem.back() == '\t')) stem.remove_suffix(1);
  const Text upper = toUpperText(stem);
  static constexpr std::array<std::string_view, 6> kNames = {"CON", "PRN",    "AUX",
                                                             "NUL", "CONIN$", "CONOUT$"};
  if (std::find(kNames.begin(), kNames.end(), upper) != kNames.end()) return true;
  return upper.size() == 4 && (upper.starts_with("COM") || upper.starts_with("LPT")) &&
         isDigit(static_cast<unsigned char>(upper[3]));
}

}  // namespace

Text pupilFileName(std::string_view name, std::string_view number) {
  Characters numberPart = safeCharacters(number);
  trimEnds(numberPart);
  Characters characters = safeCharacters(name);
  trimEnds(characters);
  if (!numberPart.empty()) {
    if (!characters.empty()) numberPart.push_back("-");
    characters.insert(characters.begin(), numberPart.begin(), numberPart.end());
  }
  constexpr auto kLimit = static_cast<size_t>(kPupilFileNameMaxBytes);
  cutToBytes(characters, kLimit);
  if (characters.empty()) return Text(texts::unnamedPupil);
  Text piece = joined(characters);
  if (isDeviceName(piece)) {
    cutToBytes(characters, kLimit - 1);
    piece = concatText("_", joined(characters));
  }
  return piece;
}

Text pupilFileNameKey(std::string_view piece) { return toUpperText(piece); }

std::vector<Text> distinctPupilFileNames(std::span<const Pupil> pupils) {
  std::vector<Text> pieces;
  pieces.reserve(pupils.size());
  std::multiset<Text> nameKeys;
  for (const Pupil& pupil : pupils) {
    pieces.push_back(pupilFileName(pupil.name));
    nameKeys.insert(pupilFileNameKey(pieces.back()));
  }
  for (size_t i = 0; i < pupils.size(); ++i) {
    if (!pupils[i].number.empty() && nameKeys.count(pupilFileNameKey(pieces[i])) > 1) {
      pieces[i] = pupilFileName(pupils[i].name, pupils[i].number);
    }
  }
  std::set<Text> used;
  for (Text& piece : pieces) {
    for (int32_t n = 2; used.contains(pupilFileNameKey(piece)); ++n) {
      const Text suffix = concatText("-", intToText(n));
      Characters characters = safeCharacters(piece);
      cutToBytes(characters, static_cast<size_t>(kPupilFileNameMaxBytes) - suffix.size());
      Text candidate = joined(characters) + suffix;
      if (!used.contains(pupilFileNameKey(candidate))) piece = std::move(candidate);
    }
    used.insert(pupilFileNameKey(piece));
  }
  return pieces;
}

}  // namespace drill
