// Whether a sheet holds a pupil's work; see pupil_work.h.
#include "generate/pupil_work.h"

#include <algorithm>
#include <span>
#include <vector>

#include "core/encoding.h"
#include "core/text.h"
#include "core/texts.h"
#include "core/tuning.h"

namespace drill {
namespace {

bool isAsciiLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }

// A question line as the writer makes it: the question's number, then ":".
bool isQuestionLine(std::string_view line) {
  size_t digits = 0;
  while (digits < line.size() && line[digits] >= '0' && line[digits] <= '9') ++digits;
  return digits > 0 && digits < line.size() && line[digits] == ':';
}

// The answer bracket's content: after the line's last left wrap, up to the right wrap
// after it (the rest of the line when there is none). Empty without a left wrap.
std::string_view answerBracket(std::string_view line, std::string_view left,
                               std::string_view right) {
  if (left.empty()) return {};
  const int32_t at = findTextReverse(line, left);
  if (at < 1) return {};
  std::string_view inside = line.substr(static_cast<size_t>(at - 1) + left.size());
  const int32_t end = right.empty() ? -1 : findText(inside, right);
  if (end >= 1) inside = inside.substr(0, static_cast<size_t>(end - 1));
  return inside;
}

// The pupil's letters as brackets are compared with them: upper case, half width,
// without blanks; those that come to nothing are left out.
std::vector<Text> soughtLetters(const TextList& letters) {
  std::vector<Text> sought;
  for (const Text& letter : letters.items()) {
    Text made = toUpperText(toHalfWidth(trimBlanks(letter)));
    if (!made.empty()) sought.push_back(std::move(made));
  }
  return sought;
}

// Whether a bracket's half-width content holds a letter a pupil may have written.
bool holdsLetter(std::string_view inside, std::span<const Text> sought) {
  // Character by character: a trail byte of a two-byte character may equal a letter.
  for (size_t i = 0; i < inside.size(); ++i) {
    const char c = inside[i];
    if (isAsciiLetter(c)) return true;
    if (static_cast<unsigned char>(c) >= 0x80) ++i;
  }
  if (sought.empty()) return false;
  const Text upper = toUpperText(inside);
  return std::any_of(sought.begin(), sought.end(),
                     [&](const Text& letter) { return findText(upper, letter) >= 1; });
}

// The rule's walk over the lines of a sheet's text, which may come in pieces of whole
// lines: the first line may hold a review header; question lines may hold letters.
class WorkLook {
 public:
  explicit WorkLook(const Settings& settings)
      : left_(toHalfWidth(settings.leftWrap)),
        right_(toHalfWidth(settings.rightWrap)),
        sought_(soughtLetters(settings.letters)) {}

  // Looks at the next lines; true once work is found.
  bool found(std::string_view text) {
    for (std::string_view rest = text; !rest.empty(); first_ = false) {
      const size_t lf = rest.find('\n');
      std::string_view line = rest.substr(0, lf);
      rest = lf == std::string_view::npos ? std::string_view() : rest.substr(lf + 1);
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      if (first_ && findText(halfWidth(line), texts::reviewMark) >= 1) return true;
      if (!isQuestionLine(line)) continue;
      if (holdsLetter(answerBracket(halfWidth(line), left_, right_), sought_)) return true;
    }
    return false;
  }

 private:
  std::string_view halfWidth(std::string_view line) {
    return mayFoldWidth(line) ? std::string_view(folded_ = toHalfWidth(line)) : line;
  }

  Text left_, right_;
  std::vector<Text> sought_;
  Text folded_;
  bool first_ = true;
};

}  // namespace

bool holdsPupilWork(std::string_view bytes, const Settings& settings) {
  // A code-page-936 sheet is looked at in place: a sheet as large as the bank is never
  // held twice.
  const Encoding encoding = detectEncoding(bytes);
  const Text decoded = encoding == Encoding::Cp936 ? Text() : decodeText(bytes, encoding);
  return WorkLook(settings).found(encoding == Encoding::Cp936 ? bytes : std::string_view(decoded));
}

std::optional<bool> holdsPupilWorkInPieces(const PieceWalk& walk, const Settings& settings) {
  EncodingOfPieces told;
  walk([&](std::string_view piece) {
    told.take(piece);
    return !told.decided();
  });
  const Encoding encoding = told.encoding();
  if (encoding == Encoding::Utf16Le || encoding == Encoding::Utf16Be) return std::nullopt;
  WorkLook look(settings);
  bool found = false, first = true;
  walk([&](std::string_view piece) {
    // Only the first piece may start with the mark; a later one starts with a character.
    const Encoding pieceEncoding =
        !first && encoding == Encoding::Utf8Bom ? Encoding::Utf8 : encoding;
    first = false;
    found = encoding == Encoding::Cp936 ? look.found(piece)
                                        : look.found(decodeText(piece, pieceEncoding));
    return !found;
  });
  return found;
}

FileResult<bool> fileHoldsPupilWork(const FileName& name, const Settings& settings) {
  const FileResult<FileStamp> stamp = fileStamp(name);
  if (!stamp) return stamp.error();
  if (stamp.value().size >= tuning().sheetBytesLookedAtInPieces) {
    std::error_code failed;
    const std::optional<bool> work = holdsPupilWorkInPieces(
        [&](const std::function<bool(std::string_view)>& take) {
          const FileResult<std::monostate> read =
              readFileLines(name, tuning().lookPieceBytes, take);
          if (!read && !failed) failed = read.error();
        },
        settings);
    if (failed) return failed;
    if (work) return *work;
  }
  const FileResult<Bytes> bytes = readFileBytes(name);
  if (!bytes) return bytes.error();
  return holdsPupilWork(bytes.value(), settings);
}

}  // namespace drill
