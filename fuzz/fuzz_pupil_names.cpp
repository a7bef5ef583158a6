// Fuzzes pupils' names on their way into file names, and class lists.
//
// Input: a class list file's bytes. Its first line (up to CR, LF or NUL) is also taken as
// a name, and the rest of that line after a tab as a 学号. Properties: the list reads
// without a crash, every pupil has a name, and every piece distinctPupilFileNames gives
// is a safe file name (no separator, no character Windows refuses, no control character,
// no dot or blank at its ends, no device name, within the limit, not empty), different
// from the others under pupilFileNameKey, and unchanged by pupilFileName.
#include <algorithm>
#include <array>
#include <set>
#include <string>
#include <string_view>

#include "core/codepage.h"
#include "core/pupil_file_name.h"
#include "fuzz_support.h"
#include "roster/roster.h"

namespace drill {
namespace {

bool isDeviceName(std::string utf8) {
  utf8 = utf8.substr(0, utf8.find('.'));
  while (!utf8.empty() && utf8.back() == ' ') utf8.pop_back();
  std::transform(utf8.begin(), utf8.end(), utf8.begin(),
                 [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
  static constexpr std::array<std::string_view, 6> kNames = {"CON", "PRN",    "AUX",
                                                             "NUL", "CONIN$", "CONOUT$"};
  if (std::find(kNames.begin(), kNames.end(), utf8) != kNames.end()) return true;
  return utf8.size() == 4 && (utf8.starts_with("COM") || utf8.starts_with("LPT")) &&
         utf8[3] >= '0' && utf8[3] <= '9';
}

void checkPiece(const Text& piece) {
  FUZZ_CHECK(!piece.empty());
  FUZZ_CHECK(piece.size() <= static_cast<size_t>(kPupilFileNameMaxBytes));
  const std::string utf8 = innerToUtf8(piece);
  for (const char c : utf8) {
    const auto b = static_cast<unsigned char>(c);
    FUZZ_CHECK(b >= 0x20 && b != 0x7F);
    FUZZ_CHECK(std::string_view("/\\:*?\"<>|[]").find(c) == std::string_view::npos);
  }
  FUZZ_CHECK(utf8.front() != '.' && utf8.front() != ' ');
  FUZZ_CHECK(utf8.back() != '.' && utf8.back() != ' ');
  FUZZ_CHECK(utf8.find("..") == std::string::npos);
  FUZZ_CHECK(!isDeviceName(utf8));
  FUZZ_CHECK(pupilFileName(piece) == piece);
}

}  // namespace
}  // namespace drill

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace drill;
  const std::string_view bytes = fuzz::asView(data, size);
  const std::string_view line = bytes.substr(0, bytes.find_first_of(std::string_view("\r\n\0", 3)));
  const size_t tab = line.find('\t');
  checkPiece(pupilFileName(line.substr(0, tab),
                           tab == std::string_view::npos ? "" : line.substr(tab + 1)));

  const Roster roster = readRoster(bytes);
  for (const Pupil& pupil : roster.pupils) FUZZ_CHECK(!pupil.name.empty());
  const std::vector<Text> pieces = distinctPupilFileNames(roster.pupils);
  FUZZ_CHECK(pieces.size() == roster.pupils.size());
  std::set<Text> keys;
  for (const Text& piece : pieces) {
    checkPiece(piece);
    FUZZ_CHECK(keys.insert(pupilFileNameKey(piece)).second);
  }
  return 0;
}
