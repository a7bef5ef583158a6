// One exercise sheet made from a bank; see make_sheet.h.
#include "generate/make_sheet.h"

#include <algorithm>

#include "core/codepage.h"
#include "core/list.h"
#include "core/memory_hint.h"
#include "core/prefetch.h"
#include "core/side_by_side.h"
#include "generate/sheet_format.h"

namespace drill {
namespace {

// Lines formatted at a time: a part of a few hundred kilobytes.
constexpr size_t kLinesPerPart = 4096;
// How far ahead of a random walk over the bank its memory is asked for.
constexpr size_t kViewsAhead = 16;
constexpr size_t kBytesAhead = 8;
// Sheets of at least this many questions have their lines' answers counted ahead.
constexpr size_t kLinesForCountingAhead = size_t{1} << 16;

// A part's bytes as the sheet holds them: a code-page-936 sheet is its inner form already.
Bytes sheetPart(Text text, Encoding encoding) {
  return encoding == Encoding::Cp936 ? std::move(text) : encodeText(text, encoding);
}

// Hands the sheet's bytes to `sink` part by part; stops when the sink refuses one.
template <typename Sink>
void produceSheet(const SheetPlan& plan, RandomSource& random, Sink&& sink) {
  if (!sink(byteOrderMark(plan.encoding))) return;
  const std::span<const std::string_view> lines = plan.drawnLines;
  const size_t partCount = (lines.size() + kLinesPerPart - 1) / kLinesPerPart;
  auto partLines = [&](size_t part) {
    const size_t start = part * kLinesPerPart;
    return lines.subspan(start, std::min(kLinesPerPart, lines.size() - start));
  };
  auto firstNumber = [](size_t part) { return static_cast<int32_t>(part * kLinesPerPart) + 1; };

  if (plan.answerCounts.empty()) {
    for (size_t part = 0; part < partCount; ++part) {
      FormattedSheet formatted =
          formatSheet(partLines(part), plan.settings, random, firstNumber(part));
      if (!sink(sheetPart(std::move(formatted.text), plan.encoding))) return;
    }
    return;
  }

  // A large sheet: the random draws go part by part on this thread, and the parts' text
  // is written on both, as soon as their draws are made.
  constexpr size_t kPartsAhead = 4;
  struct Slot {
    std::vector<uint8_t> picks;
    Bytes made;
  };
  std::vector<Slot> slots(kPartsAhead);
  auto countsOf = [&](size_t part) {
    return std::span(plan.answerCounts).subspan(part * kLinesPerPart, partLines(part).size());
  };
  runInParts(
      partCount, kPartsAhead,
      [&](size_t part) {
        drawAnswerPicks(countsOf(part), random, slots[part % kPartsAhead].picks);
      },
      [&](size_t part) {
        Slot& slot = slots[part % kPartsAhead];
        slot.made = sheetPart(
            formatDrawnSheet(partLines(part), plan.settings, slot.picks, firstNumber(part)),
            plan.encoding);
      },
      [&](size_t part) { return sink(slots[part % kPartsAhead].made); });
}

}  // namespace

SheetPlan planSheet(const TextFile& bank, const Settings& settings, RandomSource& random) {
  SheetPlan plan;
  plan.encoding = sheetEncodingFor(bank.encoding());
  plan.settings = settings;
  if (plan.encoding == Encoding::Cp936) {
    // A code-page-936 sheet cannot hold what the boxes may hold beyond it (an emoji
    // label); such characters become "?", as they always have.
    for (Text& label : plan.settings.labels.items()) label = innerToCp936(label);
    plan.settings.leftWrap = innerToCp936(plan.settings.leftWrap);
    plan.settings.rightWrap = innerToCp936(plan.settings.rightWrap);
  }

  const std::span<const std::string_view> lines = bank.lines();
  const size_t drawCount = static_cast<size_t>(
      std::clamp(plan.settings.questionsPerSheet, 0, static_cast<int32_t>(lines.size())));

  // A sheet that takes much of a large bank has its answers counted for every line, in
  // bank order on a second thread while the draw runs, and its text written on two
  // threads; a small sheet counts those of its own lines as it takes them.
  std::vector<int32_t> order;
  std::vector<uint8_t> counts;
  if (drawCount >= kLinesForCountingAhead && drawCount >= lines.size() / 4 &&
      listSize(plan.settings.labels) < kLeftOut) {
    counts.resize(lines.size());
    runSideBySide([&] { order = drawPositions(random, lines.size(), false); },
                  [&] { countAnswersToDraw(lines, plan.settings, counts); });
    reserveOnHugePages(plan.answerCounts, drawCount);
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
        prefetchBytes(lines[static_cast<size_t>(order[k + kBytesAhead])].data());
      }
      if (hasTooFewAnswers(line, plan.settings)) plan.rejectedLines.push_back(line);
    } else {
      plan.answerCounts.push_back(counts[position]);
      if (counts[position] == kLeftOut) plan.rejectedLines.push_back(line);
    }
  }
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

}  // namespace drill
