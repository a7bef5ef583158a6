// How a sheet is drawn and formatted; see sheet_rule.h. Read top to bottom: the random
// order, the lines a sheet draws, the text each drawn line becomes, the file's bytes.
#include "generate/sheet_rule.h"

#include <algorithm>

#include "core/codepage.h"
#include "core/number.h"
#include "generate/summary_option.h"

namespace drill::rule {

IntList drawOrder(RandomSource& random, const IntList& values, bool repeatedDraw) {
  IntList left = values;
  IntList order;
  while (listSize(left) > 0) {
    const int32_t position = pickPosition(random, listSize(left), repeatedDraw);
    listAppend(order, listItem(left, position));
    listRemoveAt(left, position);
  }
  return order;
}

Settings sheetSettings(const Settings& settings, Encoding encoding) {
  Settings used = settings;
  if (encoding == Encoding::Cp936) {
    for (Text& label : used.labels.items()) label = innerToCp936(label);
    used.leftWrap = innerToCp936(used.leftWrap);
    used.rightWrap = innerToCp936(used.rightWrap);
  }
  return used;
}

namespace {

// A line a sheet can use has a question and at least as many answers as there are labels.
bool hasEnoughAnswers(const TextList& fields, const Settings& settings) {
  return listSize(fields) >= listSize(settings.labels) + 1;
}

}  // namespace

SheetPlan planSheet(const TextFile& bank, const Settings& settings, RandomSource& random) {
  SheetPlan plan;
  plan.encoding = sheetEncodingFor(bank.encoding());
  plan.settings = sheetSettings(settings, plan.encoding);

  // The whole bank is put in a new order for every sheet, however few lines it takes.
  const std::span<const std::string_view> lines = bank.lines();
  IntList positions;
  for (int32_t p = 1; p <= static_cast<int32_t>(lines.size()); ++p) listAppend(positions, p);
  const IntList order = rule::drawOrder(random, positions, false);

  const int32_t drawCount = std::clamp(settings.questionsPerSheet, 0, listSize(order));
  for (int32_t k = 1; k <= drawCount; ++k) {
    const std::string_view line = lines[static_cast<size_t>(listItem(order, k) - 1)];
    plan.drawnLines.push_back(line);
    if (!hasEnoughAnswers(splitText(line, plan.settings.separator), plan.settings)) {
      plan.rejectedLines.push_back(line);
    }
  }
  return plan;
}

FormattedSheet formatSheet(std::span<const std::string_view> drawnLines, const Settings& settings,
                           RandomSource& random, int32_t firstNumber) {
  const int32_t labelCount = listSize(settings.labels);
  FormattedSheet sheet;
  for (size_t i = 0; i < drawnLines.size(); ++i) {
    const std::string_view line = drawnLines[i];
    // Field 1 is the question, fields 2 .. L + 1 the answers shown; the rest is not used.
    const TextList fields = splitText(line, settings.separator);
    if (!hasEnoughAnswers(fields, settings)) {
      // Left out; its number stays unused.
      sheet.rejectedLines.push_back(line);
      continue;
    }

    // Summary options ("以上都对") refer to the answers above them and stay last.
    IntList shuffled, kept;
    for (int32_t field = 2; field <= labelCount + 1; ++field) {
      listAppend(isSummaryOption(listItem(fields, field)) ? kept : shuffled, field);
    }
    IntList order = rule::drawOrder(random, shuffled, true);
    for (const int32_t field : kept.items()) listAppend(order, field);

    const int32_t number = firstNumber + static_cast<int32_t>(i);
    sheet.text += concatText(intToText(number), ":", listItem(fields, 1), settings.leftWrap,
                             settings.rightWrap, "\r\n");
    for (int32_t j = 1; j <= labelCount; ++j) {
      sheet.text += concatText(listItem(settings.labels, j), listItem(fields, listItem(order, j)),
                               blankText(2));
    }
    sheet.text += "\r\n";
  }
  return sheet;
}

Bytes sheetBytes(const SheetPlan& plan, RandomSource& random) {
  const Text text = rule::formatSheet(plan.drawnLines, plan.settings, random).text;
  const Bytes body =
      plan.encoding == Encoding::Cp936 ? Bytes(text) : encodeText(text, plan.encoding);
  return concatText(byteOrderMark(plan.encoding), body);
}

}  // namespace drill::rule
