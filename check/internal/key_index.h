// The answer key indexed by the questions of the sheets being marked, built once per
// marking click. The marking engine's own (mark_answers.cpp): its look-ahead calls are
// made for that engine's walks, and nothing else in check/ uses it.
//
// Marking visits, for each question of a sheet, the key lines with that question in key
// order. The index numbers the sheets' questions as they are added and gives, after one
// walk over the key, those lines for each number, so a click costs time in proportion to
// the sizes of the sheets and the key. Only the sheets' own questions are kept: a key of
// a million lines costs one look-up per line in a table the size of the sheets, and no
// memory for the questions nobody asked. Once the lines are found, the table can go:
// a walk that kept each question's number needs nothing else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/list.h"
#include "core/text.h"

namespace drill {

// The key lines of each question of a KeyIndex, by the number the index gave the
// question, in key order. All a marking walk needs once the key is indexed: it holds
// nothing of the questions themselves.
class KeyChains {
 public:
  struct Lines {
    int32_t first = 0, last = 0;  // 1-based; both 0 when there is none
  };
  // The first and the last key line of question `question`; both 0 when none (also for a
  // number the index never gave). A walk along the lines that reaches `last` is done.
  Lines lines(uint32_t question) const;
  // The next key line after `line` with the same question, or 0 (also for a line that
  // is not in the index).
  int32_t nextLine(int32_t line) const;

  // For walks that visit many questions in turn: asks for a question's lines, or for
  // the line after `line`, a few steps before they are read.
  void prefetchLines(uint32_t question) const;
  void prefetchNextLine(int32_t line) const;

 private:
  friend class KeyIndex;
  std::vector<Lines> lines_;        // by question number
  std::vector<int32_t> nextLines_;  // by key line; 0 ends a chain
};

class KeyIndex {
 public:
  // Room for about `questions` questions (more only cost a rebuild).
  explicit KeyIndex(size_t questions);
  // Adds `question` (in normal form; it must outlive the index) with hash(question), and
  // gives its number: 0 for the first question, the next number for each new one, the
  // number it had for a repeat. Example: adding "Q", "R", "Q" gives 0, 1, 0.
  uint32_t addQuestion(std::string_view question, size_t hash);
  // Questions added so far, repeats once.
  size_t questionCount() const { return questions_.size(); }

  // What the walk over the key works out for each line before it looks the line up:
  // where its question ends and the hash of the question's compared form. Made ahead,
  // on another thread while the sheet's questions are added, it takes that work off the
  // walk. Empty for a key with a question too long to note (2 GB).
  struct KeyQuestions {
    std::vector<size_t> hashes;
    std::vector<uint32_t> ends;  // the question's length; kFolds set when it folds
    static constexpr uint32_t kFolds = uint32_t{1} << 31;
  };
  static KeyQuestions readKeyQuestions(std::span<const std::string_view> keyLines,
                                       std::string_view bankSeparator);

  // Once, after the last question: the key lines whose first field, in normalizeQuestion
  // form, is one of the questions, by question number. The first field is the text
  // before the line's first `bankSeparator`, or the whole line when there is none or the
  // separator is empty; empty key lines have no fields and are left out. `known`, when
  // given and not empty, is readKeyQuestions of the same lines and separator. The index
  // may go once this is made.
  // Example: with "Q" added as 0, the key {"q//a", "", "Q//b"} gives lines(0) == {1, 3}
  // and nextLine(1) == 3.
  KeyChains indexKey(std::span<const std::string_view> keyLines, std::string_view bankSeparator,
                     const KeyQuestions* known = nullptr) const;

  // For walks that add many questions: the table is far larger than the cache, so such a
  // walk hashes a question a few steps before its turn and asks for its slot.
  static size_t hash(std::string_view question);
  void prefetchSlot(size_t hash) const;

 private:
  // One slot of the open-addressing table: a question's number and high bits of its
  // hash, so that most slots that do not hold a question are passed without reading it.
  struct Slot {
    uint32_t hashTag = 0;  // 0: empty slot
    uint32_t question = 0;
  };

  // The slot of `text` (hashed to `hash`): the one that holds it, or the empty one where
  // it would go.
  size_t findSlot(std::string_view text, size_t hash) const;
  // A table of `slotCount` slots (a power of two) holding the questions so far.
  void makeSlots(size_t slotCount);
  // indexKey's walk over key lines [begin, end): their chains into `lines` (by question
  // number) and the links between them into `nextLines` (by key line).
  void chainLines(std::span<const std::string_view> keyLines, std::string_view bankSeparator,
                  const KeyQuestions* known, size_t begin, size_t end,
                  std::vector<KeyChains::Lines>& lines, std::vector<int32_t>& nextLines) const;

  // Flat arrays rather than a node-based map: a look-up per key line must stay cheap.
  std::vector<Slot> slots_;                  // size a power of two, at most half full
  std::vector<std::string_view> questions_;  // by number
};

}  // namespace drill
