// planSheet, sheetBytes and writeSheetFile: the lines a sheet draws, and a sheet written in
// parts that is the very sheet formatSheet makes in one go.
#include "generate/make_sheet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/texts.h"
#include "generate/sheet_format.h"
#include "support/fake_platform.h"
#include "support/temp_files.h"
#include "support/text_lines.h"

namespace drill {
namespace {

using ::drill::testing::bankText;
using ::drill::testing::readBytes;
using ::drill::testing::TempFolder;
using ::drill::testing::writeBytes;

Settings drawing(int32_t questions) {
  Settings settings;
  settings.questionsPerSheet = questions;
  return settings;
}

TEST(PlanSheet, DrawsTheFirstLinesOfARandomOrder) {
  struct Case {
    int32_t questions;
    size_t drawn;
  };
  // More lines than the bank holds give the whole bank, fewer than one none.
  const Case cases[] = {{7, 7}, {3, 3}, {1, 1}, {0, 0}, {-1, 0}, {9, 7}, {INT32_MAX, 7}};
  const TextFile bank = TextFile::fromText(bankText(7, 3));
  for (const Case& c : cases) {
    SCOPED_TRACE(c.questions);
    uint32_t tick = 1000;
    RandomSource random([&tick] { return tick; });
    const SheetPlan plan = planSheet(bank, drawing(c.questions), random);

    // The order is one single-draw order over the whole bank, whatever is taken of it.
    RandomSource twin([&tick] { return tick; });
    IntList positions;
    for (int32_t p = 1; p <= 7; ++p) listAppend(positions, p);
    const IntList order = drawOrder(twin, positions, false);
    EXPECT_EQ(random.seedCounter(), twin.seedCounter());

    ASSERT_EQ(plan.drawnLines.size(), c.drawn);
    std::vector<std::string_view> rejected;
    for (size_t k = 0; k < c.drawn; ++k) {
      const std::string_view expected =
          bank.lines()[static_cast<size_t>(listItem(order, static_cast<int32_t>(k + 1)) - 1)];
      // A view into the bank itself, not a copy.
      EXPECT_EQ(plan.drawnLines[k].data(), expected.data());
      EXPECT_EQ(plan.drawnLines[k], expected);
      if (hasTooFewAnswers(expected, plan.settings)) rejected.push_back(expected);
    }
    EXPECT_EQ(plan.rejectedLines, rejected);
    EXPECT_EQ(plan.encoding, Encoding::Cp936);
  }
}

// A sheet that takes much of a large bank has every line's answers counted on a second
// thread during the draw: the lines drawn and those left out are the same as when each
// drawn line is counted in turn.
TEST(PlanSheet, CountingAheadLeavesOutTheSameLines) {
  const TextFile bank = TextFile::fromText(bankText(70000, 997));
  for (const int32_t questions : {70000, 65536, 65535, 30}) {
    SCOPED_TRACE(questions);
    RandomSource random([] { return 4242u; });
    const SheetPlan plan = planSheet(bank, drawing(questions), random);
    RandomSource twin([] { return 4242u; });
    const std::vector<int32_t> order = drawPositions(twin, bank.lines().size(), false);

    ASSERT_EQ(plan.drawnLines.size(), static_cast<size_t>(questions));
    std::vector<std::string_view> rejected;
    for (size_t k = 0; k < plan.drawnLines.size(); ++k) {
      const std::string_view expected = bank.lines()[static_cast<size_t>(order[k])];
      ASSERT_EQ(plan.drawnLines[k].data(), expected.data()) << "draw " << k;
      if (hasTooFewAnswers(expected, plan.settings)) rejected.push_back(expected);
    }
    EXPECT_EQ(plan.rejectedLines, rejected);
    if (questions == 70000) {
      EXPECT_EQ(rejected.size(), 70000u / 997);
    }
  }
}

// sheetBytes(plan, random) is formatSheet over all the drawn lines, and takes the same
// random steps; `random`'s clock must be held, so that a copy draws what it draws.
void expectTheSheetFormattedWhole(const SheetPlan& plan, RandomSource& random) {
  RandomSource twin = random;
  const FormattedSheet whole = formatSheet(plan.drawnLines, plan.settings, twin);
  const Bytes parts = sheetBytes(plan, random);

  EXPECT_TRUE(parts == whole.text) << "sizes " << parts.size() << " and " << whole.text.size();
  EXPECT_EQ(random.state(), twin.state());
  EXPECT_EQ(random.seedCounter(), twin.seedCounter());
  EXPECT_EQ(plan.rejectedLines, whole.rejectedLines);
}

// A sheet of a big bank is formatted part by part; numbering, the random steps and the
// lines left out must run on across the parts as if it were formatted whole.
TEST(SheetBytes, InPartsIsTheSheetFormattedWhole) {
  for (int lines : {0, 1, 4095, 4096, 4097, 10000}) {
    SCOPED_TRACE(lines);
    const TextFile bank = TextFile::fromText(bankText(lines, 997));
    RandomSource random([] { return 77u; });
    const SheetPlan plan = planSheet(bank, drawing(lines), random);
    expectTheSheetFormattedWhole(plan, random);
  }
}

// A sheet that takes much of a large bank has its random draws made on this thread and
// its text written on two; the bytes, the random steps and the lines left out must be
// those of the sheet formatted whole. Summary options, which are not drawn, change how
// many draws a line takes.
TEST(SheetBytes, ALargeSheetWrittenOnTwoThreadsIsTheSheetFormattedWhole) {
  const Text summary = concatText(texts::summaryPrefixAbove, "x");
  Text text;
  for (int k = 1; k <= 70000; ++k) {
    const std::string n = std::to_string(k);
    text += "q" + n + "//" + (k % 11 == 0 ? summary : "a" + n) + "//b" + n;
    if (k % 997 != 0) text += "//" + (k % 5 == 0 ? summary : "c" + n) + "//d" + n;
    text += "\r\n";
  }
  const TextFile bank = TextFile::fromText(text);
  for (const int32_t questions : {70000, 65536}) {
    SCOPED_TRACE(questions);
    RandomSource random([] { return 31u; });
    const SheetPlan plan = planSheet(bank, drawing(questions), random);
    ASSERT_EQ(plan.answerCounts.size(), plan.drawnLines.size());
    expectTheSheetFormattedWhole(plan, random);
  }
}

TEST(WriteSheetFile, WritesTheSheetBytesOverTheOldSheet) {
  TempFolder folder;
  const FileName path = FileName::fromNative(folder.file("sheet.txt"));
  writeBytes(folder.path() / "sheet.txt", std::string(100000, 'x'));
  const TextFile bank = TextFile::fromText(bankText(5000, 7));
  uint32_t tick = 5;
  RandomSource random([&tick] { return tick; });
  const SheetPlan plan = planSheet(bank, drawing(5000), random);
  RandomSource twin = random;

  ASSERT_TRUE(writeSheetFile(plan, random, path));

  EXPECT_TRUE(readBytes(folder.path() / "sheet.txt") == sheetBytes(plan, twin));
  EXPECT_EQ(random.seedCounter(), twin.seedCounter());
}

TEST(WriteSheetFile, AFailedWriteLeavesNothingBehind) {
  TempFolder folder;
  std::filesystem::create_directory(folder.path() / "sheet.txt");
  const TextFile bank = TextFile::fromText(bankText(3));
  uint32_t tick = 5;
  RandomSource random([&tick] { return tick; });
  const SheetPlan plan = planSheet(bank, drawing(3), random);

  const WriteResult inFolder =
      writeSheetFile(plan, random, FileName::fromNative(folder.file("sheet.txt")));
  EXPECT_EQ(inFolder.error(), std::errc::is_a_directory);
  const WriteResult missing =
      writeSheetFile(plan, random, FileName::fromNative(folder.file("missing/sheet.txt")));
  EXPECT_EQ(missing.error(), std::errc::no_such_file_or_directory);

  EXPECT_TRUE(std::filesystem::is_empty(folder.path() / "sheet.txt"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.path()),
                          std::filesystem::directory_iterator()),
            1);
}

}  // namespace
}  // namespace drill
