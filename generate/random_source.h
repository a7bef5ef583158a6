// The program's one random source and the random order built on it.
//
// The generator is reseeded from the clock (through an injected tick function) before
// every pick, so a test that holds the tick still gets exact, repeatable sequences.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <vector>

#include "core/list.h"

namespace drill {

class RandomSource {
 public:
  using Clock = std::function<uint32_t()>;
  explicit RandomSource(Clock clock) : clock_(std::move(clock)) {}

  // Seed = tick + seedCounter; the counter then advances by (seed AND 255) + 100.
  void randomizeSeed();

  // Uniform over [min(lo,hi), max(lo,hi)] with negative bounds counted as 0; equal bounds
  // give the bound without a generator step. Ranges up to 32,768 values use one
  // generator output; wider ranges combine several so that every value can come out.
  int32_t randomInRange(int32_t low, int32_t high);

  // One generator step: state = state * 214013 + 2531011; gives (state >> 16) & 32767.
  int32_t nextOutput();

  uint32_t seedCounter() const { return seedCounter_; }
  uint32_t state() const { return state_; }
  void setState(uint32_t state) { state_ = state; }

 private:
  Clock clock_;
  uint32_t seedCounter_ = 0;
  uint32_t state_ = 0;
};

// One pick from a pool of m (m >= 1), with a reseed first: the position (1-based) of the
// item taken. Single draw: randomInRange(1, m). Repeated draw: k = randomInRange(1, m),
// then k draws, the last of which is the position.
int32_t pickPosition(RandomSource& random, int32_t m, bool repeatedDraw);

// Takes the item at `position` (1-based) of the pool values[drawn ..] and puts it at
// values[drawn], the pool's other items keeping their order: one step of a draw.
inline void takeFromPool(std::span<int32_t> values, size_t drawn, int32_t position) {
  const auto first = values.begin() + static_cast<std::ptrdiff_t>(drawn);
  std::rotate(first, first + (position - 1), first + position);
}

// Every item of `values` once, in random order, by repeated draw and removal: the i-th
// pick (from 0) is pickPosition(random, size - i, repeatedDraw). Gives rule::drawOrder's
// order (sheet_rule.h, removal from a list), fast on a million items.
IntList drawOrder(RandomSource& random, const IntList& values, bool repeatedDraw);

// drawOrder without copies: `values` is put in the drawn order where it stands.
void drawInPlace(RandomSource& random, std::span<int32_t> values, bool repeatedDraw);

// The positions 0 .. n-1 in the order drawOrder would put n values in. A draw of
// tuning().drawPositionsForTwoHalves positions or more is made in two halves at once.
std::vector<int32_t> drawPositions(RandomSource& random, size_t n, bool repeatedDraw);

}  // namespace drill
