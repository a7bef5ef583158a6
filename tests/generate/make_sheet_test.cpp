// planSheet, sheetBytes and writeSheetFile, the engine, held to the rule (sheet_rule.h)
// with the tuning lowered, so that small banks take the two-thread paths; sheetName.
#include "generate/make_sheet.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.h"
#include "core/texts.h"
#include "core/tuning.h"
#include "generate/sheet_rule.h"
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

// Figures low enough that banks of a few hundred lines take every path of the engine:
// the draw in two halves, counting ahead, the text in parts on two threads.
Tuning lowered() {
  Tuning low;
  low.drawPositionsForTwoHalves = 100;
  low.sheetLinesForCountingAhead = 64;
  low.sheetLinesPerPart = 16;
  low.sheetPartsAhead = 2;
  return low;
}

// planSheet draws what rule::planSheet draws: views into the bank itself, the same lines
// left out, the same random steps.
void expectThePlainPlan(const TextFile& bank, const Settings& settings, uint32_t tick) {
  RandomSource random([tick] { return tick; });
  const SheetPlan plan = planSheet(bank, settings, random);
  RandomSource twin([tick] { return tick; });
  const SheetPlan plain = rule::planSheet(bank, settings, twin);

  ASSERT_EQ(plan.drawnLines.size(), plain.drawnLines.size());
  for (size_t k = 0; k < plan.drawnLines.size(); ++k) {
    ASSERT_EQ(plan.drawnLines[k].data(), plain.drawnLines[k].data()) << "draw " << k;
    ASSERT_EQ(plan.drawnLines[k].size(), plain.drawnLines[k].size()) << "draw " << k;
  }
  EXPECT_EQ(plan.rejectedLines, plain.rejectedLines);
  EXPECT_EQ(plan.encoding, plain.encoding);
  EXPECT_EQ(plan.settings.labels, plain.settings.labels);
  EXPECT_EQ(random.state(), twin.state());
  EXPECT_EQ(random.seedCounter(), twin.seedCounter());
}

TEST(PlanSheet, DrawsWhatTheRuleDraws) {
  struct Case {
    int lines;
    int32_t questions;
  };
  // More lines than the bank holds give the whole bank, fewer than one none. With the
  // figures lowered, 300 lines are drawn in two halves, and a sheet of 64 questions or
  // more (and at least a quarter of the bank) counts its answers ahead.
  const Case cases[] = {{7, 7},    {7, 3},         {7, 1},     {7, 0},    {7, -1},
                        {7, 9},    {7, INT32_MAX}, {300, 300}, {300, 64}, {300, 63},
                        {300, 30}, {400, 99},      {99, 99},   {100, 100}};
  const ScopedTuning low(lowered());
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.lines << " lines, " << c.questions << " questions");
    const TextFile bank = TextFile::fromText(bankText(c.lines, 7));
    expectThePlainPlan(bank, drawing(c.questions), 1000);
  }
}

// A code-page-936 sheet cannot hold an emoji label: it becomes "?" in the plan, as the
// rule says; a UTF-8 bank's sheet keeps it.
TEST(PlanSheet, FollowsTheRuleForLabelsTheSheetCannotHold) {
  Settings settings = drawing(3);
  settings.labels = TextList({"A:", utf8ToInner("\xf0\x9f\x98\x80:"), "C:", "D:"});
  const TextFile gbkBank = TextFile::fromText(bankText(3));
  const TextFile utf8Bank = TextFile::fromBytes(concatText("\xef\xbb\xbf", bankText(3)));
  for (const TextFile* bank : {&gbkBank, &utf8Bank}) {
    SCOPED_TRACE(static_cast<int>(bank->encoding()));
    expectThePlainPlan(*bank, settings, 5);
  }
}

// sheetBytes(plan, random) is rule::sheetBytes, and takes the same random steps; the
// clock must be held, so that a copy draws what `random` draws.
void expectTheRuleSheet(const SheetPlan& plan, RandomSource& random) {
  RandomSource twin = random;
  const Bytes plain = rule::sheetBytes(plan, twin);
  const Bytes parts = sheetBytes(plan, random);

  EXPECT_TRUE(parts == plain) << "sizes " << parts.size() << " and " << plain.size();
  EXPECT_EQ(random.state(), twin.state());
  EXPECT_EQ(random.seedCounter(), twin.seedCounter());
}

// A sheet is formatted part by part; numbering, the random steps and the lines left out
// run on across the parts as if it were formatted whole. A UTF-8 bank's sheet is encoded
// part by part after its byte-order mark.
TEST(SheetBytes, InPartsIsTheRuleSheet) {
  const ScopedTuning low(lowered());
  for (const bool utf8 : {false, true}) {
    for (int lines : {0, 1, 15, 16, 17, 63, 100}) {
      SCOPED_TRACE(::testing::Message() << lines << (utf8 ? " UTF-8" : " GBK"));
      const Text text = bankText(lines, 13);
      const TextFile bank =
          utf8 ? TextFile::fromBytes(concatText("\xef\xbb\xbf", text)) : TextFile::fromText(text);
      RandomSource random([] { return 77u; });
      const SheetPlan plan = planSheet(bank, drawing(lines), random);
      expectTheRuleSheet(plan, random);
    }
  }
}

// A sheet that takes much of a large bank has its random draws made on this thread and
// its text written on two; the bytes and the random steps are the rule's. Summary
// options, which are not drawn, change how many draws a line takes.
TEST(SheetBytes, ALargeSheetWrittenOnTwoThreadsIsTheRuleSheet) {
  const Text summary = concatText(texts::summaryPrefixAbove, "x");
  Text text;
  for (int k = 1; k <= 300; ++k) {
    const std::string n = std::to_string(k);
    text += "q" + n + "//" + (k % 11 == 0 ? summary : "a" + n) + "//b" + n;
    if (k % 37 != 0) text += "//" + (k % 5 == 0 ? summary : "c" + n) + "//d" + n;
    text += "\r\n";
  }
  const TextFile bank = TextFile::fromText(text);
  const ScopedTuning low(lowered());
  for (const int32_t questions : {300, 200, 75}) {
    SCOPED_TRACE(questions);
    RandomSource random([] { return 31u; });
    const SheetPlan plan = planSheet(bank, drawing(questions), random);
    ASSERT_NE(plan.answerCounts, nullptr) << "the two-thread path was not taken";
    expectTheRuleSheet(plan, random);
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

TEST(SheetName, CarriesTheSheetNumber) {
  EXPECT_EQ(sheetName(1), utf8ToCp936("打乱的习题[1].txt"));
  EXPECT_EQ(sheetName(12), utf8ToCp936("打乱的习题[12].txt"));
}

}  // namespace
}  // namespace drill
