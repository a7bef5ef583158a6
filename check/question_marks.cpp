// The marks of a sheet's questions, kept compactly; see mark_answers.h.
#include <algorithm>
#include <utility>
#include <vector>

#include "check/mark_answers.h"
#include "core/memory_hint.h"

namespace drill {

// Each mark is an entry of 24 bytes; its texts go into one buffer, each after its
// length in as few bytes as it needs (seven bits a byte). The marks are held in runs:
// the marks of a sheet's parts, marked side by side, are joined by taking over their
// runs, not by copying them.
struct QuestionMarks::Storage {
  struct Entry {
    uint64_t texts = 0;        // where its lengths and sheet-side texts start in its run's `texts`
    uint64_t keyQuestion = 0;  // offset in the key
    int32_t keyLine = 0;
    Outcome outcome = Outcome::NotInKey;
    // The usual cases, stored once: the question is the key's, and the option chosen
    // is the correct answer.
    bool questionIsKeyQuestion = false;
    bool chosenIsCorrectAnswer = false;
  };

  struct Run {
    // Of each mark: its number, question (unless it is the key's), answer, right letter
    // and chosen option (unless it is the correct answer), each after its length; then
    // the lengths that place its key fields.
    Text texts;
    std::vector<Entry> entries;
  };

  const char* key = nullptr;
  std::vector<Run> runs = std::vector<Run>(1);  // never empty; new marks go into the last
  std::vector<size_t> runStarts = {0};          // the number of marks before each run
  size_t size = 0;

  // The run that holds mark i, and the mark's place in it.
  std::pair<const Run*, size_t> find(size_t i) const {
    if (runs.size() == 1) return {&runs[0], i};
    const size_t run = static_cast<size_t>(std::upper_bound(runStarts.begin(), runStarts.end(), i) -
                                           runStarts.begin() - 1);
    return {&runs[run], i - runStarts[run]};
  }
};

namespace {

void appendLength(Text& out, size_t length) {
  for (; length >= 0x80; length >>= 7) out.push_back(static_cast<char>(0x80 | (length & 0x7F)));
  out.push_back(static_cast<char>(length));
}

size_t readLength(std::string_view in, size_t& at) {
  size_t length = 0;
  for (unsigned shift = 0;; shift += 7) {
    const auto byte = static_cast<unsigned char>(in[at++]);
    length |= static_cast<size_t>(byte & 0x7F) << shift;
    if (byte < 0x80) return length;
  }
}

}  // namespace

QuestionMarks::QuestionMarks() : storage_(std::make_unique<Storage>()) {}

QuestionMarks::QuestionMarks(std::string_view keyText) : QuestionMarks() {
  storage_->key = keyText.data();
}

QuestionMarks::QuestionMarks(const QuestionMarks& other)
    : storage_(std::make_unique<Storage>(*other.storage_)) {}

QuestionMarks::QuestionMarks(QuestionMarks&& other) noexcept
    : storage_(std::exchange(other.storage_, std::make_unique<Storage>())) {}

QuestionMarks& QuestionMarks::operator=(const QuestionMarks& other) {
  if (this != &other) *storage_ = *other.storage_;
  return *this;
}

QuestionMarks& QuestionMarks::operator=(QuestionMarks&& other) noexcept {
  storage_.swap(other.storage_);
  return *this;
}

QuestionMarks::~QuestionMarks() = default;

size_t QuestionMarks::size() const { return storage_->size; }

void QuestionMarks::reserve(size_t count) {
  Storage::Run& run = storage_->runs.back();
  reserveOnHugePages(run.entries, count);
  // Room for the usual short texts (a number, a letter and the letter's option), so
  // that they are not copied as they grow; untouched room costs no memory.
  run.texts.reserve(count * 24);
  preferHugePages(run.texts.data(), run.texts.capacity());
}

void QuestionMarks::push_back(const QuestionMark& mark) {
  Storage::Run& run = storage_->runs.back();
  Text& texts = run.texts;
  Storage::Entry entry;
  entry.texts = texts.size();
  entry.keyLine = mark.keyLine;
  entry.outcome = mark.outcome;
  const bool inKey = mark.keyLine != 0;
  entry.questionIsKeyQuestion = inKey && mark.question == mark.keyQuestion;
  entry.chosenIsCorrectAnswer =
      inKey && !mark.chosenOption.empty() && mark.chosenOption == mark.correctAnswer;
  auto append = [&](std::string_view text) {
    appendLength(texts, text.size());
    texts += text;
  };
  append(mark.number);
  if (!entry.questionIsKeyQuestion) append(mark.question);
  append(mark.answer);
  append(mark.rightLetter);
  if (!entry.chosenIsCorrectAnswer) append(mark.chosenOption);
  if (inKey) {
    entry.keyQuestion = static_cast<uint64_t>(mark.keyQuestion.data() - storage_->key);
    appendLength(texts, mark.keyQuestion.size());
    appendLength(texts, static_cast<size_t>(mark.correctAnswer.data() - mark.keyQuestion.data()));
    appendLength(texts, mark.correctAnswer.size());
  }
  run.entries.push_back(entry);
  ++storage_->size;
}

QuestionMark QuestionMarks::operator[](size_t i) const {
  const auto [run, place] = storage_->find(i);
  const Storage::Entry& entry = run->entries[place];
  const std::string_view texts = run->texts;
  size_t at = entry.texts;
  auto take = [&] {
    const size_t length = readLength(texts, at);
    const std::string_view text = texts.substr(at, length);
    at += length;
    return text;
  };
  QuestionMark mark;
  mark.number = take();
  if (!entry.questionIsKeyQuestion) mark.question = take();
  mark.answer = take();
  mark.rightLetter = take();
  if (!entry.chosenIsCorrectAnswer) mark.chosenOption = take();
  mark.outcome = entry.outcome;
  mark.keyLine = entry.keyLine;
  if (entry.keyLine != 0) {
    const char* keyQuestion = storage_->key + entry.keyQuestion;
    const size_t questionLength = readLength(texts, at);
    const size_t answerOffset = readLength(texts, at);
    const size_t answerLength = readLength(texts, at);
    mark.keyQuestion = std::string_view(keyQuestion, questionLength);
    mark.correctAnswer = std::string_view(keyQuestion + answerOffset, answerLength);
    if (entry.questionIsKeyQuestion) mark.question = mark.keyQuestion;
    if (entry.chosenIsCorrectAnswer) mark.chosenOption = mark.correctAnswer;
  }
  return mark;
}

Outcome QuestionMarks::outcome(size_t i) const {
  const auto [run, at] = storage_->find(i);
  return run->entries[at].outcome;
}

void QuestionMarks::append(QuestionMarks&& later) {
  Storage& from = *later.storage_;
  if (storage_->key == nullptr) storage_->key = from.key;
  for (Storage::Run& run : from.runs) {
    if (run.entries.empty()) continue;
    if (storage_->runs.back().entries.empty()) {
      storage_->runs.back() = std::move(run);
    } else {
      storage_->runStarts.push_back(storage_->size);
      storage_->runs.push_back(std::move(run));
    }
    storage_->size += storage_->runs.back().entries.size();
  }
  later = QuestionMarks();
}

int32_t QuestionMarks::count(Outcome outcome) const {
  size_t count = 0;
  for (const Storage::Run& run : storage_->runs) {
    count += static_cast<size_t>(
        std::count_if(run.entries.begin(), run.entries.end(),
                      [&](const Storage::Entry& e) { return e.outcome == outcome; }));
  }
  return static_cast<int32_t>(count);
}

bool QuestionMarks::operator==(const QuestionMarks& other) const {
  if (size() != other.size()) return false;
  for (size_t i = 0; i < size(); ++i) {
    if ((*this)[i] != other[i]) return false;
  }
  return true;
}

int32_t SheetMarks::count(Outcome outcome) const { return questions.count(outcome); }

int32_t SheetMarks::inKey() const {
  return static_cast<int32_t>(questions.size()) - count(Outcome::NotInKey);
}

Text SheetMarks::notInKeyNumbers() const {
  Text numbers;
  for (const QuestionMark& mark : questions) {
    if (mark.outcome != Outcome::NotInKey) continue;
    if (!numbers.empty()) numbers += ",";
    numbers += mark.number;
  }
  return numbers;
}

}  // namespace drill
