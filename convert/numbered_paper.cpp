// A numbered paper, as Notepad saves it after a copy from Word or a web page: numbered
// questions over one or more lines, options on one line, two per line or one per line,
// and the answer on a line of its own, in the question's bracket, or in an answer block.
#include <algorithm>
#include <array>
#include <map>
#include <set>

#include "convert/reading.h"
#include "core/texts.h"

namespace drill::convert {
namespace {

// The first bytes of the labels ("答案", "【解析】") and of the section headings: most
// lines start with none of them and are not matched word by word.
struct FirstBytes {
  std::array<bool, 256> label{}, section{};
};

const FirstBytes& firstBytes() {
  static const FirstBytes first = [] {
    FirstBytes bytes;
    auto mark = [](std::array<bool, 256>& table, const TextList& words) {
      for (const Text& word : words.items()) {
        if (!word.empty()) table[static_cast<unsigned char>(word[0])] = true;
      }
    };
    mark(bytes.label, wordLists().answers);
    mark(bytes.label, wordLists().explanations);
    bytes.label[static_cast<unsigned char>(texts::convertOpenBracket[0])] = true;
    mark(bytes.section, wordLists().sectionNumerals);
    return bytes;
  }();
  return first;
}

// The question numbers of one part of the paper, by value.
class NumberSet {
 public:
  bool contains(int64_t number) const {
    return static_cast<size_t>(number) < has_.size() && has_[static_cast<size_t>(number)];
  }
  void insert(int64_t number) {
    const auto at = static_cast<size_t>(number);
    if (at >= has_.size()) has_.resize(std::max(at + 1, has_.size() * 2));
    has_[at] = true;
    added_.push_back(number);
  }
  void clear() {
    for (const int64_t number : added_) has_[static_cast<size_t>(number)] = false;
    added_.clear();
  }

 private:
  std::vector<bool> has_;
  std::vector<int64_t> added_;
};

// Question numbers run to 999999: a longer run of digits is a year or a sum, not one.
constexpr size_t kNumberDigits = 6;

// Reads the digits at `pos`: their value and how many there were.
size_t readNumber(std::string_view text, size_t& pos, int64_t& number) {
  size_t digits = 0;
  number = 0;
  while (pos < text.size()) {
    const Glyph g = glyphAt(text, pos);
    if (!isDigit(g.ascii)) break;
    if (digits < kNumberDigits) number = number * 10 + (g.ascii - '0');
    ++digits;
    pos += g.size;
  }
  return digits;
}

struct NumberMark {
  int64_t number = 0;
  size_t textStart = 0;
};

// "1." "1、" "1．" "1)" "(1)" "（1）" at the start of a line.
std::optional<NumberMark> questionNumberAt(std::string_view line) {
  // A number starts with a digit or "(", in ASCII or in full width (A3 …): most lines
  // that are none are told by their first byte.
  if (line.empty() || !(isDigit(line[0]) || line[0] == '(' || line[0] == '\xA3')) {
    return std::nullopt;
  }
  size_t pos = 0;
  const bool bracketed = glyphAt(line, 0).ascii == '(';
  if (bracketed) pos += glyphAt(line, 0).size;
  int64_t number = 0;
  const size_t digits = readNumber(line, pos, number);
  if (digits == 0 || digits > kNumberDigits || pos >= line.size()) return std::nullopt;
  const Glyph mark = glyphAt(line, pos);
  const size_t after = pos + mark.size;
  if (bracketed) {
    if (mark.ascii != ')') return std::nullopt;
  } else if (mark.ascii == '.') {
    // "1.5" is a number; "3．1+2=" (a full-width stop) is question 3.
    if (mark.size == 1 && after < line.size() && isDigit(glyphAt(line, after).ascii)) {
      return std::nullopt;
    }
  } else if (mark.ascii != ')' && !line.substr(pos).starts_with(texts::convertEnumerationComma)) {
    return std::nullopt;
  }
  return NumberMark{number, skipBlanks(line, after)};
}

// "一、选择题", "二．判断题（每题2分）": Chinese numerals, then "、" or ".".
bool isSectionHeading(std::string_view line, const FirstBytes& first) {
  if (!first.section[static_cast<unsigned char>(line[0])]) return false;
  size_t pos = 0;
  while (const size_t n = wordAt(line, pos, wordLists().sectionNumerals)) pos += n;
  if (pos == 0 || pos >= line.size()) return false;
  return glyphAt(line, pos).ascii == '.' ||
         line.substr(pos).starts_with(texts::convertEnumerationComma);
}

// A word of `words` at the start of the line, alone or in "【】", followed by a blank, ":"
// or (outside brackets) an ASCII character or nothing: the position after it and its
// colon, or nullopt. "答案是" starts no answer line.
std::optional<size_t> labelAt(std::string_view line, const TextList& words, bool needsColon) {
  size_t pos = 0;
  const bool bracketed = line.starts_with(texts::convertOpenBracket);
  if (bracketed) pos += texts::convertOpenBracket.size();
  const size_t word = wordAt(line, pos, words);
  if (word == 0) return std::nullopt;
  pos += word;
  if (bracketed) {
    if (!line.substr(pos).starts_with(texts::convertCloseBracket)) return std::nullopt;
    pos += texts::convertCloseBracket.size();
  }
  pos = skipBlanks(line, pos);
  if (pos < line.size() && glyphAt(line, pos).ascii == ':') {
    return skipBlanks(line, pos + glyphAt(line, pos).size);
  }
  if (needsColon && !bracketed) return std::nullopt;
  if (pos < line.size() && glyphAt(line, pos).ascii == 0 && !bracketed) return std::nullopt;
  return pos;
}

bool isRangeMark(std::string_view text, size_t pos) {
  const char ascii = glyphAt(text, pos).ascii;
  return ascii == '-' || ascii == '~' || text.substr(pos).starts_with(texts::convertLongDash);
}

bool isLetter(char ascii) { return isUpperLetter(ascii) || (ascii >= 'a' && ascii <= 'z'); }
int32_t letterIndex(char ascii) { return isUpperLetter(ascii) ? ascii - 'A' : ascii - 'a'; }

// One answer block being read: "1-5 BCADB", "1~5 BCADB", "1.B 2.C", "1B 2C".
struct AnswerBlock {
  int32_t line = 0;
  std::vector<std::pair<int64_t, Answer>> entries;
  bool mismatch = false;  // a range whose letters do not fit it
};

// Reads the entries of one line of a block, up to the first thing that is none.
void readBlockLine(std::string_view line, AnswerBlock& block) {
  size_t pos = 0;
  for (;;) {
    while (pos < line.size()) {
      const Glyph g = glyphAt(line, pos);
      if (!isBlank(g.ascii) && g.ascii != ',' && g.ascii != ';') break;
      pos += g.size;
    }
    int64_t first = 0, last = 0;
    const size_t digits = readNumber(line, pos, first);
    if (digits == 0 || digits > kNumberDigits) return;
    pos = skipBlanks(line, pos);
    const bool range = pos < line.size() && isRangeMark(line, pos);
    if (range) {
      pos = skipBlanks(line, pos + glyphAt(line, pos).size);
      const size_t lastDigits = readNumber(line, pos, last);
      if (lastDigits == 0 || lastDigits > kNumberDigits || last < first) {
        block.mismatch = true;
        return;
      }
      pos = skipBlanks(line, pos);
    }
    if (pos < line.size()) {
      const Glyph g = glyphAt(line, pos);
      if (g.ascii == '.' || g.ascii == ':' || g.ascii == ')' ||
          line.substr(pos).starts_with(texts::convertEnumerationComma)) {
        pos = skipBlanks(line, pos + g.size);
      }
    }
    if (range) {
      std::vector<int32_t> letters;
      const int64_t count = last - first + 1;
      for (size_t at = pos; static_cast<int64_t>(letters.size()) < count;) {
        at = skipBlanks(line, at);
        if (at >= line.size() || !isLetter(glyphAt(line, at).ascii)) break;
        letters.push_back(letterIndex(glyphAt(line, at).ascii));
        at += glyphAt(line, at).size;
        pos = at;
      }
      if (static_cast<int64_t>(letters.size()) != count ||
          (pos < line.size() && isLetter(glyphAt(line, pos).ascii))) {
        block.mismatch = true;
        return;
      }
      for (size_t i = 0; i < letters.size(); ++i) {
        block.entries.push_back(
            {first + static_cast<int64_t>(i), Answer{Answer::Kind::Letter, letters[i], {}}});
      }
      continue;
    }
    std::vector<int32_t> letters;
    while (pos < line.size() && isLetter(glyphAt(line, pos).ascii)) {
      letters.push_back(letterIndex(glyphAt(line, pos).ascii));
      pos += glyphAt(line, pos).size;
    }
    if (letters.empty()) return;
    block.entries.push_back({first, letters.size() == 1
                                        ? Answer{Answer::Kind::Letter, letters[0], {}}
                                        : Answer{Answer::Kind::Letters, 0, {}}});
  }
}

// The answer in the question's own bracket, "（ B ）" or "(B)": the last such bracket is
// emptied, so that the sheet does not show it, and gives the answer when no answer line
// did.
void takeBracketAnswer(Draft& draft, Drafts& drafts) {
  const std::string_view q = draft.question;
  // The answer is a capital; "(" is never a trail byte, and "（" starts with A3.
  if (!mayHoldCapital(q)) return;
  if (q.find('(') == std::string_view::npos && q.find('\xA3') == std::string_view::npos) return;
  size_t open = 0, openEnd = 0, close = 0;
  std::optional<Answer> found;
  for (size_t pos = 0; pos < q.size(); pos += glyphAt(q, pos).size) {
    if (glyphAt(q, pos).ascii != '(') continue;
    size_t at = skipBlanks(q, pos + glyphAt(q, pos).size);
    std::vector<int32_t> letters;
    while (at < q.size() && isUpperLetter(glyphAt(q, at).ascii)) {
      letters.push_back(glyphAt(q, at).ascii - 'A');
      at += glyphAt(q, at).size;
    }
    at = skipBlanks(q, at);
    if (letters.empty() || at >= q.size() || glyphAt(q, at).ascii != ')') continue;
    open = pos;
    openEnd = pos + glyphAt(q, pos).size;
    close = at;
    found = letters.size() == 1 ? Answer{Answer::Kind::Letter, letters[0], {}}
                                : Answer{Answer::Kind::Letters, 0, {}};
  }
  if (!found) return;
  draft.question =
      drafts.keep(concatText(q.substr(0, open), q.substr(open, openEnd - open), q.substr(close)));
  if (!draft.answer) draft.answer = found;
}

// Gives the drafts since `pending` the answers of the block by number; a block that does
// not fit them (an entry for no question, a question without an entry) is reported.
void applyBlock(const AnswerBlock& block, std::span<Draft> pending, ConvertedBank& bank) {
  std::map<int64_t, Answer> byNumber;
  bool mismatch = block.mismatch;
  for (const auto& [number, answer] : block.entries) {
    mismatch = !byNumber.emplace(number, answer).second || mismatch;
  }
  std::set<int64_t> numbers;
  for (Draft& draft : pending) {
    numbers.insert(draft.number);
    if (draft.answer) continue;
    const auto entry = byNumber.find(draft.number);
    if (entry == byNumber.end()) {
      mismatch = true;
    } else if (!draft.skip) {
      draft.answer = entry->second;
    }
  }
  for (const auto& entry : byNumber) mismatch = mismatch || !numbers.contains(entry.first);
  if (mismatch) bank.skipped.push_back({block.line, SkipReason::AnswerBlockMismatch});
}

// Whether line `i` starts a question with options: a number, then an option "A" on its
// own line or on one of the next few lines, before anything else numbered. It ends an
// answer block, after which a paper may go on with another part.
bool startsQuestionWithOptions(std::span<const std::string_view> lines, size_t i) {
  const std::string_view line = trimmed(lines[i]);
  const std::optional<NumberMark> mark = questionNumberAt(line);
  if (!mark) return false;
  if (findOptionMarker(line.substr(mark->textStart), 0)) return true;
  constexpr size_t kLookAhead = 6;
  for (size_t j = i + 1; j < lines.size() && j <= i + kLookAhead; ++j) {
    const std::string_view next = trimmed(lines[j]);
    if (next.empty()) continue;
    if (optionMarkerAt(next, 0, 0)) return true;
    if (questionNumberAt(next)) return false;
  }
  return false;
}

}  // namespace

Drafts readNumberedPaper(std::span<const std::string_view> lines, ConvertedBank& bank) {
  const FirstBytes& first = firstBytes();
  Drafts read;
  std::vector<Draft>& drafts = read.items;
  // A question takes a few lines, an option about one: few moves of either.
  drafts.reserve(lines.size() / 4);
  read.options.reserve(lines.size());
  std::optional<size_t> current;
  bool afterAnswer = false, inExplanation = false;
  std::optional<AnswerBlock> block;
  size_t pending = 0;  // the first draft a coming answer block is for
  NumberSet seen;
  int64_t lastNumber = 0;
  int64_t partEnd = 0;  // the last number of the part before, which the next may go on from

  auto finishQuestion = [&] {
    if (current) takeBracketAnswer(drafts[*current], read);
    current.reset();
    afterAnswer = inExplanation = false;
  };
  // A new part of the paper: its numbers start again.
  auto startPart = [&] {
    finishQuestion();
    if (block) {
      applyBlock(*block, std::span(drafts).subspan(pending), bank);
      pending = drafts.size();
      block.reset();
    }
    seen.clear();
    if (lastNumber > 0) partEnd = lastNumber;
    lastNumber = 0;
  };

  for (size_t i = 0; i < lines.size(); ++i) {
    const auto lineNumber = static_cast<int32_t>(i + 1);
    const std::string_view line = trimmed(lines[i]);
    if (line.empty()) continue;
    const bool mayBeLabel = first.label[static_cast<unsigned char>(line[0])];
    if (const std::optional<size_t> value =
            mayBeLabel ? labelAt(line, wordLists().answers, false) : std::nullopt) {
      // "参考答案" alone, or followed by entries, is an answer block; otherwise the
      // current question's answer.
      const std::string_view rest = line.substr(*value);
      AnswerBlock entries{lineNumber, {}, false};
      readBlockLine(rest, entries);
      if (rest.empty() || !entries.entries.empty() || entries.mismatch) {
        finishQuestion();
        if (!block) block = AnswerBlock{lineNumber, {}, false};
        block->entries.insert(block->entries.end(), entries.entries.begin(), entries.entries.end());
        block->mismatch = block->mismatch || entries.mismatch;
      } else if (current && !block) {
        Draft& draft = drafts[*current];
        if (!draft.answer) draft.answer = readAnswerValue(rest);
        afterAnswer = true;
      }
      continue;
    }
    // Inside an answer block numbered lines are answers and headings name its parts,
    // until a question with options starts the paper's next part.
    if (block) {
      if (!startsQuestionWithOptions(lines, i)) {
        readBlockLine(line, *block);
        continue;
      }
      startPart();
    }
    if (isSectionHeading(line, first)) {
      startPart();
      continue;
    }
    if (mayBeLabel && labelAt(line, wordLists().explanations, true)) {
      inExplanation = true;
      continue;
    }
    if (const std::optional<NumberMark> mark = questionNumberAt(line)) {
      finishQuestion();
      Draft& draft = read.add(lineNumber);
      draft.number = mark->number;
      if (seen.contains(mark->number)) {
        draft.skip = SkipReason::NumberRepeated;
      } else {
        // A part starts at 1 or goes on from the part before.
        const bool gap = lastNumber > 0 ? mark->number > lastNumber + 1
                                        : mark->number > 1 && mark->number != partEnd + 1;
        if (gap) {
          bank.skipped.push_back({lineNumber, SkipReason::NumberMissing});
        }
        seen.insert(mark->number);
        lastNumber = mark->number;
      }
      const std::string_view text = line.substr(mark->textStart);
      const std::optional<OptionMarker> options = findOptionMarker(text, 0);
      if (options) {
        draft.question = trimmed(text.substr(0, options->at));
        readOptionLine(text, options->text, 0, read);
      }
      // "冰是（A）" ends in the answer's bracket, which looks like an option marker with
      // nothing after it: that is no option, and the bracket stays in the question.
      if (!options || (draft.optionCount == 1 && read.options.back().empty())) {
        draft.question = text;
        read.options.resize(draft.firstOption);
        draft.optionCount = 0;
      }
      current = drafts.size() - 1;
      continue;
    }
    if (!current || inExplanation) continue;  // a title, or an explanation's next lines
    Draft& draft = drafts[*current];
    const auto next = static_cast<int32_t>(draft.optionCount);
    const std::optional<size_t> optionText = optionMarkerAt(line, 0, next);
    if (optionText && (!afterAnswer || next == 0)) {
      readOptionLine(line, *optionText, next, read);
    } else if (!afterAnswer) {
      appendLine(read, draft.optionCount == 0 ? draft.question : read.options.back(), line);
    }
  }
  startPart();

  const bool any =
      std::any_of(drafts.begin(), drafts.end(), [](const Draft& d) { return d.optionCount > 0; });
  if (!any) return {};
  return read;
}

}  // namespace drill::convert
