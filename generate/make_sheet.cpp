// One exercise sheet made from a bank; see make_sheet.h.
#include "generate/make_sheet.h"

#include <algorithm>

#include "core/codepage.h"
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

// Hands the sheet's bytes to `sink` part by part; stops when the sink refuses one.
template <typename Sink>
void produceSheet(const SheetPlan& plan, RandomSource& random, Sink&& sink) {
  if (!sink(byteOrderMark(plan.encoding))) return;
  const std::span<const std::string_view> lines = plan.drawnLines;
  for (size_t start = 0; start < lines.size(); start += kLinesPerPart) {
    const size_t count = std::min(kLinesPerPart, lines.size() - start);
    const FormattedSheet part = formatSheet(lines.subspan(start, count), plan.settings, random,
                                            static_cast<int32_t>(start) + 1);
    // A code-page-936 sheet is its inner form already.
    const bool written = plan.encoding == Encoding::Cp936
                             ? sink(part.text)
                             : sink(encodeText(part.text, plan.encoding));
    if (!written) return;
  }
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

  // A sheet that takes much of a large bank has the answers of every line counted in
  // bank order on a second thread while the draw runs; a small sheet counts those of
  // its own lines as it takes them.
  std::vector<int32_t> order;
  std::vector<uint8_t> tooFew;
  if (drawCount >= kLinesForCountingAhead && drawCount >= lines.size() / 4) {
    tooFew.resize(lines.size());
    runSideBySide([&] { order = drawPositions(random, lines.size(), false); },
                  [&] {
                    for (size_t i = 0; i < lines.size(); ++i) {
                      tooFew[i] = hasTooFewAnswers(lines[i], plan.settings) ? 1 : 0;
                    }
                  });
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
    if (tooFew.empty()) {
      if (k + kBytesAhead < drawCount) {
        prefetchBytes(lines[static_cast<size_t>(order[k + kBytesAhead])].data());
      }
      if (hasTooFewAnswers(line, plan.settings)) plan.rejectedLines.push_back(line);
    } else if (tooFew[position] != 0) {
      plan.rejectedLines.push_back(line);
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
