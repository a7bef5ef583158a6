// The exercise sheet format, the engine: rule::formatSheet (sheet_rule.cpp) written for
// speed. The sheet is sized once and written through a pointer, each line's fields and
// answer order are laid out in buffers kept from line to line, and the steps of
// internal/sheet_engine.h let make_sheet.cpp write a large sheet's text on two threads.
#include "generate/sheet_format.h"

#include <algorithm>
#include <bitset>
#include <charconv>
#include <cstring>
#include <vector>

#include "core/list.h"
#include "core/prefetch.h"
#include "core/tuning.h"
#include "generate/internal/sheet_engine.h"
#include "generate/summary_option.h"

namespace drill {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kTwoBlanks = "  ";
// The most digits a question number takes.
constexpr size_t kNumberDigits = 11;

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

// Splits `line` into `fields` and lays out the order of its answer fields 2 .. L + 1 in
// `order`: the answers to draw first, in bank order, then the summary options, which
// stay last in bank order. Gives how many answers are to be drawn, or kLeftOut when the
// line has too few answers.
uint8_t layOutAnswers(std::string_view line, const Settings& settings,
                      std::vector<std::string_view>& fields, std::vector<int32_t>& order) {
  const size_t labelCount = fields.size() - 1;
  // Only the question and the first L answers are used; the count says whether there
  // are enough.
  if (splitTextInto(line, settings.separator, fields) < fields.size()) return kLeftOut;
  order.resize(labelCount);
  size_t pinnedFrom = labelCount;
  size_t toDraw = 0;
  for (size_t field = 2; field <= labelCount + 1; ++field) {
    if (isSummaryOptionFast(fields[field - 1])) {
      order[--pinnedFrom] = static_cast<int32_t>(field);
    } else {
      order[toDraw++] = static_cast<int32_t>(field);
    }
  }
  // The pinned fields went in from the back: put them back in bank order.
  std::reverse(order.begin() + static_cast<std::ptrdiff_t>(pinnedFrom), order.end());
  return static_cast<uint8_t>(toDraw);
}

// The question blocks of `drawnLines`, numbered from `firstNumber`, into `sheet`;
// draw(span) puts each line's answers to draw in their sheet order: all of them when the
// line has no summary option.
template <typename DrawAnswers>
void formatLines(std::span<const std::string_view> drawnLines, const Settings& settings,
                 int32_t firstNumber, FormattedSheet& sheet, DrawAnswers&& draw) {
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
  std::vector<std::string_view> fields(static_cast<size_t>(listSize(settings.labels)) + 1);
  std::vector<int32_t> order;
  for (size_t i = 0; i < drawnLines.size(); ++i) {
    // Drawn lines lie all over the bank: their bytes are fetched a few lines ahead.
    if (i + kBytesAhead < drawnLines.size()) prefetchText(drawnLines[i + kBytesAhead]);
    const std::string_view line = drawnLines[i];
    const uint8_t toDraw = layOutAnswers(line, settings, fields, order);
    if (toDraw == kLeftOut) {
      sheet.rejectedLines.push_back(line);
      continue;
    }
    draw(std::span(order).first(toDraw));
    at = std::to_chars(at, at + kNumberDigits, firstNumber + static_cast<int32_t>(i)).ptr;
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
}

}  // namespace

bool isSummaryOptionFast(std::string_view answer) {
  // Past the blanks that the rule's trim drops, the folded answer starts with a rule's
  // text only if the answer does: no fold makes or changes a rule's characters, and a
  // fold gives one byte for one character. Most Chinese answers share a lead byte with
  // some rule; their first two bytes together turn nearly all of them away before the
  // rules are compared one by one.
  static const std::bitset<65536> kMayStartPair = [] {
    std::bitset<65536> may;
    for (const SummaryRule& rule : summaryRules()) {
      const auto first = static_cast<size_t>(static_cast<unsigned char>(rule.text[0])) << 8;
      if (rule.text.size() < 2) {
        for (size_t second = 0; second < 256; ++second) may.set(first | second);
      } else {
        may.set(first | static_cast<unsigned char>(rule.text[1]));
      }
    }
    return may;
  }();
  size_t pos = 0;
  while (pos < answer.size()) {
    if (answer[pos] == ' ' || answer[pos] == '\t') {
      ++pos;
    } else if (answer.substr(pos).starts_with(kFullWidthBlank)) {
      pos += kFullWidthBlank.size();
    } else {
      break;
    }
  }
  const std::string_view rest = answer.substr(pos);
  if (rest.empty()) return false;  // blanks alone trim to nothing, which no rule is
  if (rest.size() >= 2 &&
      !kMayStartPair[(static_cast<size_t>(static_cast<unsigned char>(rest[0])) << 8) |
                     static_cast<unsigned char>(rest[1])]) {
    return false;
  }
  for (const SummaryRule& rule : summaryRules()) {
    // The first byte inline, so that most rules cost no call to compare.
    if (rule.text[0] == rest[0] && rest.starts_with(rule.text)) return isSummaryOption(answer);
  }
  return false;
}

FormattedSheet formatSheet(std::span<const std::string_view> drawnLines, const Settings& settings,
                           RandomSource& random, int32_t firstNumber) {
  FormattedSheet sheet;
  formatLines(drawnLines, settings, firstNumber, sheet,
              [&](std::span<int32_t> answers) { drawInPlace(random, answers, true); });
  return sheet;
}

void countAnswersToDraw(std::span<const std::string_view> lines, const Settings& settings,
                        std::span<uint8_t> counts) {
  std::vector<std::string_view> fields(static_cast<size_t>(listSize(settings.labels)) + 1);
  std::vector<int32_t> order;
  for (size_t i = 0; i < lines.size(); ++i)
    counts[i] = layOutAnswers(lines[i], settings, fields, order);
}

void drawAnswerPicks(std::span<const uint8_t> counts, RandomSource& random,
                     std::vector<uint8_t>& picks) {
  picks.clear();
  for (const uint8_t count : counts) {
    if (count == kLeftOut) continue;
    for (int32_t left = count; left > 0; --left) {
      picks.push_back(static_cast<uint8_t>(pickPosition(random, left, true)));
    }
  }
}

Text formatDrawnSheet(std::span<const std::string_view> drawnLines, const Settings& settings,
                      std::span<const uint8_t> picks, int32_t firstNumber) {
  FormattedSheet sheet;
  size_t next = 0;
  formatLines(drawnLines, settings, firstNumber, sheet, [&](std::span<int32_t> answers) {
    for (size_t i = 0; i < answers.size(); ++i) takeFromPool(answers, i, picks[next++]);
  });
  return std::move(sheet.text);
}

bool hasTooFewAnswers(std::string_view line, const Settings& settings) {
  const auto needed = static_cast<size_t>(listSize(settings.labels)) + 1;
  return countTextPieces(line, settings.separator, needed) < needed;
}

}  // namespace drill
