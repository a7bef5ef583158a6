// One exercise sheet made from a bank, the engine: rule::planSheet and rule::sheetBytes
// (sheet_rule.cpp) written for speed. The bank's order is drawn with drawPositions; a
// sheet that takes much of a large bank has its lines' answers counted on a second thread
// during that draw, and its text written part by part on two threads (runInParts) while
// the random draws stay on this one, in the one order the rule makes them.
#include "generate/make_sheet.h"

#include <algorithm>

#include "core/list.h"
#include "core/memory_hint.h"
#include "core/number.h"
#include "core/prefetch.h"
#include "core/side_by_side.h"
#include "core/texts.h"
#include "core/tuning.h"
#include "generate/internal/sheet_engine.h"
#include "generate/sheet_format.h"
#include "generate/sheet_rule.h"

namespace drill {
namespace {

// A part's bytes as the sheet holds them: a code-page-936 sheet is its inner form already.
Bytes sheetPart(Text text, Encoding encoding) {
  return encoding == Encoding::Cp936 ? std::move(text) : encodeText(text, encoding);
}

// Hands the sheet's bytes to `sink` part by part; stops when the sink refuses one.
template <typename Sink>
void produceSheet(const SheetPlan& plan, RandomSource& random, Sink&& sink) {
  if (!sink(byteOrderMark(plan.encoding))) return;
  const std::span<const std::string_view> lines = plan.drawnLines;
  const size_t linesPerPart = std::max<size_t>(tuning().sheetLinesPerPart, 1);
  const size_t partCount = (lines.size() + linesPerPart - 1) / linesPerPart;
  auto partLines = [&](size_t part) {
    const size_t start = part * linesPerPart;
    return lines.subspan(start, std::min(linesPerPart, lines.size() - start));
  };
  auto firstNumber = [&](size_t part) { return static_cast<int32_t>(part * linesPerPart) + 1; };

  if (!plan.answerCounts) {
    for (size_t part = 0; part < partCount; ++part) {
      FormattedSheet formatted =
          formatSheet(partLines(part), plan.settings, random, firstNumber(part));
      if (!sink(sheetPart(std::move(formatted.text), plan.encoding))) return;
    }
    return;
  }

  // A large sheet: the random draws go part by part on this thread, and the parts' text
  // is written on both, as soon as their draws are made.
  const size_t partsAhead = std::max<size_t>(tuning().sheetPartsAhead, 1);
  struct Slot {
    std::vector<uint8_t> picks;
    Bytes made;
  };
  std::vector<Slot> slots(partsAhead);
  auto countsOf = [&](size_t part) {
    return std::span(plan.answerCounts->counts)
        .subspan(part * linesPerPart, partLines(part).size());
  };
  runInParts(
      partCount, partsAhead,
      [&](size_t part) { drawAnswerPicks(countsOf(part), random, slots[part % partsAhead].picks); },
      [&](size_t part) {
        Slot& slot = slots[part % partsAhead];
        slot.made = sheetPart(
            formatDrawnSheet(partLines(part), plan.settings, slot.picks, firstNumber(part)),
            plan.encoding);
      },
      [&](size_t part) { return sink(slots[part % partsAhead].made); });
}

}  // namespace

SheetPlan planSheet(const TextFile& bank, const Settings& settings, RandomSource& random) {
  SheetPlan plan;
  plan.encoding = sheetEncodingFor(bank.encoding());
  plan.settings = rule::sheetSettings(settings, plan.encoding);

  const std::span<const std::string_view> lines = bank.lines();
  const size_t drawCount = static_cast<size_t>(
      std::clamp(plan.settings.questionsPerSheet, 0, static_cast<int32_t>(lines.size())));

  // A sheet that takes much of a large bank has its answers counted for every line, in
  // bank order on a second thread while the draw runs, and its text written on two
  // threads; a small sheet counts those of its own lines as it takes them.
  std::vector<int32_t> order;
  std::vector<uint8_t> counts;
  std::shared_ptr<AnswerCounts> drawnCounts;
  if (drawCount >= tuning().sheetLinesForCountingAhead && drawCount >= lines.size() / 4 &&
      listSize(plan.settings.labels) < kLeftOut) {
    counts.resize(lines.size());
    runSideBySide([&] { order = drawPositions(random, lines.size(), false); },
                  [&] { countAnswersToDraw(lines, plan.settings, counts); });
    drawnCounts = std::make_shared<AnswerCounts>();
    reserveOnHugePages(drawnCounts->counts, drawCount);
  } else {
    order = drawPositions(random, lines.size(), false);
  }

  reserveOnHugePages(plan.drawnLines, drawCount);
  for (size_t k = 0; k < drawCount; ++k) {
    // The lines are visited in random order: their views, and their bytes when they
    // are still to be counted, are fetched a few lines ahead, so that the walk does not
    // wait for each.
    if (k + kViewsAhead < drawCount)
      prefetchBytes(&lines[static_cast<size_t>(order[k + kViewsAhead])]);
    const auto position = static_cast<size_t>(order[k]);
    const std::string_view line = lines[position];
    plan.drawnLines.push_back(line);
    if (counts.empty()) {
      if (k + kBytesAhead < drawCount) {
        prefetchText(lines[static_cast<size_t>(order[k + kBytesAhead])]);
      }
      if (hasTooFewAnswers(line, plan.settings)) plan.rejectedLines.push_back(line);
    } else {
      drawnCounts->counts.push_back(counts[position]);
      if (counts[position] == kLeftOut) plan.rejectedLines.push_back(line);
    }
  }
  plan.answerCounts = std::move(drawnCounts);
  return plan;
}

WriteResult writeSheetFile(const SheetPlan& plan, RandomSource& random, const FileName& path) {
  return writeFilePieces(path, [&](const PieceSink& sink) { produceSheet(plan, random, sink); });
}

Bytes sheetBytes(const SheetPlan& plan, RandomSource& random) {
  Bytes bytes;
  produceSheet(plan, random, [&](std::string_view part) {
    bytes += part;
    return true;
  });
  return bytes;
}

Text sheetName(int32_t sheetNumber) { return pupilSheetName(intToText(sheetNumber)); }

Text pupilSheetName(std::string_view pupilPiece) {
  return concatText(texts::sheetNamePrefix, pupilPiece, texts::sheetNameSuffix);
}

}  // namespace drill
