// The random source and the random order by repeated draw and removal, the engine: the
// plain removal from a list is rule::drawOrder (sheet_rule.cpp).
#include "generate/random_source.h"

#include <algorithm>
#include <array>
#include <bit>
#include <limits>
#include <vector>

#include "core/side_by_side.h"
#include "core/tuning.h"

namespace drill {

namespace {

constexpr int64_t kOneOutput = 32768;              // values one generator output can give
constexpr int64_t kTwoOutputs = int64_t{1} << 30;  // values two combined outputs can give
constexpr int64_t kLargestSpan = 2147483646;

// Pools up to this size are drawn by moving items within the pool: a few shifts are
// cheaper than any structure, and a sheet's answers never need more.
constexpr size_t kSmallPool = 64;

// Set bits per byte value: the pool counts bits with this table rather than a popcount
// call, which without a CPU-specific build is a library call per word.
constexpr auto kBitsInByte = [] {
  std::array<uint8_t, 256> bits{};
  for (size_t b = 1; b < bits.size(); ++b) bits[b] = static_cast<uint8_t>(bits[b / 2] + (b & 1));
  return bits;
}();

// The position of the k-th set bit (1-based, k <= set bits) of `word`.
unsigned selectBit(uint64_t word, int32_t k) {
  unsigned offset = 0;
  for (int32_t inByte = kBitsInByte[word & 0xFFu]; k > inByte; inByte = kBitsInByte[word & 0xFFu]) {
    k -= inByte;
    word >>= 8;
    offset += 8;
  }
  for (; k > 1; --k) word &= word - 1;
  return offset + static_cast<unsigned>(std::countr_zero(word));
}

// The positions still in the pool: one bit each, a count per 64-bit word, and a Fenwick
// tree over the counts of blocks of 512 bits. Taking the p-th remaining position walks
// the small tree (a few kilobytes even for a million positions, so it stays in the
// cache), then at most eight word counts of the block. It picks exactly the item a list
// removal would.
class RemainingPositions {
 public:
  explicit RemainingPositions(size_t n)
      : words_((n + 63) / 64, ~uint64_t{0}), wordCounts_(words_.size(), 64) {
    if (n % 64 != 0) {
      words_.back() = (uint64_t{1} << (n % 64)) - 1;
      wordCounts_.back() = static_cast<uint8_t>(n % 64);
    }
    const size_t blocks = (words_.size() + kWordsPerBlock - 1) / kWordsPerBlock;
    blocks_ = blocks;
    tree_.assign(blocks + 1, 0);
    for (size_t w = 0; w < words_.size(); ++w) tree_[w / kWordsPerBlock + 1] += wordCounts_[w];
    // Each node passes its sum up to its parent: the tree in linear time.
    for (size_t i = 1; i <= blocks; ++i) {
      const size_t parent = i + (i & (~i + 1));
      if (parent <= blocks) tree_[parent] += tree_[i];
    }
    top_ = blocks == 0 ? 0 : std::bit_floor(blocks);
    // Nodes past the last block never hold the p-th position: with them at the
    // largest count the descent needs no bounds test, and compiles without branches.
    tree_.resize(std::max(tree_.size(), 2 * top_), std::numeric_limits<int32_t>::max());
  }

  // Removes the p-th remaining position (1-based, 1 <= p <= remaining) and gives it
  // (0-based).
  size_t take(int32_t p) {
    size_t block = 0;  // blocks before the one that holds the p-th position
    for (size_t step = top_; step != 0; step /= 2) {
      const int32_t count = tree_[block + step];
      const bool before = count < p;
      block += before ? step : 0;
      p -= before ? count : 0;
    }
    for (size_t i = block + 1; i <= blocks_; i += i & (~i + 1)) --tree_[i];
    size_t w = block * kWordsPerBlock;
    for (; p > wordCounts_[w]; ++w) p -= wordCounts_[w];
    const unsigned bit = selectBit(words_[w], p);
    words_[w] &= ~(uint64_t{1} << bit);
    --wordCounts_[w];
    return w * 64 + bit;
  }

 private:
  static constexpr size_t kWordsPerBlock = 8;
  std::vector<uint64_t> words_;
  std::vector<uint8_t> wordCounts_;
  std::vector<int32_t> tree_;  // 1-based
  size_t blocks_ = 0;
  size_t top_ = 0;
};

}  // namespace

int32_t pickPosition(RandomSource& random, int32_t m, bool repeatedDraw) {
  random.randomizeSeed();
  int32_t p = random.randomInRange(1, m);
  if (repeatedDraw) {
    const int32_t k = p;
    for (int32_t i = 0; i < k; ++i) p = random.randomInRange(1, m);
  }
  return p;
}

void RandomSource::randomizeSeed() {
  const uint32_t seed = clock_() + seedCounter_;
  seedCounter_ += (seed & 255u) + 100u;
  state_ = seed;
}

int32_t RandomSource::nextOutput() {
  state_ = state_ * 214013u + 2531011u;
  return static_cast<int32_t>((state_ >> 16) & 32767u);
}

int32_t RandomSource::randomInRange(int32_t low, int32_t high) {
  const int64_t a = std::max(low, 0);
  const int64_t b = std::max(high, 0);
  const int64_t lo = std::min(a, b);
  const int64_t hi = std::max(a, b);
  if (lo == hi) return static_cast<int32_t>(lo);
  const int64_t count = std::min(hi - lo, kLargestSpan) + 1;

  // One output reaches only 32,768 values; wider ranges take 15 more bits per output so
  // that every value can come out. A narrow range takes one output: a sheet's picks, and
  // so its exact sequences, stay one generator step each.
  uint64_t r = static_cast<uint64_t>(nextOutput());
  if (count > kOneOutput) r = (r << 15) | static_cast<uint64_t>(nextOutput());
  if (count > kTwoOutputs) r = (r << 15) | static_cast<uint64_t>(nextOutput());
  return static_cast<int32_t>(lo + static_cast<int64_t>(r % static_cast<uint64_t>(count)));
}

std::vector<int32_t> drawPositions(RandomSource& random, size_t n, bool repeatedDraw) {
  // The picks depend on the random source alone, not on what they take: they are made
  // first, in one sequence, and then turned into positions.
  std::vector<int32_t> order(n);
  for (size_t i = 0; i < n; ++i) {
    order[i] = pickPosition(random, static_cast<int32_t>(n - i), repeatedDraw);
  }
  if (n < tuning().drawPositionsForTwoHalves) {
    RemainingPositions remaining(n);
    for (int32_t& pick : order) pick = static_cast<int32_t>(remaining.take(pick));
    return order;
  }

  // Every remaining position of the lower half comes before those of the upper one, so
  // a pick of p takes from the lower half when p is at most the count left there, and
  // from the upper half the (p - that count)-th otherwise. One walk that keeps the count
  // splits the picks into two independent draws, made at once. The lower half's picks
  // go in from the front of `picks` and the upper half's from the back, each in turn;
  // `order` keeps which half each pick went to.
  const size_t lower = n / 2;
  std::vector<int32_t> picks(n);
  size_t lowerLeft = lower, front = 0, back = n;
  for (int32_t& pick : order) {
    const bool inLower = static_cast<size_t>(pick) <= lowerLeft;
    if (inLower) {
      picks[front++] = pick;
      --lowerLeft;
    } else {
      picks[--back] = pick - static_cast<int32_t>(lowerLeft);
    }
    pick = inLower ? 1 : 0;
  }
  runSideBySide(
      [&] {
        RemainingPositions remaining(lower);
        for (size_t j = 0; j < front; ++j)
          picks[j] = static_cast<int32_t>(remaining.take(picks[j]));
      },
      [&] {
        RemainingPositions remaining(n - lower);
        for (size_t j = n; j > front; --j) {
          picks[j - 1] = static_cast<int32_t>(lower + remaining.take(picks[j - 1]));
        }
      });
  front = 0;
  back = n;
  for (int32_t& position : order) position = position != 0 ? picks[front++] : picks[--back];
  return order;
}

void drawInPlace(RandomSource& random, std::span<int32_t> values, bool repeatedDraw) {
  if (values.size() > kSmallPool) {
    const std::vector<int32_t> pool(values.begin(), values.end());
    const std::vector<int32_t> order = drawPositions(random, pool.size(), repeatedDraw);
    for (size_t i = 0; i < order.size(); ++i) values[i] = pool[static_cast<size_t>(order[i])];
    return;
  }
  // values[0 .. i) are drawn; the rest is the pool in its original order. The item
  // taken moves to the front of the pool, and the items it passes keep their order.
  for (size_t i = 0; i < values.size(); ++i) {
    takeFromPool(values, i,
                 pickPosition(random, static_cast<int32_t>(values.size() - i), repeatedDraw));
  }
}

IntList drawOrder(RandomSource& random, const IntList& values, bool repeatedDraw) {
  std::vector<int32_t> order = values.items();
  drawInPlace(random, order, repeatedDraw);
  return IntList(std::move(order));
}

}  // namespace drill
