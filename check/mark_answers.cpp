// The marking engine: markAnswersByRule's results (marking_rule.h), fast.
//
// A sheet is walked twice: once for the questions it asks, which go into the index of
// the key and get a number there, and once to mark them. Between the walks the key is
// walked once for the lines of every number (KeyChains); from then on only those lines
// and each pair's question number are kept, and the index goes before the marking walk
// starts. A line that needs no folding and has one pair of answer brackets is cut in
// place (cutPlainLine); every other line by the rule's usual reading
// (cutAtAnswerBracket). The first walk cuts a question a few questions before its turn
// and asks for its slot in the index meanwhile; the second asks for the key lines of the
// questions a few pairs ahead. A large sheet has the questions of its second half cut
// on a second thread during the first walk (the first walk takes them over once it ends
// a pair where that walk did) and is marked in two halves at once; a large key's
// questions are read on the second thread too, and it is looked up in two halves. Option
// lines are cut at their labels in one walk (LabelFinder). The review header is made from
// the marks once they are all in, when the chains are gone.
//
// The fast path settles a question when the usual reading, looked up as it stands,
// finds a key line that decides it: the rule tries that first, so it gives the same.
// Every other question (not in the key as it stands, or read in another way) is marked
// afterwards by the rule's own markQuestion, through a lookup made for those questions
// by one more walk over the key.
#include "check/mark_answers.h"

#include <algorithm>
#include <array>
#include <deque>
#include <limits>
#include <optional>
#include <unordered_map>
#include <utility>

#include "check/internal/key_index.h"
#include "check/internal/plain_cut.h"
#include "check/marking_rule.h"
#include "check/review_header.h"
#include "check/sheet_reader.h"
#include "core/list.h"
#include "core/memory_hint.h"
#include "core/number.h"
#include "core/prefetch.h"
#include "core/side_by_side.h"
#include "core/tuning.h"

namespace drill {
namespace {

constexpr std::string_view kTwoBlanks = "  ";

// Cuts one question line, in place when it can.
class LineCutter {
 public:
  explicit LineCutter(const Settings& settings)
      : settings_(settings), plainAllowed_(allowsPlainCut(settings)) {}

  // `place`: the question's place on the sheet; `plain`: whether it was cut in place.
  QuestionCutView cut(std::string_view line, size_t place, bool& plain) {
    QuestionCutView result;
    plain = plainAllowed_ && cutPlainLine(line, settings_, made_.key, result);
    if (plain) return result;
    made_ = cutAtAnswerBracket(line, place, settings_);
    return {made_.number, made_.question, made_.key, made_.written};
  }

 private:
  const Settings& settings_;
  bool plainAllowed_;
  QuestionCut made_;  // what the last cut made; its views point here
};

// Question pairs a text can hold at most: one for every two lines.
size_t mostPairs(std::string_view text) { return (countByte(text, '\n') + 1) / 2; }

// A run of a sheet's pairs: those after the first `pairsBefore`, starting at byte
// `start`, at most `pairs` of them.
struct SheetPart {
  size_t pairsBefore = 0;
  size_t start = 0;
  size_t pairs = std::numeric_limits<size_t>::max();
};

// The question pairs of a sheet in turn, each cut a few places ahead of its turn, so
// that the sheet's bytes are read while the pairs before are worked on. For the first
// walk, each question is hashed and its slot in the index asked for as it is cut, so that
// the slot is at hand when the pair's turn comes (see KeyIndex::prefetchSlot).
class PairsAhead {
 public:
  static constexpr size_t kPlaces = kMarkingPairsAhead;

  struct Pair {
    explicit Pair(const Settings& settings) : cutter(settings) {}
    LineCutter cutter;
    std::string_view questionLine, optionLine;
    size_t place = 0;    // on the sheet, 1-based
    size_t start = 0;    // where the walk stood before the pair
    size_t end = 0;      // where it goes on after the pair
    bool plain = false;  // cut in place
    QuestionCutView cut;
    size_t hash = 0;  // of cut.key, for the first walk only
  };

  // The pairs of `part` (the whole sheet unless given); `index`: the first walk's.
  PairsAhead(std::string_view sheetText, const Settings& settings, const KeyIndex* index,
             const SheetPart& part = SheetPart())
      : index_(index),
        walk_(sheetText, settings, part.start),
        ring_(kPlaces, Pair(settings)),
        before_(part.pairsBefore),
        limit_(part.pairs) {
    while (cut_ < kPlaces && cutNext()) {
    }
  }

  // The pair whose turn it is; null when all have had theirs.
  Pair* current() { return done_ < cut_ ? &pairAt(done_) : nullptr; }
  // The current pair has had its turn; its place takes the next pair.
  void next() {
    ++done_;
    cutNext();
  }

 private:
  Pair& pairAt(size_t number) { return ring_[number % kPlaces]; }

  bool cutNext() {
    if (cut_ == limit_) return false;
    const size_t start = walk_.position();
    std::string_view questionLine, optionLine;
    if (!walk_.next(questionLine, optionLine)) return false;
    Pair& pair = pairAt(cut_++);
    pair.questionLine = questionLine;
    pair.optionLine = optionLine;
    pair.place = before_ + cut_;
    pair.start = start;
    pair.end = walk_.position();
    pair.cut = pair.cutter.cut(questionLine, pair.place, pair.plain);
    if (index_ != nullptr) {
      pair.hash = KeyIndex::hash(pair.cut.key);
      index_->prefetchSlot(pair.hash);
    }
    return true;
  }

  const KeyIndex* index_;
  QuestionWalk walk_;
  std::vector<Pair> ring_;
  size_t before_, limit_;
  size_t cut_ = 0, done_ = 0;
};

// The first walk over a sheet: every question it asks goes into `index`, in compared
// form, as a view into the sheet or, when it is not in the sheet as it stands, into
// `made`. Gives the number each pair's question got, and the places where the sheet may
// be split.
struct AskedSheet {
  std::vector<uint32_t> questions;  // by pair, in sheet order
  std::vector<SheetPart> splitPoints;
  size_t firstQuestionAt = 0;  // where the first question line starts: the sheet's size if none
  size_t pairs() const { return questions.size(); }
};

// The later questions of a large sheet, cut and hashed on the second thread while the
// first walk adds the earlier ones: walked from the first line at or after a byte, as if
// the sheet began there. Once the first walk ends a pair where this walk ended one (or
// stands where it began), both go on alike, and the first walk takes the rest from here.
struct QuestionsAhead {
  struct Pair {
    size_t end = 0;        // where the walk goes on after the pair
    std::string_view key;  // in compared form: into the sheet or `made`
    size_t hash = 0;
  };
  size_t start = 0;  // where the walk began
  std::vector<Pair> pairs;
  std::deque<Text> made;
};

// Whether `key` is a view into `text`.
bool isViewInto(std::string_view key, std::string_view text) {
  return key.data() >= text.data() && key.data() + key.size() <= text.data() + text.size();
}

QuestionsAhead cutQuestionsAhead(std::string_view sheetText, size_t from, size_t mostPairs,
                                 const Settings& settings) {
  QuestionsAhead ahead;
  if (from > 0 && from < sheetText.size() && sheetText[from - 1] != '\n') {
    const size_t lf = sheetText.find('\n', from);
    from = lf == std::string_view::npos ? sheetText.size() : lf + 1;
  }
  ahead.start = std::min(from, sheetText.size());
  reserveOnHugePages(ahead.pairs, mostPairs);
  QuestionWalk walk(sheetText, settings, ahead.start);
  LineCutter cutter(settings);
  std::string_view questionLine, optionLine;
  bool plain = false;
  while (walk.next(questionLine, optionLine)) {
    // The place only numbers an unnumbered question, which this walk does not keep.
    std::string_view key = cutter.cut(questionLine, 1, plain).key;
    if (!isViewInto(key, sheetText)) key = ahead.made.emplace_back(key);
    ahead.pairs.push_back({walk.position(), key, KeyIndex::hash(key)});
  }
  return ahead;
}

class AskedWalk {
 public:
  AskedWalk(std::string_view sheetText, size_t mostPairs, const Settings& settings, KeyIndex& index,
            std::deque<Text>& made)
      : sheetText_(sheetText), settings_(settings), index_(index), made_(made) {
    reserveOnHugePages(asked_.questions, mostPairs);
    asked_.firstQuestionAt = sheetText.size();
  }

  // Adds the pairs that start before byte `until`.
  void addBefore(size_t until) {
    PairsAhead pairs(sheetText_, settings_, &index_, {asked_.pairs(), end_});
    for (; PairsAhead::Pair* pair = pairs.current(); pairs.next()) {
      if (pair->start >= until) break;
      add(*pair);
    }
  }

  // Adds the rest of the pairs, taking those of `ahead` once this walk is in step with it.
  void addRest(const QuestionsAhead& ahead) {
    std::optional<size_t> from = inStepWith(ahead);
    if (!from) {
      PairsAhead pairs(sheetText_, settings_, &index_, {asked_.pairs(), end_});
      for (; PairsAhead::Pair* pair = pairs.current(); pairs.next()) {
        add(*pair);
        if ((from = inStepWith(ahead))) break;
      }
    }
    if (!from) return;
    for (size_t k = *from; k < ahead.pairs.size(); ++k) {
      if (k + kMarkingPairsAhead < ahead.pairs.size()) {
        index_.prefetchSlot(ahead.pairs[k + kMarkingPairsAhead].hash);
      }
      const QuestionsAhead::Pair& pair = ahead.pairs[k];
      addQuestion(pair.key, pair.hash, k == 0 ? ahead.start : ahead.pairs[k - 1].end, pair.end);
    }
  }

  AskedSheet take() { return std::move(asked_); }

 private:
  void add(const PairsAhead::Pair& pair) {
    if (asked_.pairs() == 0) {
      asked_.firstQuestionAt = static_cast<size_t>(pair.questionLine.data() - sheetText_.data());
    }
    const std::string_view key = pair.cut.key;
    addQuestion(isViewInto(key, sheetText_) ? key : std::string_view(made_.emplace_back(key)),
                pair.hash, pair.start, pair.end);
  }

  void addQuestion(std::string_view key, size_t hash, size_t start, size_t end) {
    if (asked_.pairs() % tuning().markingPairsPerStep == 0) {
      asked_.splitPoints.push_back({asked_.pairs(), start});
    }
    asked_.questions.push_back(index_.addQuestion(key, hash));
    end_ = end;
  }

  // The first pair of `ahead` this walk takes next, once the two are in step: when this
  // walk stands where `ahead` began, or where one of its pairs ended.
  std::optional<size_t> inStepWith(const QuestionsAhead& ahead) {
    if (end_ == ahead.start) return 0;
    while (next_ < ahead.pairs.size() && ahead.pairs[next_].end < end_) ++next_;
    if (next_ < ahead.pairs.size() && ahead.pairs[next_].end == end_) return next_ + 1;
    return std::nullopt;
  }

  std::string_view sheetText_;
  const Settings& settings_;
  KeyIndex& index_;
  std::deque<Text>& made_;
  AskedSheet asked_;
  size_t end_ = 0;   // where the walk goes on after the last pair added
  size_t next_ = 0;  // the first pair of `ahead` that may end where this walk stands
};

AskedSheet addAskedQuestions(std::string_view sheetText, size_t mostPairs, const Settings& settings,
                             KeyIndex& index, std::deque<Text>& made) {
  AskedWalk walk(sheetText, mostPairs, settings, index, made);
  walk.addBefore(std::string_view::npos);
  return walk.take();
}

// The option texts under the first four labels, as they stand and folded: views into
// the option line or into `foldedLine`.
struct Options {
  Text foldedLine;  // the line in answer form, when that differs from the line
  std::array<std::optional<std::string_view>, kLabelsTried> raw;
  std::array<std::string_view, kLabelsTried> folded;
  int32_t count = 0;
};

// Where each label starts in a line (findText's 1-based place, -1 when absent) and the
// text after it up to the next two blanks (textBetweenFound's).
struct LabelCuts {
  std::array<int32_t, kLabelsTried> at{};
  std::array<std::string_view, kLabelsTried> text;
};

// Cuts option lines at the first labels of the settings. For labels of single-byte
// characters the places are found in one walk over the line's characters, which looks
// up each character's first byte in a table, instead of a search from the line's start
// for every label and every option's end. Whatever that walk leaves undecided is
// searched for as the rule does.
class LabelFinder {
 public:
  explicit LabelFinder(const Settings& settings)
      : labels_(settings.labels.items().data(),
                static_cast<size_t>(std::min(listSize(settings.labels), kLabelsTried))) {
    walked_ = std::all_of(labels_.begin(), labels_.end(), [](const Text& label) {
      return !label.empty() && isSingleByteText(label);
    });
    if (!walked_) return;
    for (size_t k = 0; k < labels_.size(); ++k) {
      firstBytes_[static_cast<unsigned char>(labels_[k].front())] |= static_cast<uint8_t>(1u << k);
    }
    firstBytes_[' '] |= kBlank;
    for (char c = 'a'; c <= 'z'; ++c) firstBytes_[static_cast<unsigned char>(c)] |= kFolds;
    for (const char lead : kWidthFoldLeads) firstBytes_[static_cast<unsigned char>(lead)] |= kFolds;
  }

  std::span<const Text> labels() const { return labels_; }

  // Gives whether the line is in compared form (isComparedForm), found on the way when
  // the walk reads the whole line; nullopt when it does not.
  std::optional<bool> cut(std::string_view line, LabelCuts& cuts) const {
    constexpr size_t kNone = std::string_view::npos;
    bool folds = false;
    std::array<size_t, kLabelsTried> starts;
    starts.fill(kNone);
    // Where two blanks start, in order; a line with more of them than this is searched.
    std::array<size_t, 16> blanks{};
    size_t blankCount = 0;
    bool blanksKnown = walked_;
    if (walked_) {
      for (size_t pos = 0; pos < line.size(); pos += charLength(line, pos)) {
        const uint8_t bits = firstBytes_[static_cast<unsigned char>(line[pos])];
        if (bits == 0) continue;
        // A character that folds: a-z, or a width-fold lead byte that is not the last.
        if ((bits & kFolds) != 0 && (!isLeadByte(line[pos]) || pos + 1 < line.size())) {
          folds = true;
        }
        if ((bits & kBlank) != 0 && pos + 1 < line.size() && line[pos + 1] == ' ') {
          if (blankCount == blanks.size()) {
            blanksKnown = false;
            break;
          }
          blanks[blankCount++] = pos;
        }
        for (size_t k = 0; k < labels_.size(); ++k) {
          if ((bits & (1u << k)) != 0 && starts[k] == kNone &&
              line.substr(pos).starts_with(labels_[k])) {
            starts[k] = pos;
          }
        }
      }
    }
    for (size_t k = 0; k < labels_.size(); ++k) {
      if (blanksKnown && starts[k] != kNone) {
        // A label of single-byte characters ends where a character starts, so the
        // blanks found on the line's characters are those a search after the label finds.
        const size_t from = starts[k] + labels_[k].size();
        const auto end = std::lower_bound(blanks.begin(), blanks.begin() + blankCount, from);
        if (end != blanks.begin() + blankCount) {
          cuts.at[k] = static_cast<int32_t>(starts[k] + 1);
          cuts.text[k] = line.substr(from, *end - from);
          continue;
        }
      }
      cuts.at[k] = findText(line, labels_[k]);
      cuts.text[k] = textBetweenFound(line, cuts.at[k], labels_[k].size(), kTwoBlanks);
    }
    return blanksKnown ? std::optional<bool>(!folds) : std::nullopt;
  }

 private:
  // Above the bits of the labels tried.
  static constexpr uint8_t kBlank = 0x80, kFolds = 0x40;
  static_assert(kLabelsTried < 7);
  std::span<const Text> labels_;
  bool walked_ = false;
  // By first byte: the labels it starts, kBlank, and kFolds for a byte that may fold.
  std::array<uint8_t, 256> firstBytes_{};
};

void readOptions(std::string_view optionLine, const LabelFinder& finder, Options& options) {
  const std::span<const Text> labels = finder.labels();
  options.count = static_cast<int32_t>(labels.size());
  LabelCuts inLine;
  const std::optional<bool> comparedForm = finder.cut(optionLine, inLine);
  // Options are cut from a line folded once rather than once per label.
  LabelCuts inFolded;
  const bool foldedIsLine = comparedForm ? *comparedForm : isComparedForm(optionLine);
  if (!foldedIsLine) {
    options.foldedLine = normalizeAnswer(optionLine);
    finder.cut(options.foldedLine, inFolded);
  }
  for (size_t at = 0; at < labels.size(); ++at) {
    options.raw[at] =
        labels[at].empty() || inLine.at[at] < 1 ? std::nullopt : std::optional(inLine.text[at]);
    options.folded[at] = foldedIsLine ? inLine.text[at] : inFolded.text[at];
  }
}

// The number (1-based) of the option that carries `correctAnswer`: the last one that
// equals it exactly; when none does, the last one that equals it folded (options retyped
// in another width or case). 0 when none, or when its number has no letter.
int32_t findAnswerOption(const Options& options, std::string_view correctAnswer,
                         const TextList& letters) {
  const int32_t count = std::min(options.count, listSize(letters));
  for (int32_t i = count; i >= 1; --i) {
    const std::optional<std::string_view>& raw = options.raw[static_cast<size_t>(i - 1)];
    if (raw && *raw == correctAnswer) return i;
  }
  Text made;
  std::string_view wanted = correctAnswer;
  if (!isComparedForm(correctAnswer)) wanted = made = normalizeAnswer(correctAnswer);
  for (int32_t i = count; i >= 1; --i) {
    if (options.folded[static_cast<size_t>(i - 1)] == wanted) return i;
  }
  return 0;
}

// The option the pupil's letter names, for the class statistics.
std::string_view chosenOptionText(const Options& options, std::string_view comparableAnswer,
                                  std::span<const Text> comparableLetters) {
  if (comparableAnswer.empty()) return {};
  const size_t count = std::min(static_cast<size_t>(options.count), comparableLetters.size());
  for (size_t i = 0; i < count; ++i) {
    if (comparableLetters[i] != comparableAnswer) continue;
    return options.raw[i] ? *options.raw[i] : options.folded[i];
  }
  return {};
}

// A question the fast path leaves to the rule, with what the rule needs of it.
struct Unsettled {
  size_t mark;  // its place among the marks of the part (of the sheet, once joined)
  std::string_view questionLine, optionLine;
  size_t place;
};

// The second walk: marks every question of one sheet, as markQuestion does when the
// usual reading decides as it stands (see there). The others get a mark that keeps
// their place and are noted as unsettled.
struct MarkedPart {
  QuestionMarks questions;
  std::vector<Unsettled> unsettled;
};

// What the second walk needs besides the sheet.
struct MarkingContext {
  std::string_view keyText;
  std::span<const std::string_view> keyLines;
  const KeyChains& chains;
  const Settings& settings;
  std::span<const Text> comparableLetters;
};

MarkedPart markPart(std::string_view sheetText, const AskedSheet& asked, const SheetPart& part,
                    size_t room, const MarkingContext& context) {
  const std::span<const std::string_view> keyLines = context.keyLines;
  const KeyChains& chains = context.chains;
  const Settings& settings = context.settings;
  const std::span<const Text> comparableLetters = context.comparableLetters;
  MarkedPart marked{QuestionMarks(context.keyText), {}};
  QuestionMarks& questions = marked.questions;
  questions.reserve(room);

  // What a pair leads to in the key is asked for ahead of its turn: the question's
  // lines first, then the first line's view and the line after it, then its bytes.
  const size_t end = part.pairsBefore + std::min(part.pairs, asked.pairs() - part.pairsBefore);
  auto linesAhead = [&](size_t pair, size_t places) {
    return pair + places < end ? chains.lines(asked.questions[pair + places]) : KeyChains::Lines();
  };
  PairsAhead pairs(sheetText, settings, nullptr, part);
  Options options;
  const LabelFinder labelFinder(settings);
  std::array<std::string_view, 2> fields;
  Text madeAnswer, readAnswer;
  for (; PairsAhead::Pair* current = pairs.current(); pairs.next()) {
    const size_t pair = current->place - 1;
    if (pair + kMarkingPairsAhead < end) {
      chains.prefetchLines(asked.questions[pair + kMarkingPairsAhead]);
    }
    if (const KeyChains::Lines later = linesAhead(pair, kMarkingKeyLinesAhead); later.first > 0) {
      prefetchBytes(&keyLines[static_cast<size_t>(later.first - 1)]);
      if (later.first != later.last) chains.prefetchNextLine(later.first);
    }
    if (const int32_t later = linesAhead(pair, kMarkingKeyBytesAhead).first; later > 0) {
      prefetchText(keyLines[static_cast<size_t>(later - 1)]);
    }
    const std::string_view questionLine = current->questionLine;
    const std::string_view optionLine = current->optionLine;
    const size_t place = current->place;
    const bool plain = current->plain;
    const QuestionCutView& cut = current->cut;
    QuestionMark mark;
    mark.number = cut.number;
    mark.question = cut.question;
    mark.answer = cut.written;
    // Nearly always a letter already in the form letters are compared in.
    std::string_view comparableAnswer =
        isComparedForm(cut.written) ? cut.written : (madeAnswer = comparableLetter(cut.written));
    // What was written is the answer when it is a letter, or nothing on a line cut in
    // place (which holds no other bracket); else the rule reads it.
    const bool isLetter =
        !comparableAnswer.empty() && std::find(comparableLetters.begin(), comparableLetters.end(),
                                               comparableAnswer) != comparableLetters.end();
    if (!isLetter && !(plain && cut.written.empty())) {
      readAnswer = pupilAnswer(cut.written, cut.question, optionLine, settings);
      mark.answer = readAnswer;
      comparableAnswer = madeAnswer = comparableLetter(readAnswer);
    }
    bool optionsRead = false;  // read once, on the first matching key line
    const KeyChains::Lines chain = chains.lines(asked.questions[pair]);
    for (int32_t k = chain.first; k != 0; k = k == chain.last ? 0 : chains.nextLine(k)) {
      const size_t fieldCount =
          splitTextInto(keyLines[static_cast<size_t>(k - 1)], settings.separator, fields);
      const std::string_view correctAnswer = fieldCount >= 2 ? fields[1] : std::string_view();
      if (correctAnswer.empty()) continue;
      if (!optionsRead) {
        readOptions(optionLine, labelFinder, options);
        optionsRead = true;
      }
      const int32_t option = findAnswerOption(options, correctAnswer, settings.letters);
      if (option == 0) continue;
      mark.rightLetter = listItem(settings.letters, option);
      mark.keyLine = k;
      mark.keyQuestion = fields[0];
      mark.correctAnswer = correctAnswer;
      if (comparableAnswer == comparableLetters[static_cast<size_t>(option - 1)]) {
        mark.outcome = Outcome::Right;
        continue;
      }
      mark.outcome = mark.answer.empty() ? Outcome::Blank : Outcome::Wrong;
      break;
    }
    if (mark.keyLine == 0) {
      marked.unsettled.push_back({questions.size(), questionLine, optionLine, place});
    } else if (optionsRead) {
      mark.chosenOption = chosenOptionText(options, comparableAnswer, comparableLetters);
    }
    questions.push_back(mark);
  }
  return marked;
}

// The second walk over one sheet: its marks in one part, or for a large sheet in two
// halves, the second marked on another thread meanwhile (the chains and the key are
// only read).
std::vector<MarkedPart> markSheetParts(std::string_view sheetText, const AskedSheet& asked,
                                       const MarkingContext& context) {
  std::vector<MarkedPart> parts(1);
  // Sheets of at least two steps' pairs are marked in two halves.
  if (asked.pairs() < 2 * tuning().markingPairsPerStep || asked.splitPoints.size() < 2) {
    parts[0] = markPart(sheetText, asked, SheetPart(), asked.pairs(), context);
    return parts;
  }
  // The split point nearest the middle (the one before the first pair is none).
  auto offMiddle = [&](const SheetPart& point) {
    const size_t half = asked.pairs() / 2;
    return point.pairsBefore > half ? point.pairsBefore - half : half - point.pairsBefore;
  };
  const SheetPart& middle = *std::min_element(
      asked.splitPoints.begin() + 1, asked.splitPoints.end(),
      [&](const SheetPart& a, const SheetPart& b) { return offMiddle(a) < offMiddle(b); });
  SheetPart firstHalf;
  firstHalf.pairs = middle.pairsBefore;
  parts.resize(2);
  runSideBySide([&] { parts[0] = markPart(sheetText, asked, firstHalf, firstHalf.pairs, context); },
                [&] {
                  parts[1] = markPart(sheetText, asked, middle, asked.pairs() - middle.pairsBefore,
                                      context);
                });
  return parts;
}

// The marks of a sheet's parts, joined; the unsettled questions of all parts, with
// their places among the joined marks, into `unsettled`.
SheetMarks joinedMarks(std::vector<MarkedPart>&& parts, std::vector<Unsettled>& unsettled) {
  MarkedPart& first = parts.front();
  unsettled = std::move(first.unsettled);
  for (size_t i = 1; i < parts.size(); ++i) {
    const size_t shift = first.questions.size();
    for (Unsettled later : parts[i].unsettled) {
      later.mark += shift;
      unsettled.push_back(later);
    }
    first.questions.append(std::move(parts[i].questions));
  }
  SheetMarks marks;
  marks.questions = std::move(first.questions);
  return marks;
}

// The lookup for the unsettled questions. The rule is run once over them while it only
// notes the forms it asks for (finding nothing); then one walk over the key finds the
// lines of those forms, and the rule's second run gets them.
class NotedLookup : public KeyLookup {
 public:
  std::vector<int32_t> linesWith(QuestionForm form, std::string_view question) override {
    auto& lines = lines_[form == QuestionForm::Loose ? 1 : 0];
    if (noting_) {
      lines.try_emplace(Text(question));
      return {};
    }
    const auto found = lines.find(Text(question));
    return found == lines.end() ? std::vector<int32_t>() : found->second;
  }

  bool anyNoted() const { return !lines_[0].empty() || !lines_[1].empty(); }

  void findLines(std::span<const std::string_view> keyLines, const Settings& settings) {
    noting_ = false;
    for (size_t k = 0; k < keyLines.size(); ++k) {
      if (keyLines[k].empty()) continue;
      std::array<std::string_view, 1> field;
      splitTextInto(keyLines[k], settings.separator, field);
      for (const QuestionForm form : {QuestionForm::Compared, QuestionForm::Loose}) {
        auto& lines = lines_[form == QuestionForm::Loose ? 1 : 0];
        if (lines.empty()) continue;
        const auto found = lines.find(questionForm(form, field[0], settings));
        if (found != lines.end()) found->second.push_back(static_cast<int32_t>(k + 1));
      }
    }
  }

 private:
  bool noting_ = true;
  std::array<std::unordered_map<Text, std::vector<int32_t>>, 2> lines_;
};

// Marks a sheet's unsettled questions by the rule.
void settle(SheetMarks& marks, std::span<const Unsettled> unsettled, std::string_view keyText,
            std::span<const std::string_view> keyLines, NotedLookup& lookup,
            const Settings& settings) {
  QuestionMarks settled(keyText);
  settled.reserve(marks.questions.size());
  RuleMark ruled;
  size_t next = 0;
  for (size_t i = 0; i < marks.questions.size(); ++i) {
    if (next < unsettled.size() && unsettled[next].mark == i) {
      const Unsettled& question = unsettled[next++];
      markQuestion(question.questionLine, question.optionLine, question.place, keyLines, lookup,
                   settings, ruled);
      settled.push_back(ruled.mark);
      continue;
    }
    settled.push_back(marks.questions[i]);
  }
  marks.questions = std::move(settled);
}

}  // namespace

SheetMarks markAnswers(std::string_view keyText, std::string_view sheetText,
                       const Settings& settings) {
  const std::string_view sheets[] = {sheetText};
  return std::move(markClass(keyText, sheets, settings).front());
}

std::vector<SheetMarks> markClass(std::string_view keyText,
                                  std::span<const std::string_view> sheetTexts,
                                  const Settings& settings) {
  return markClass(keyText, splitLineViews(keyText), sheetTexts, settings);
}

std::vector<SheetMarks> markClass(std::string_view keyText,
                                  std::span<const std::string_view> keyLines,
                                  std::span<const std::string_view> sheetTexts,
                                  const Settings& settings) {
  // The key is read and indexed once for the whole class, for the questions it asks.
  std::vector<bool> reviewed;
  std::vector<size_t> pairsAtMost;
  size_t most = 0;
  for (std::string_view text : sheetTexts) {
    reviewed.push_back(isReviewedSheet(text, settings));
    pairsAtMost.push_back(reviewed.back() ? 0 : mostPairs(text));
    most += pairsAtMost.back();
  }
  std::vector<AskedSheet> asked;
  KeyChains chains = [&] {
    KeyIndex index(most);
    std::deque<Text> made;  // questions the index holds that are not in a sheet as they stand
    auto addQuestions = [&] {
      for (size_t s = 0; s < sheetTexts.size(); ++s) {
        asked.push_back(
            reviewed[s] ? AskedSheet()
                        : addAskedQuestions(sheetTexts[s], pairsAtMost[s], settings, index, made));
      }
    };
    // A large key has its questions read and hashed on a second thread meanwhile, and a
    // large sheet marked alone has the questions of its second half cut there as well.
    const bool readKeyAhead = keyLines.size() >= tuning().keyLinesReadAhead && most > 0;
    const bool sheetInHalves =
        sheetTexts.size() == 1 && pairsAtMost[0] >= 2 * tuning().markingPairsPerStep;
    if (!readKeyAhead && !sheetInHalves) {
      addQuestions();
      return index.indexKey(keyLines, settings.separator);
    }
    KeyIndex::KeyQuestions keyQuestions;
    QuestionsAhead ahead;  // its questions are held by the index until the index goes
    const size_t middle = sheetInHalves ? sheetTexts[0].size() / 2 : 0;
    std::optional<AskedWalk> walk;
    if (sheetInHalves) walk.emplace(sheetTexts[0], pairsAtMost[0], settings, index, made);
    runSideBySide(
        [&] {
          if (sheetInHalves) {
            walk->addBefore(middle);
          } else {
            addQuestions();
          }
        },
        [&] {
          if (readKeyAhead) keyQuestions = KeyIndex::readKeyQuestions(keyLines, settings.separator);
          if (sheetInHalves)
            ahead = cutQuestionsAhead(sheetTexts[0], middle, pairsAtMost[0], settings);
        });
    if (sheetInHalves) {
      walk->addRest(ahead);
      asked.push_back(walk->take());
      std::vector<QuestionsAhead::Pair>().swap(ahead.pairs);  // its questions are in the index
    }
    return index.indexKey(keyLines, settings.separator, readKeyAhead ? &keyQuestions : nullptr);
  }();  // the index and the questions it held go here, before the marking walk

  std::vector<Text> comparableLetters;
  for (const Text& letter : settings.letters.items()) {
    comparableLetters.push_back(comparableLetter(letter));
  }
  const MarkingContext context{keyText, keyLines, chains, settings, comparableLetters};
  std::vector<std::vector<MarkedPart>> parts(sheetTexts.size());
  for (size_t s = 0; s < sheetTexts.size(); ++s) {
    if (!reviewed[s]) parts[s] = markSheetParts(sheetTexts[s], asked[s], context);
  }
  // The chains and the question numbers go before the rule settles what is left and the
  // header is made.
  chains = KeyChains();
  for (AskedSheet& sheet : asked) std::vector<uint32_t>().swap(sheet.questions);

  std::vector<SheetMarks> marks(sheetTexts.size());
  std::vector<std::vector<Unsettled>> unsettled(sheetTexts.size());
  NotedLookup lookup;
  for (size_t s = 0; s < sheetTexts.size(); ++s) {
    if (reviewed[s]) {
      marks[s].alreadyReviewed = true;
      continue;
    }
    marks[s] = joinedMarks(std::move(parts[s]), unsettled[s]);
    marks[s].pupilName = pupilNameBefore(sheetTexts[s].substr(0, asked[s].firstQuestionAt));
    RuleMark noted;
    for (const Unsettled& question : unsettled[s]) {
      markQuestion(question.questionLine, question.optionLine, question.place, keyLines, lookup,
                   settings, noted);
    }
  }
  if (lookup.anyNoted()) {
    lookup.findLines(keyLines, settings);
    for (size_t s = 0; s < sheetTexts.size(); ++s) {
      if (!unsettled[s].empty()) {
        settle(marks[s], unsettled[s], keyText, keyLines, lookup, settings);
      }
    }
  }
  for (SheetMarks& sheet : marks) {
    if (!sheet.alreadyReviewed) sheet.header = reviewHeader(sheet.questions);
  }
  return marks;
}

}  // namespace drill
