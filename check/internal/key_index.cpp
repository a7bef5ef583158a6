// The answer key indexed by the questions of one sheet; see key_index.h.
#include "check/internal/key_index.h"

#include <algorithm>
#include <array>
#include <bit>
#include <functional>

#include "check/sheet_reader.h"
#include "core/memory_hint.h"
#include "core/prefetch.h"
#include "core/side_by_side.h"
#include "core/tuning.h"

namespace drill {

namespace {

// Field 1 of splitText(line, separator): the first separator is looked for on character
// boundaries, as splitText does.
std::string_view firstField(std::string_view line, std::string_view separator) {
  if (separator.empty()) return line;
  const int32_t at = findText(line, separator);
  if (at < 1) return line;
  return line.substr(0, static_cast<size_t>(at - 1));
}

size_t hashOf(std::string_view text) { return std::hash<std::string_view>{}(text); }

// A key line's question in the form questions are compared in: its first field as it
// stands, or, when that folds, the normal form made into `made`.
std::string_view comparedQuestion(std::string_view field, bool folds, Text& made) {
  if (!folds) return field;
  made = normalizeQuestion(field);
  return made;
}

uint32_t tagOf(size_t hash) { return static_cast<uint32_t>(hash >> 32) | 1u; }

}  // namespace

KeyIndex::KeyIndex(size_t questions) {
  makeSlots(std::bit_ceil(2 * questions + 2));
  reserveOnHugePages(questions_, questions);
}

void KeyIndex::makeSlots(size_t slotCount) {
  std::vector<Slot>().swap(slots_);
  reserveOnHugePages(slots_, slotCount);
  slots_.resize(slotCount);
  for (size_t number = 0; number < questions_.size(); ++number) {
    const std::string_view question = questions_[number];
    const size_t hash = hashOf(question);
    slots_[findSlot(question, hash)] = {tagOf(hash), static_cast<uint32_t>(number)};
  }
}

uint32_t KeyIndex::addQuestion(std::string_view question, size_t hash) {
  Slot& slot = slots_[findSlot(question, hash)];
  if (slot.hashTag != 0) return slot.question;
  const auto number = static_cast<uint32_t>(questions_.size());
  slot = {tagOf(hash), number};
  questions_.push_back(question);
  // At most half full, so that probes stay short.
  if (2 * questions_.size() + 2 > slots_.size()) makeSlots(2 * slots_.size());
  return number;
}

KeyIndex::KeyQuestions KeyIndex::readKeyQuestions(std::span<const std::string_view> keyLines,
                                                  std::string_view bankSeparator) {
  KeyQuestions questions;
  reserveOnHugePages(questions.hashes, keyLines.size());
  reserveOnHugePages(questions.ends, keyLines.size());
  Text made;
  for (const std::string_view line : keyLines) {
    const std::string_view field = firstField(line, bankSeparator);
    if (field.size() >= KeyQuestions::kFolds) return {};
    const bool folds = !isComparedForm(field);
    questions.hashes.push_back(hashOf(comparedQuestion(field, folds, made)));
    questions.ends.push_back(static_cast<uint32_t>(field.size()) |
                             (folds ? KeyQuestions::kFolds : 0));
  }
  return questions;
}

KeyChains KeyIndex::indexKey(std::span<const std::string_view> keyLines,
                             std::string_view bankSeparator, const KeyQuestions* known) const {
  if (known != nullptr && known->hashes.size() != keyLines.size()) known = nullptr;
  const size_t count = keyLines.size();
  KeyChains chains;
  reserveOnHugePages(chains.lines_, questions_.size());
  chains.lines_.resize(questions_.size());
  reserveOnHugePages(chains.nextLines_, count + 1);
  chains.nextLines_.resize(count + 1);
  if (count < tuning().keyLinesForTwoHalves) {
    chainLines(keyLines, bankSeparator, known, 0, count, chains.lines_, chains.nextLines_);
    return chains;
  }
  // A large key is looked up in two halves at once: each half chains its own lines
  // (the second into lines of its own), and each question's second-half chain is then
  // hung after its first-half one. The halves write to different key lines' links.
  const size_t half = count / 2;
  std::vector<KeyChains::Lines> later;
  runSideBySide(
      [&] {
        chainLines(keyLines, bankSeparator, known, 0, half, chains.lines_, chains.nextLines_);
      },
      [&] {
        reserveOnHugePages(later, questions_.size());
        later.resize(questions_.size());
        chainLines(keyLines, bankSeparator, known, half, count, later, chains.nextLines_);
      });
  for (size_t question = 0; question < later.size(); ++question) {
    const KeyChains::Lines& second = later[question];
    if (second.first == 0) continue;
    KeyChains::Lines& lines = chains.lines_[question];
    if (lines.first == 0) {
      lines = second;
    } else {
      chains.nextLines_[static_cast<size_t>(lines.last)] = second.first;
      lines.last = second.last;
    }
  }
  return chains;
}

void KeyIndex::chainLines(std::span<const std::string_view> keyLines,
                          std::string_view bankSeparator, const KeyQuestions* known, size_t begin,
                          size_t end, std::vector<KeyChains::Lines>& lines,
                          std::vector<int32_t>& nextLines) const {
  // Each key line is looked up in stages ahead of its turn (see prefetchSlot): its slot
  // kViewsAhead lines ahead, the question the slot names and that question's lines
  // kLinkedViewsAhead ahead, the question's bytes kBytesAhead ahead.
  constexpr size_t kRing = kViewsAhead;
  struct Ahead {
    Text made;  // the compared form, when it differs from the line's field
    std::string_view key;
    size_t hash = 0;
  };
  std::array<Ahead, kRing> ahead;
  auto prepare = [&](size_t line, Ahead& into) {
    std::string_view field;
    bool folds = false;
    if (known != nullptr) {
      // Worked out already: only a question that folds is made again.
      const uint32_t questionEnd = known->ends[line];
      field = keyLines[line].substr(0, questionEnd & ~KeyQuestions::kFolds);
      folds = (questionEnd & KeyQuestions::kFolds) != 0;
    } else {
      field = firstField(keyLines[line], bankSeparator);
      folds = !isComparedForm(field);
    }
    into.key = comparedQuestion(field, folds, into.made);
    into.hash = known != nullptr ? known->hashes[line] : hashOf(into.key);
    prefetchSlot(into.hash);
  };
  // The slot a hash leads to first: it nearly always holds the question, if any does.
  auto firstSlot = [&](const Ahead& line) -> const Slot* {
    const Slot& slot = slots_[line.hash & (slots_.size() - 1)];
    return slot.hashTag == tagOf(line.hash) ? &slot : nullptr;
  };
  for (size_t line = begin; line < std::min(end, begin + kRing); ++line) {
    prepare(line, ahead[line % kRing]);
  }
  for (size_t line = begin; line < end; ++line) {
    if (line + kLinkedViewsAhead < end) {
      if (const Slot* slot = firstSlot(ahead[(line + kLinkedViewsAhead) % kRing])) {
        prefetchBytes(&questions_[slot->question]);
        prefetchBytes(&lines[slot->question]);
      }
    }
    if (line + kBytesAhead < end) {
      if (const Slot* slot = firstSlot(ahead[(line + kBytesAhead) % kRing])) {
        prefetchBytes(questions_[slot->question].data());
      }
    }
    Ahead& current = ahead[line % kRing];
    if (!keyLines[line].empty()) {
      const Slot& slot = slots_[findSlot(current.key, current.hash)];
      if (slot.hashTag != 0) {  // else a question no sheet asks
        const auto number = static_cast<int32_t>(line + 1);
        KeyChains::Lines& chain = lines[slot.question];
        if (chain.first == 0) {
          chain.first = number;
        } else {
          nextLines[static_cast<size_t>(chain.last)] = number;
        }
        chain.last = number;
      }
    }
    if (line + kRing < end) prepare(line + kRing, current);
  }
}

size_t KeyIndex::findSlot(std::string_view text, size_t hash) const {
  const size_t mask = slots_.size() - 1;
  const uint32_t tag = tagOf(hash);
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hashTag == 0) return at;
    if (slot.hashTag == tag && questions_[slot.question] == text) return at;
  }
}

size_t KeyIndex::hash(std::string_view question) { return hashOf(question); }

void KeyIndex::prefetchSlot(size_t hash) const {
  prefetchBytes(&slots_[hash & (slots_.size() - 1)]);
}

KeyChains::Lines KeyChains::lines(uint32_t question) const {
  return question < lines_.size() ? lines_[question] : Lines();
}

void KeyChains::prefetchLines(uint32_t question) const {
  if (question < lines_.size()) prefetchBytes(&lines_[question]);
}

void KeyChains::prefetchNextLine(int32_t line) const {
  if (line >= 1 && static_cast<size_t>(line) < nextLines_.size()) {
    prefetchBytes(&nextLines_[static_cast<size_t>(line)]);
  }
}

int32_t KeyChains::nextLine(int32_t line) const {
  if (line < 1 || static_cast<size_t>(line) >= nextLines_.size()) return 0;
  return nextLines_[static_cast<size_t>(line)];
}

}  // namespace drill
