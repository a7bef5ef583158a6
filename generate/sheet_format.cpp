// The exercise sheet format; see sheet_format.h.
#include "generate/sheet_format.h"

#include <algorithm>

#include "core/list.h"
#include "core/number.h"
#include "core/texts.h"
#include "generate/summary_option.h"

namespace drill {
namespace {

constexpr std::string_view kLineBreak = "\r\n";
constexpr std::string_view kTwoBlanks = "  ";

// An upper bound for the sheet text, so that it is built without regrowing: the fields
// of a line never take more bytes than the line, and each block adds its number, the
// colon, the wraps, the labels, two blanks per option and two line breaks.
size_t estimateSheetSize(std::span<const std::string_view> lines, const Settings& settings) {
  size_t perBlock =
      11 + 1 + settings.leftWrap.size() + settings.rightWrap.size() + 2 * kLineBreak.size();
  for (const Text& label : settings.labels.items()) perBlock += label.size() + kTwoBlanks.size();
  size_t lineBytes = 0;
  for (std::string_view line : lines) lineBytes += line.size();
  return lineBytes + lines.size() * perBlock;
}

// The order of the answer fields 2 .. L + 1 on the sheet. Without a summary option this
// is drawOrder over all of them, exactly as sheets have always been shuffled; with one,
// only the other answers are drawn, and the summary options follow in bank order.
IntList answerOrder(std::span<const std::string_view> fields, int32_t labelCount,
                    RandomSource& random) {
  IntList shuffled, pinned;
  for (int32_t field = 2; field <= labelCount + 1; ++field) {
    listAppend(isSummaryOption(fields[static_cast<size_t>(field - 1)]) ? pinned : shuffled, field);
  }
  IntList order = drawOrder(random, shuffled, true);
  for (int32_t field : pinned.items()) listAppend(order, field);
  return order;
}

}  // namespace

FormattedSheet formatSheet(std::span<const std::string_view> drawnLines, const Settings& settings,
                           RandomSource& random, int32_t firstNumber) {
  const int32_t labelCount = listSize(settings.labels);
  FormattedSheet sheet;
  sheet.text.reserve(estimateSheetSize(drawnLines, settings));

  const int32_t lineCount = static_cast<int32_t>(drawnLines.size());
  for (int32_t i = 1; i <= lineCount; ++i) {
    const std::string_view line = drawnLines[static_cast<size_t>(i - 1)];
    const std::vector<std::string_view> fields = splitTextViews(line, settings.separator);
    if (static_cast<int32_t>(fields.size()) < labelCount + 1) {
      sheet.rejectedLines.push_back(line);
      continue;
    }
    const IntList order = answerOrder(fields, labelCount, random);
    Text& out = sheet.text;
    out.append(intToText(firstNumber + i - 1));
    out.append(":");
    out.append(fields.front());
    out.append(settings.leftWrap);
    out.append(settings.rightWrap);
    out.append(kLineBreak);
    for (int32_t j = 1; j <= listSize(order); ++j) {
      out.append(listItem(settings.labels, j));
      out.append(fields[static_cast<size_t>(listItem(order, j) - 1)]);
      out.append(kTwoBlanks);
    }
    out.append(kLineBreak);
  }
  return sheet;
}

bool hasTooFewAnswers(std::string_view line, const Settings& settings) {
  return static_cast<int32_t>(countTextPieces(line, settings.separator)) <
         listSize(settings.labels) + 1;
}

Text sheetName(int32_t sheetNumber) {
  return concatText(texts::sheetNamePrefix, intToText(sheetNumber), texts::sheetNameSuffix);
}

}  // namespace drill
