// The exercise sheet format; see sheet_format.h.
#include "generate/sheet_format.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <vector>

#include "core/list.h"
#include "core/number.h"
#include "core/prefetch.h"
#include "core/texts.h"
#include "generate/summary_option.h"

namespace drill {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kTwoBlanks = "  ";
// The most digits a question number takes.
constexpr size_t kNumberDigits = 11;
// How far ahead of the walk over the drawn lines their bytes are asked for.
constexpr int32_t kBytesAhead = 8;

// An upper bound for the sheet text, so that it is built without regrowing: the fields
// of a line never take more bytes than the line, and each block adds its number, the
// colon, the wraps, the labels, two blanks per option and two line breaks.
size_t estimateSheetSize(std::span<const std::string_view> lines, const Settings& settings) {
  size_t perBlock = kNumberDigits + 1 + settings.leftWrap.size() + settings.rightWrap.size() +
                    2 * kLineBreak.size();
  for (const Text& label : settings.labels.items()) perBlock += label.size() + kTwoBlanks.size();
  size_t lineBytes = 0;
  for (std::string_view line : lines) lineBytes += line.size();
  return lineBytes + lines.size() * perBlock;
}

// The order of the answer fields 2 .. L + 1 on the sheet, into `order`. Without a
// summary option this is drawOrder over all of them, exactly as sheets have always been
// shuffled; with one, only the other answers are drawn, and the summary options follow
// in bank order.
void answerOrder(std::span<const std::string_view> fields, int32_t labelCount, RandomSource& random,
                 std::vector<int32_t>& order) {
  order.clear();
  size_t pinnedFrom = static_cast<size_t>(labelCount);
  order.resize(pinnedFrom);
  size_t shuffled = 0;
  for (int32_t field = 2; field <= labelCount + 1; ++field) {
    if (isSummaryOption(fields[static_cast<size_t>(field - 1)])) {
      order[--pinnedFrom] = field;
    } else {
      order[shuffled++] = field;
    }
  }
  // The pinned fields went in from the back: put them back in bank order.
  std::reverse(order.begin() + static_cast<std::ptrdiff_t>(pinnedFrom), order.end());
  drawInPlace(random, std::span(order).first(shuffled), true);
}

}  // namespace

FormattedSheet formatSheet(std::span<const std::string_view> drawnLines, const Settings& settings,
                           RandomSource& random, int32_t firstNumber) {
  const int32_t labelCount = listSize(settings.labels);
  FormattedSheet sheet;
  // The text is sized once for its upper bound and written through a pointer: a
  // million small appends would each check for room. It is cut to size at the end.
  Text& out = sheet.text;
  out.resize(estimateSheetSize(drawnLines, settings));
  char* at = out.data();
  auto put = [&at](std::string_view piece) {
    if (piece.empty()) return;
    std::memcpy(at, piece.data(), piece.size());
    at += piece.size();
  };

  // Reused from line to line: a sheet of a million lines allocates nothing per line.
  std::vector<std::string_view> fields(static_cast<size_t>(labelCount) + 1);
  std::vector<int32_t> order;
  const int32_t lineCount = static_cast<int32_t>(drawnLines.size());
  for (int32_t i = 1; i <= lineCount; ++i) {
    // Drawn lines lie all over the bank: their bytes are fetched a few lines ahead.
    if (i + kBytesAhead <= lineCount) {
      prefetchBytes(drawnLines[static_cast<size_t>(i - 1 + kBytesAhead)].data());
    }
    const std::string_view line = drawnLines[static_cast<size_t>(i - 1)];
    // Only the question and the first L answers are used; the count says whether
    // there are enough.
    const size_t fieldCount = splitTextInto(line, settings.separator, fields);
    if (static_cast<int32_t>(fieldCount) < labelCount + 1) {
      sheet.rejectedLines.push_back(line);
      continue;
    }
    answerOrder(fields, labelCount, random, order);
    at = std::to_chars(at, at + kNumberDigits, firstNumber + i - 1).ptr;
    put(":");
    put(fields.front());
    put(settings.leftWrap);
    put(settings.rightWrap);
    put(kLineBreak);
    for (size_t j = 0; j < order.size(); ++j) {
      put(settings.labels.items()[j]);
      put(fields[static_cast<size_t>(order[j] - 1)]);
      put(kTwoBlanks);
    }
    put(kLineBreak);
  }
  out.resize(static_cast<size_t>(at - out.data()));
  return sheet;
}

bool hasTooFewAnswers(std::string_view line, const Settings& settings) {
  const auto needed = static_cast<size_t>(listSize(settings.labels)) + 1;
  return countTextPieces(line, settings.separator, needed) < needed;
}

Text sheetName(int32_t sheetNumber) {
  return concatText(texts::sheetNamePrefix, intToText(sheetNumber), texts::sheetNameSuffix);
}

}  // namespace drill
