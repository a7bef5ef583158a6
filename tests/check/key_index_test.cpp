// The key index: the key lines of each asked question, in key order, after one walk.
#include "check/internal/key_index.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "support/fake_platform.h"

namespace drill {
namespace {

using testing::gbk;

std::vector<int32_t> linesFor(const KeyIndex& index, std::string_view question) {
  std::vector<int32_t> found;
  for (int32_t k = index.firstLine(question); k != 0; k = index.nextLine(k)) found.push_back(k);
  return found;
}

TEST(KeyIndex, GivesTheLinesOfAQuestionInKeyOrder) {
  const Text fullWidthQ = gbk("ｑ//c");
  const std::vector<std::string_view> key = {"q//a", "",    "Q//b", fullWidthQ, "r//d",
                                             "q",    "//e", "q#f",  "s//g"};
  const std::vector<std::string_view> asked = {"Q", "R", "", "Q#F", "q", "X", "Q"};
  const KeyIndex index(asked, key, "//");
  // The same with the key's questions read ahead, as a large key's are.
  KeyIndex readAhead(asked.size());
  for (const std::string_view question : asked) {
    readAhead.addQuestion(question, KeyIndex::hash(question));
  }
  const KeyIndex::KeyQuestions known = KeyIndex::readKeyQuestions(key, "//");
  readAhead.indexKey(key, "//", &known);
  struct Case {
    Text question;
    std::vector<int32_t> lines;
  };
  const Case cases[] = {
      {"Q", {1, 3, 4, 6}},  // case and width folded; a line without answer is still there
      {"R", {5}},          {"", {7}},  // the empty line 2 has no question; "//e" has an empty one
      {"Q#F", {8}},        {"q", {}},  // questions are looked up in normal form
      {"X", {}},           {"S", {}},  // in the key, but not asked
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.question);
    EXPECT_EQ(linesFor(index, c.question), c.lines);
    EXPECT_EQ(linesFor(readAhead, c.question), c.lines);
  }
  EXPECT_EQ(index.nextLine(0), 0);
  EXPECT_EQ(index.nextLine(99), 0);
}

// Built in steps with too little room, the index grows and loses nothing; each
// question's first and last key lines bound its chain.
TEST(KeyIndex, GrowsPastItsRoomAndKnowsEachChainsEnds) {
  std::vector<Text> questions, keyTexts;
  for (int i = 0; i < 300; ++i) questions.push_back("Q" + std::to_string(i));
  for (int i = 0; i < 300; ++i) keyTexts.push_back(questions[static_cast<size_t>(i)] + "//a");
  for (int i = 0; i < 300; i += 3) keyTexts.push_back(questions[static_cast<size_t>(i)] + "//b");
  const std::vector<std::string_view> key(keyTexts.begin(), keyTexts.end());
  KeyIndex index(2);
  for (const Text& question : questions) {
    index.addQuestion(question, KeyIndex::hash(question));
    index.addQuestion(question, KeyIndex::hash(question));  // repeats are fine
  }
  index.indexKey(key, "//");
  for (int i = 0; i < 300; ++i) {
    SCOPED_TRACE(i);
    const Text& question = questions[static_cast<size_t>(i)];
    const int32_t again = 301 + i / 3;  // the "//b" line of every third question
    const std::vector<int32_t> expected =
        i % 3 == 0 ? std::vector<int32_t>{i + 1, again} : std::vector<int32_t>{i + 1};
    EXPECT_EQ(linesFor(index, question), expected);
    const KeyIndex::Lines ends = index.lines(question, KeyIndex::hash(question));
    EXPECT_EQ(ends.first, expected.front());
    EXPECT_EQ(ends.last, expected.back());
  }
  const KeyIndex::Lines none = index.lines("X", KeyIndex::hash("X"));
  EXPECT_EQ(none.first, 0);
  EXPECT_EQ(none.last, 0);
}

TEST(KeyIndex, EmptySeparatorTakesTheWholeLine) {
  const std::vector<std::string_view> asked = {"Q//A", "Q"};
  const std::vector<std::string_view> key = {"q//a", "q"};
  const KeyIndex index(asked, key, "");
  EXPECT_EQ(linesFor(index, "Q//A"), std::vector<int32_t>{1});
  EXPECT_EQ(linesFor(index, "Q"), std::vector<int32_t>{2});
}

TEST(KeyIndex, NothingAsked) {
  const std::vector<std::string_view> key = {"q//a"};
  const std::vector<std::string_view> asked;
  const KeyIndex index(asked, key, "//");
  EXPECT_EQ(index.firstLine("Q"), 0);
}

// The separator is looked for on character boundaries: a GBK trail byte of the value of
// "/" cannot occur, but one of "#" can (0x81 0x23 is no character, yet the walk keeps it
// together), so the question is not cut inside it.
TEST(KeyIndex, SeparatorIsFoundOnCharacterBoundariesOnly) {
  const std::vector<std::string_view> asked = {"\x81#Q", "\x81"};
  const std::vector<std::string_view> key = {"\x81#q#a"};
  const KeyIndex index(asked, key, "#");
  EXPECT_EQ(linesFor(index, "\x81#Q"), std::vector<int32_t>{1});
  EXPECT_TRUE(linesFor(index, "\x81").empty());
}

}  // namespace
}  // namespace drill
