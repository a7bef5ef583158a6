// The key index: the key lines of each asked question, in key order, after one walk.
#include "check/internal/key_index.h"

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/tuning.h"
#include "support/fake_platform.h"

namespace drill {
namespace {

using testing::gbk;

// The numbers the asked questions got, and their key lines.
struct Indexed {
  std::vector<uint32_t> numbers;
  KeyChains chains;
};

// Indexed in steps as the marking engine indexes, with the key's questions read ahead
// (as a large key's are) or not.
Indexed indexed(std::span<const std::string_view> asked, std::span<const std::string_view> key,
                std::string_view separator, bool readAhead = false, size_t room = 0) {
  KeyIndex index(room == 0 ? asked.size() : room);
  Indexed result;
  for (const std::string_view question : asked) {
    result.numbers.push_back(index.addQuestion(question, KeyIndex::hash(question)));
  }
  if (readAhead) {
    const KeyIndex::KeyQuestions known = KeyIndex::readKeyQuestions(key, separator);
    result.chains = index.indexKey(key, separator, &known);
  } else {
    result.chains = index.indexKey(key, separator);
  }
  return result;
}

std::vector<int32_t> linesOf(const KeyChains& chains, uint32_t question) {
  std::vector<int32_t> found;
  for (int32_t k = chains.lines(question).first; k != 0; k = chains.nextLine(k)) {
    found.push_back(k);
  }
  return found;
}

// Looked up in two halves (as a large key is), the key gives the same chains for every
// split: the halves' chains are joined whichever half holds a question's lines.
void expectTheSameInTwoHalves(const Indexed& whole, std::span<const std::string_view> asked,
                              std::span<const std::string_view> key, bool readAhead) {
  Tuning low;
  low.keyLinesForTwoHalves = 1;
  for (size_t lines = 1; lines <= key.size(); ++lines) {
    SCOPED_TRACE(::testing::Message() << "two halves of the first " << lines << " key lines");
    const std::span<const std::string_view> part = key.first(lines);
    const Indexed one = indexed(asked, part, "//", readAhead);
    const ScopedTuning lowered(low);
    const Indexed two = indexed(asked, part, "//", readAhead);
    for (const uint32_t number : whole.numbers) {
      EXPECT_EQ(linesOf(two.chains, number), linesOf(one.chains, number));
      EXPECT_EQ(two.chains.lines(number).last, one.chains.lines(number).last);
    }
  }
}

TEST(KeyIndex, GivesTheLinesOfAQuestionInKeyOrder) {
  const Text fullWidthQ = gbk("ｑ//c");
  const std::vector<std::string_view> key = {"q//a", "",    "Q//b", fullWidthQ, "r//d",
                                             "q",    "//e", "q#f",  "s//g"};
  const std::vector<std::string_view> asked = {"Q", "R", "", "Q#F", "q", "X", "Q"};
  const std::vector<std::vector<int32_t>> lines = {
      {1, 3, 4, 6},                // case and width folded; a line without answer is still there
      {5},          {7},           // the empty line 2 has no question; "//e" has an empty one
      {8},          {},            // questions are looked up in normal form
      {},           {1, 3, 4, 6},  // "S" is in the key but not asked
  };
  for (const bool readAhead : {false, true}) {
    SCOPED_TRACE(readAhead ? "key read ahead" : "key read in the walk");
    const Indexed index = indexed(asked, key, "//", readAhead);
    expectTheSameInTwoHalves(index, asked, key, readAhead);
    // Numbered as added; a repeat keeps its number.
    EXPECT_EQ(index.numbers, (std::vector<uint32_t>{0, 1, 2, 3, 4, 5, 0}));
    for (size_t i = 0; i < asked.size(); ++i) {
      SCOPED_TRACE(asked[i]);
      EXPECT_EQ(linesOf(index.chains, index.numbers[i]), lines[i]);
    }
    EXPECT_EQ(index.chains.lines(6).first, 0);  // a number never given
    EXPECT_EQ(index.chains.nextLine(0), 0);
    EXPECT_EQ(index.chains.nextLine(99), 0);
  }
}

// Built in steps with too little room, the index grows and loses nothing; each
// question's first and last key lines bound its chain.
TEST(KeyIndex, GrowsPastItsRoomAndKnowsEachChainsEnds) {
  std::vector<Text> questions, keyTexts;
  for (int i = 0; i < 300; ++i) questions.push_back("Q" + std::to_string(i));
  for (int i = 0; i < 300; ++i) keyTexts.push_back(questions[static_cast<size_t>(i)] + "//a");
  for (int i = 0; i < 300; i += 3) keyTexts.push_back(questions[static_cast<size_t>(i)] + "//b");
  const std::vector<std::string_view> key(keyTexts.begin(), keyTexts.end());
  std::vector<std::string_view> asked;
  for (const Text& question : questions) {
    asked.push_back(question);
    asked.push_back(question);  // repeats are fine
  }
  const Indexed index = indexed(asked, key, "//", false, 2);
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    const auto at = static_cast<size_t>(2 * i);
    ASSERT_EQ(index.numbers[at], static_cast<uint32_t>(i));
    ASSERT_EQ(index.numbers[at + 1], static_cast<uint32_t>(i));
    const int32_t again = 301 + i / 3;  // the "//b" line of every third question
    const std::vector<int32_t> expected =
        i % 3 == 0 ? std::vector<int32_t>{i + 1, again} : std::vector<int32_t>{i + 1};
    EXPECT_EQ(linesOf(index.chains, index.numbers[at]), expected);
    const KeyChains::Lines ends = index.chains.lines(index.numbers[at]);
    EXPECT_EQ(ends.first, expected.front());
    EXPECT_EQ(ends.last, expected.back());
  }
}

TEST(KeyIndex, EmptySeparatorTakesTheWholeLine) {
  const std::vector<std::string_view> asked = {"Q//A", "Q"};
  const std::vector<std::string_view> key = {"q//a", "q"};
  const Indexed index = indexed(asked, key, "");
  EXPECT_EQ(linesOf(index.chains, index.numbers[0]), std::vector<int32_t>{1});
  EXPECT_EQ(linesOf(index.chains, index.numbers[1]), std::vector<int32_t>{2});
}

TEST(KeyIndex, NothingAsked) {
  const std::vector<std::string_view> key = {"q//a"};
  const Indexed index = indexed({}, key, "//");
  EXPECT_EQ(index.chains.lines(0).first, 0);
  EXPECT_EQ(index.chains.nextLine(1), 0);
}

// The separator is looked for on character boundaries: a GBK trail byte of the value of
// "/" cannot occur, but one of "#" can (0x81 0x23 is no character, yet the walk keeps it
// together), so the question is not cut inside it.
TEST(KeyIndex, SeparatorIsFoundOnCharacterBoundariesOnly) {
  const std::vector<std::string_view> asked = {"\x81#Q", "\x81"};
  const std::vector<std::string_view> key = {"\x81#q#a"};
  const Indexed index = indexed(asked, key, "#");
  EXPECT_EQ(linesOf(index.chains, index.numbers[0]), std::vector<int32_t>{1});
  EXPECT_TRUE(linesOf(index.chains, index.numbers[1]).empty());
}

}  // namespace
}  // namespace drill
