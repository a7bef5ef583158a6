// The answer key indexed by the questions of one sheet, built once per marking click.
// The marking engine's own (mark_answers.cpp): its look-ahead calls are made for that
// engine's walk, and nothing else in check/ uses it.
//
// Marking visits, for each question of the sheet, the key lines with that question in
// key order. The index gives exactly those lines after one walk over the key, so a click
// costs time in proportion to the sizes of the sheet and the key. Only the sheet's own
// questions are kept: a key of a million lines costs one look-up per line in a table the
// size of the sheet, and no memory for the questions nobody asked.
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

class KeyIndex {
 public:
  // Indexes the key lines whose first field, in normalizeQuestion form, is one of
  // `questions` (normalised questions; repeats are fine), which must outlive the index.
  // The first field is the text before the line's first `bankSeparator`, or the whole
  // line when there is none or the separator is empty. Empty key lines have no fields
  // and are left out.
  KeyIndex(std::span<const std::string_view> questions, std::span<const std::string_view> keyLines,
           std::string_view bankSeparator);

  // The same in steps, for a walk that finds the questions one by one: room for about
  // `questions` of them (more only cost a rebuild), each question added, then the key.
  explicit KeyIndex(size_t questions);
  // `question` is in normal form and must outlive the index; `hash` is hash(question).
  void addQuestion(std::string_view question, size_t hash);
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
  // Once, after the last question; `known`, when given and not empty, is
  // readKeyQuestions of the same lines and separator.
  void indexKey(std::span<const std::string_view> keyLines, std::string_view bankSeparator,
                const KeyQuestions* known = nullptr);

  // The first key line (1-based) whose normalised question equals `question`, or 0 (also
  // for a question that was not among those indexed).
  // Example: indexing {"Q"} in the key {"q//a", "", "Q//b"}, firstLine("Q") == 1.
  int32_t firstLine(std::string_view question) const;

  // The next key line after `line` with the same question, or 0 (also for a line that
  // is not in the index). Example: with the key above, nextLine(1) == 3, nextLine(3) == 0.
  int32_t nextLine(int32_t line) const;

  // For walks that look up many questions: the table is far larger than the cache, so
  // such a walk hashes a question a few steps before its turn and asks for its slot,
  // then for what the slot leads to, and finds everything at hand when it gets there.
  static size_t hash(std::string_view question);
  void prefetchSlot(size_t hash) const;
  // The first and the last key line of a question (both 0 when none), with the hash
  // made already: a walk along the lines that reaches the last one needs no look-up for
  // the next.
  struct Lines {
    int32_t first = 0, last = 0;
  };
  Lines lines(std::string_view question, size_t hash) const;
  void prefetchNextLine(int32_t line) const;

 private:
  // One slot of the open-addressing table: one question of the sheet. The question's
  // bytes are named from the slot itself, so that a look-up that finds the slot in the
  // cache can compare at once.
  struct Slot {
    uint32_t hashTag = 0;  // high bits of the question's hash; 0: empty slot
    uint32_t length = 0;
    const char* data = nullptr;
    int32_t firstLine = 0;  // 0: no key line yet
    int32_t lastLine = 0;   // where its chain ends (while the chains are made: so far)
    std::string_view text() const { return {data, length}; }
  };

  // The slot of `text` (hashed to `hash`): the one that holds it, or the empty one where
  // it would go.
  size_t findSlot(std::string_view text, size_t hash) const;
  // A table of `slotCount` slots (a power of two) holding the questions so far.
  void makeSlots(size_t slotCount);

  // Flat arrays rather than a node-based map: a look-up per key line must stay cheap.
  std::vector<Slot> slots_;  // size a power of two, at most half full
  size_t questionCount_ = 0;
  std::vector<int32_t> nextLines_;  // by key line; 0 ends a chain
};

}  // namespace drill
