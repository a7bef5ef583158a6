// The random source and drawOrder: the exact sequences with a held clock, the wide-range
// draw, and the fast removal held to the rule's removal from a list (rule::drawOrder).
#include "generate/random_source.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

#include "core/tuning.h"
#include "generate/sheet_rule.h"

namespace drill {
namespace {

struct HeldClock {
  uint32_t tick = 1000;
  RandomSource source() {
    return RandomSource([this] { return tick; });
  }
};

IntList iota(int32_t from, int32_t to) {
  IntList list;
  for (int32_t v = from; v <= to; ++v) listAppend(list, v);
  return list;
}

TEST(RandomizeSeed, SeedsFollowTheTickAndTheCounter) {
  HeldClock clock;
  RandomSource random = clock.source();
  struct Step {
    uint32_t tick;
    uint32_t seed;
    uint32_t counterAfter;
  };
  const Step steps[] = {{1000, 1000, 332}, {1000, 1332, 484}, {1000, 1484, 788}, {1016, 1804, 900}};
  for (const Step& step : steps) {
    SCOPED_TRACE(step.seed);
    clock.tick = step.tick;
    random.randomizeSeed();
    EXPECT_EQ(random.state(), step.seed);
    EXPECT_EQ(random.seedCounter(), step.counterAfter);
  }
}

TEST(RandomizeSeed, WrapsModulo2To32) {
  HeldClock clock{0xFFFFFFF0u};
  RandomSource random = clock.source();
  random.randomizeSeed();  // counter 0 -> 0xF0 + 100
  random.randomizeSeed();  // seed 0xFFFFFFF0 + 340 wraps to 324
  EXPECT_EQ(random.state(), 324u);
  EXPECT_EQ(random.seedCounter(), 340u + (324u & 255u) + 100u);
}

TEST(NextOutput, GivesTheKnownSequenceFromStateOne) {
  HeldClock clock;
  RandomSource random = clock.source();
  random.setState(1);
  EXPECT_EQ(random.nextOutput(), 41);
  EXPECT_EQ(random.nextOutput(), 18467);
  EXPECT_EQ(random.nextOutput(), 6334);
}

TEST(RandomInRange, NarrowRanges) {
  struct Case {
    int32_t low, high;
    int32_t min, max;
    bool steps;  // whether the generator advances
  };
  const Case cases[] = {
      {5, 5, 5, 5, false},    {1, 1, 1, 1, false},   {4, 1, 1, 4, true},
      {-3, 2, 0, 2, true},    {-3, -7, 0, 0, false}, {0, 32767, 0, 32767, true},
      {10, 20, 10, 20, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.low << ".." << c.high);
    HeldClock clock;
    RandomSource random = clock.source();
    for (uint32_t s = 0; s < 200; ++s) {
      random.setState(s * 7919u);
      const int32_t v = random.randomInRange(c.low, c.high);
      EXPECT_GE(v, c.min);
      EXPECT_LE(v, c.max);
      EXPECT_EQ(random.state() != s * 7919u, c.steps);
    }
  }
}

TEST(RandomInRange, RightAfterSeeding1000OneToFourGivesOne) {
  HeldClock clock;
  RandomSource random = clock.source();
  random.randomizeSeed();
  EXPECT_EQ(random.randomInRange(1, 4), 1);
}

TEST(RandomInRange, ReversedBoundsDrawLikeOrderedOnes) {
  HeldClock clock;
  RandomSource a = clock.source();
  RandomSource b = clock.source();
  for (uint32_t s = 0; s < 100; ++s) {
    a.setState(s);
    b.setState(s);
    EXPECT_EQ(a.randomInRange(4, 1), b.randomInRange(1, 4));
  }
}

// One output gives 15 bits, so a range of more than 32,768 values takes two outputs
// (three beyond 2^30), high bits first.
TEST(RandomInRange, WideRangesCombineOutputs) {
  struct Case {
    int32_t high;
    int outputs;
  };
  const Case cases[] = {{32768, 1}, {32769, 2}, {1 << 30, 2}, {(1 << 30) + 1, 3}, {INT32_MAX, 3}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.high);
    HeldClock clock;
    RandomSource random = clock.source();
    RandomSource reference = clock.source();
    for (uint32_t s = 1; s < 50; ++s) {
      random.setState(s * 2654435761u);
      reference.setState(s * 2654435761u);
      uint64_t r = 0;
      for (int i = 0; i < c.outputs; ++i) r = (r << 15) | uint64_t(reference.nextOutput());
      const int64_t count = std::min<int64_t>(int64_t{c.high} - 1, 2147483646) + 1;
      EXPECT_EQ(random.randomInRange(1, c.high), 1 + int64_t(r % uint64_t(count)));
      EXPECT_EQ(random.state(), reference.state());
    }
  }
}

TEST(RandomInRange, EveryPositionOfAWideRangeCanComeOut) {
  HeldClock clock;
  RandomSource random = clock.source();
  const int32_t m = 100000;
  int32_t highest = 0;
  std::set<int32_t> seen;
  for (int i = 0; i < 200000; ++i) {
    const int32_t v = random.randomInRange(1, m);
    ASSERT_GE(v, 1);
    ASSERT_LE(v, m);
    highest = std::max(highest, v);
    seen.insert(v);
  }
  EXPECT_GT(highest, 99000);
  EXPECT_GT(seen.size(), 80000u);  // a single output could reach only 32,768 of them
}

TEST(DrawOrder, WorkedExamplesWithTheTickHeldAt1000) {
  struct Case {
    bool repeated;
    IntList values;
    IntList expected;
  };
  const Case cases[] = {
      {false, iota(1, 4), IntList({1, 4, 2, 3})},
      {true, iota(2, 5), IntList({3, 5, 2, 4})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.repeated ? "repeated draw" : "single draw");
    HeldClock clock;
    RandomSource random = clock.source();
    const IntList input = c.values;
    EXPECT_EQ(drawOrder(random, input, c.repeated), c.expected);
    EXPECT_EQ(random.seedCounter(), 1140u);
    EXPECT_EQ(input, c.values);
    // The rule, removal from a list, says the same.
    RandomSource plain = clock.source();
    EXPECT_EQ(rule::drawOrder(plain, input, c.repeated), c.expected);
  }
}

TEST(DrawOrder, APoolOfOneNeedsNoGeneratorStep) {
  for (bool repeated : {false, true}) {
    SCOPED_TRACE(repeated);
    HeldClock clock;
    RandomSource random = clock.source();
    EXPECT_EQ(drawOrder(random, IntList({7}), repeated), IntList({7}));
    EXPECT_EQ(random.state(), 1000u);  // the reseed only
    EXPECT_EQ(drawOrder(random, IntList(), repeated), IntList());
  }
}

TEST(DrawOrder, PicksTheSameItemsAsRemovalFromAList) {
  struct Case {
    int32_t size;
    bool repeated;
  };
  // Around the sizes where the pool's structure changes: moves within the pool up to
  // 64 items, then one bitmap word, one block of 512 and more blocks.
  const Case cases[] = {{2, true},     {3, false},    {5, true},     {17, false},  {64, true},
                        {65, false},   {100, false},  {257, true},   {512, false}, {513, true},
                        {1000, false}, {4097, false}, {33000, false}};
  for (const Case& c : cases) {
    for (uint32_t tick : {0u, 1000u, 0xFFFFFF00u}) {
      SCOPED_TRACE(::testing::Message()
                   << c.size << (c.repeated ? " repeated" : " single") << " tick " << tick);
      // Values that are not their positions, so a wrong index shows.
      IntList values;
      for (int32_t i = 0; i < c.size; ++i) listAppend(values, 1000 - 3 * i);
      uint32_t fast = tick, plain = tick;
      RandomSource a([&] { return fast++; });
      RandomSource b([&] { return plain++; });
      const IntList got = drawOrder(a, values, c.repeated);
      ASSERT_EQ(got, rule::drawOrder(b, values, c.repeated));
      EXPECT_EQ(a.seedCounter(), b.seedCounter());
      std::multiset<int32_t> sorted(got.items().begin(), got.items().end());
      EXPECT_EQ(sorted, std::multiset<int32_t>(values.items().begin(), values.items().end()));
    }
  }
}

// A draw over a large pool is made in two halves at once; it must take what the rule's
// removal from a list takes, and leave the random source where the rule leaves it. The
// figure is lowered so that pools of a few thousand are large.
TEST(DrawPositions, ALargeDrawInTwoHalvesTakesWhatTheRuleTakes) {
  Tuning low;
  low.drawPositionsForTwoHalves = 1000;
  const ScopedTuning lowered(low);
  for (const size_t n : {size_t{999}, size_t{1000}, size_t{1001}, size_t{5001}}) {
    SCOPED_TRACE(n);
    uint32_t fast = 77, plain = 77;
    RandomSource a([&] { return fast++; });
    RandomSource b([&] { return plain++; });
    const std::vector<int32_t> positions = drawPositions(a, n, false);
    const IntList expected = rule::drawOrder(b, iota(0, static_cast<int32_t>(n) - 1), false);
    ASSERT_EQ(positions, expected.items());
    EXPECT_EQ(a.seedCounter(), b.seedCounter());
    EXPECT_EQ(a.state(), b.state());
  }
}

}  // namespace
}  // namespace drill
