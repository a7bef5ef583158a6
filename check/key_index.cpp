// The answer key indexed by the questions of one sheet; see key_index.h.
#include "check/key_index.h"

#include <bit>
#include <functional>

#include "check/sheet_reader.h"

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

uint32_t tagOf(size_t hash) { return static_cast<uint32_t>(hash >> 32) | 1u; }

}  // namespace

KeyIndex::KeyIndex(std::span<const Text> questions, std::span<const std::string_view> keyLines,
                   std::string_view bankSeparator) {
  slots_.resize(std::bit_ceil(2 * questions.size() + 2));
  questionEnds_.push_back(0);
  for (const Text& text : questions) {
    const size_t hash = hashOf(text);
    Slot& slot = slots_[findSlot(text, hash)];
    if (slot.hashTag != 0) continue;
    questions_ += text;
    questionEnds_.push_back(questions_.size());
    slot.hashTag = tagOf(hash);
    slot.question = static_cast<uint32_t>(questionEnds_.size() - 1);
  }

  const int32_t count = static_cast<int32_t>(keyLines.size());
  nextLines_.assign(static_cast<size_t>(count) + 1, 0);
  for (int32_t line = 1; line <= count; ++line) {
    const std::string_view text = keyLines[static_cast<size_t>(line - 1)];
    if (text.empty()) continue;
    const Text key = normalizeQuestion(firstField(text, bankSeparator));
    Slot& slot = slots_[findSlot(key, hashOf(key))];
    if (slot.hashTag == 0) continue;  // a question this sheet does not ask
    if (slot.firstLine == 0) {
      slot.firstLine = line;
    } else {
      nextLines_[static_cast<size_t>(slot.lastLine)] = line;
    }
    slot.lastLine = line;
  }
}

std::string_view KeyIndex::questionText(uint32_t number) const {
  const size_t begin = questionEnds_[number - 1];
  return std::string_view(questions_).substr(begin, questionEnds_[number] - begin);
}

size_t KeyIndex::findSlot(std::string_view text, size_t hash) const {
  const size_t mask = slots_.size() - 1;
  const uint32_t tag = tagOf(hash);
  for (size_t at = hash & mask;; at = (at + 1) & mask) {
    const Slot& slot = slots_[at];
    if (slot.hashTag == 0) return at;
    if (slot.hashTag == tag && questionText(slot.question) == text) return at;
  }
}

int32_t KeyIndex::firstLine(std::string_view text) const {
  return slots_[findSlot(text, hashOf(text))].firstLine;
}

int32_t KeyIndex::nextLine(int32_t line) const {
  if (line < 1 || static_cast<size_t>(line) >= nextLines_.size()) return 0;
  return nextLines_[static_cast<size_t>(line)];
}

}  // namespace drill
