// The code page 936 table from MultiByteToWideChar: the fingerprint core/codepage_test
// pins for the Linux table, so files decode alike wherever the program runs.
#include <gtest/gtest.h>

#include <cstdint>

#include "core/codepage.h"

namespace drill {
namespace {

char16_t pairUnit(const Cp936Table& table, int lead, int trail) {
  return table.pairs[static_cast<size_t>(lead - 0x81) * Cp936Table::kTrailCount + (trail - 0x40)];
}

TEST(Cp936TableTest, SameFingerprintOnEverySystem) {
  const Cp936Table table = loadSystemCp936Table();
  ASSERT_EQ(table.pairs.size(), static_cast<size_t>(0xFE - 0x81 + 1) * Cp936Table::kTrailCount);
  EXPECT_EQ(cp936TableHash(table), 0xc8a0ec26dc7bb935u);
}

// Codes where a wrong table (GB2312, GB18030, a lenient decoder) shows at once, with a
// readable failure where the fingerprint only says "different".
TEST(Cp936TableTest, CodesThatTellTablesApart) {
  const Cp936Table table = loadSystemCp936Table();
  EXPECT_EQ(table.single[0x80 - 0x80], u'\u20ac');  // "€", which GB18030 lacks
  EXPECT_EQ(table.single[0x81 - 0x80], Cp936Table::kUnmapped) << "a lone lead byte";
  struct Case {
    int lead, trail;
    char16_t unit;
  } cases[] = {
      {0xD6, 0xD0, u'\u4e2d'},              // 中
      {0xA3, 0xA1, u'\uff01'},              // ！
      {0x81, 0x40, u'\u4e02'},              // the first GBK extension code
      {0xAA, 0xA1, u'\ue000'},              // the first user-defined code: private use
      {0xFE, 0xFE, u'\ue4c5'},              // the last user-defined code
      {0xAC, 0x72, u'\u7440'},              // 瑀: a trail byte that is the letter "r"
      {0x81, 0x7F, Cp936Table::kUnmapped},  // 0x7F is never a trail byte
      {0xA2, 0xA0, u'\ue585'},              // user-defined inside a GB2312 row
      {0xA1, 0xA1, u'\u3000'},              // ideographic space
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << std::hex << c.lead << " " << c.trail);
    EXPECT_EQ(static_cast<int>(pairUnit(table, c.lead, c.trail)), static_cast<int>(c.unit));
  }
}

}  // namespace
}  // namespace drill
