// A numbered paper, as Notepad saves it after a copy from Word or a web page: numbered
// questions over one or more lines, options on one line, two per line or one per line,
// and the answer on a line of its own, in the question's bracket, or in an answer block.
#include <algorithm>
#include <array>
#include <deque>
#include <map>
#include <set>

#include "convert/reading.h"
#include "core/texts.h"

namespace drill::convert {
namespace {

// The first bytes of the labels ("答案", "【解析】") and of the section headings: most
// lines start with none of them and are not matched word by word.
struct FirstBytes {
  std::array<bool, 256> label{}, section{}, numberRow{};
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
    mark(bytes.label, wordLists().chosen);
    mark(bytes.label, wordLists().givenAnswers);
    bytes.label[static_cast<unsigned char>(texts::convertOpenBracket[0])] = true;
    mark(bytes.section, wordLists().sectionNumerals);
    mark(bytes.section, wordLists().romanNumerals);
    mark(bytes.section, wordLists().latinRomanNumerals);
    mark(bytes.numberRow, wordLists().numberRows);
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
  std::optional<int32_t> letter;  // the answer's letter in a bracket before the number
};

// "第1题：" "第2题" at the start of a line, as online quizzes number their questions.
[[gnu::noinline]] std::optional<NumberMark> ordinalNumberAt(std::string_view line) {
  if (!line.starts_with(texts::convertQuestionOrdinal)) return std::nullopt;
  size_t pos = texts::convertQuestionOrdinal.size();
  int64_t number = 0;
  const size_t digits = readNumber(line, pos, number);
  if (digits == 0 || digits > kNumberDigits ||
      !line.substr(pos).starts_with(texts::convertQuestionUnit)) {
    return std::nullopt;
  }
  pos += texts::convertQuestionUnit.size();
  if (pos < line.size()) {
    const Glyph mark = glyphAt(line, pos);
    if (mark.ascii == ':' || mark.ascii == '.' || isEnumerationComma(line, pos)) pos += mark.size;
  }
  return NumberMark{number, skipBlanks(line, pos), {}};
}

std::optional<NumberMark> frontBracketNumberAt(std::string_view line);
std::optional<NumberMark> taggedNumberAt(std::string_view line);

// "1." "1、" "1．" "1)" "(1)" "（1）" and "第1题" at the start of a line, and those after
// an English paper's bracket for the answer ("(   ) 1." "（ B ）1．") when `front` allows.
std::optional<NumberMark> questionNumberAt(std::string_view line, bool front = true) {
  // A number starts with a digit or "(", in ASCII or in full width (A3 …), or with "第":
  // most lines that are none are told by their first byte.
  if (line.empty()) return std::nullopt;
  if (!(isDigit(line[0]) || line[0] == '(' || line[0] == '\xA3')) {
    if (line[0] == texts::convertQuestionOrdinal[0]) return ordinalNumberAt(line);
    // "【单选题】1. …", "[单选题] 1. …"
    const bool tagged = line[0] == '[' || line[0] == texts::convertOpenBracket[0];
    return tagged && front ? taggedNumberAt(line) : std::nullopt;
  }
  size_t pos = 0;
  const bool bracketed = glyphAt(line, 0).ascii == '(';
  if (bracketed) pos += glyphAt(line, 0).size;
  int64_t number = 0;
  const size_t digits = readNumber(line, pos, number);
  if (digits == 0 && bracketed && front) {
    if (std::optional<NumberMark> tagged = taggedNumberAt(line)) return tagged;
    return frontBracketNumberAt(line);
  }
  if (digits == 0 || digits > kNumberDigits) return std::nullopt;
  pos = skipBlanks(line, pos);  // "1 . …" as some papers space it
  if (pos >= line.size()) return std::nullopt;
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
  return NumberMark{number, skipBlanks(line, after), {}};
}

// "(   ) 1. There ___ a book." "（ B ）1．…": English papers put the pupil's bracket in
// front of the number. It is no part of the question; a capital in it is the answer.
// Out of the line's loop, which meets "(" first on few lines.
[[gnu::noinline]] std::optional<NumberMark> frontBracketNumberAt(std::string_view line) {
  size_t pos = skipBlanks(line, glyphAt(line, 0).size);
  std::optional<int32_t> letter;
  if (pos < line.size() && isUpperLetter(glyphAt(line, pos).ascii)) {
    letter = glyphAt(line, pos).ascii - 'A';
    pos = skipBlanks(line, pos + glyphAt(line, pos).size);
  }
  if (pos >= line.size() || glyphAt(line, pos).ascii != ')') return std::nullopt;
  pos = skipBlanks(line, pos + glyphAt(line, pos).size);
  std::optional<NumberMark> mark = questionNumberAt(line.substr(pos), false);
  if (!mark) return std::nullopt;
  mark->textStart += pos;
  mark->letter = letter;
  return mark;
}

// The length of a tag of the question's type at the start of `text` ("【单选题】",
// "（单选）", "[多选题]") with the blanks after it, or 0.
size_t typeTagLength(std::string_view text) {
  if (text.empty()) return 0;
  std::string_view close;
  size_t pos = 0;
  if (text.starts_with(texts::convertOpenBracket)) {
    close = texts::convertCloseBracket;
    pos = texts::convertOpenBracket.size();
  } else {
    const Glyph open = glyphAt(text, 0);
    if (open.ascii != '(' && open.ascii != '[') return 0;
    close = open.ascii == '(' ? ")" : "]";
    pos = open.size;
  }
  pos = skipBlanks(text, pos);
  const size_t word = wordAt(text, pos, wordLists().questionTypes);
  if (word == 0) return 0;
  pos = skipBlanks(text, pos + word);
  if (pos >= text.size()) return 0;
  const bool closes = close.size() == 1 ? glyphAt(text, pos).ascii == close[0]
                                        : text.substr(pos).starts_with(close);
  if (!closes) return 0;
  return skipBlanks(text, pos + (close.size() == 1 ? glyphAt(text, pos).size : close.size()));
}

// A question number after a tag of the question's type: "【单选题】1. …".
[[gnu::noinline]] std::optional<NumberMark> taggedNumberAt(std::string_view line) {
  const size_t tag = typeTagLength(line);
  if (tag == 0) return std::nullopt;
  std::optional<NumberMark> mark = questionNumberAt(line.substr(tag), false);
  if (mark) mark->textStart += tag;
  return mark;
}

struct SectionMark {
  int32_t numeral = 0;  // "二" is 2, "十一" 11
  size_t textStart = 0;
};

// The part a line starts, as in "一、选择题", "二．判断题（每题2分）", "十一、" or "Ⅱ. 单项选择":
// Chinese or Roman numerals, then "、" or ".". Gives the numeral and where the text after
// the mark starts.
std::optional<SectionMark> readSectionMark(std::string_view line);
std::optional<SectionMark> sectionMarkAt(std::string_view line, const FirstBytes& first) {
  // Most lines start with no numeral's first byte: the walk is left out of the line's loop.
  if (line.empty() || !first.section[static_cast<unsigned char>(line[0])]) return std::nullopt;
  return readSectionMark(line);
}

// The value of the Roman numeral that starts `line` ("Ⅱ", "IV"; the longest of either
// list) and its length, or {0, 0}.
std::pair<int32_t, size_t> romanNumeralAt(std::string_view line) {
  std::pair<int32_t, size_t> found{0, 0};
  for (const TextList* list : {&wordLists().romanNumerals, &wordLists().latinRomanNumerals}) {
    const std::span<const Text> numerals = list->items();
    for (size_t i = 0; i < numerals.size(); ++i) {
      if (numerals[i].size() > found.second && line.starts_with(numerals[i])) {
        found = {static_cast<int32_t>(i) + 1, numerals[i].size()};
      }
    }
  }
  return found;
}

[[gnu::noinline]] std::optional<SectionMark> readSectionMark(std::string_view line) {
  const std::pair<int32_t, size_t> roman = romanNumeralAt(line);
  int32_t value = roman.first;
  size_t pos = roman.second;
  if (pos == 0) {
    const std::span<const Text> numerals = wordLists().sectionNumerals.items();
    int32_t units = 0;
    for (;;) {
      const auto numeral = std::find_if(numerals.begin(), numerals.end(), [&](const Text& word) {
        return !word.empty() && line.substr(pos).starts_with(word);
      });
      if (numeral == numerals.end()) break;
      pos += numeral->size();
      // The list runs from one to ten: "二十一" is two tens and one.
      const auto n = static_cast<int32_t>(numeral - numerals.begin()) + 1;
      if (n == 10) {
        value += (units == 0 ? 1 : units) * 10;
        units = 0;
      } else {
        units = n;
      }
    }
    value += units;
  }
  if (pos == 0 || pos >= line.size()) return std::nullopt;
  const Glyph mark = glyphAt(line, pos);
  if (mark.ascii != '.' && !isEnumerationComma(line, pos)) return std::nullopt;
  return SectionMark{value, skipBlanks(line, pos + mark.size)};
}

// Whether a line starts with a word in "【】".
bool isBracketedLabel(std::string_view line) {
  if (!line.starts_with(texts::convertOpenBracket)) return false;
  const size_t close = line.find(texts::convertCloseBracket);
  return close != std::string_view::npos && close > texts::convertOpenBracket.size();
}

// withoutScore's look past the bracket, out of the line's loop.
[[gnu::noinline]] std::string_view withoutScoreAfterBracket(std::string_view text) {
  size_t pos = skipBlanks(text, glyphAt(text, 0).size);
  int64_t points = 0;
  if (readNumber(text, pos, points) == 0) return text;
  if (pos < text.size() && glyphAt(text, pos).ascii == '.') {
    pos += glyphAt(text, pos).size;
    if (readNumber(text, pos, points) == 0) return text;
  }
  pos = skipBlanks(text, pos);
  if (!text.substr(pos).starts_with(texts::convertScoreUnit)) return text;
  pos = skipBlanks(text, pos + texts::convertScoreUnit.size());
  if (pos >= text.size() || glyphAt(text, pos).ascii != ')') return text;
  return text.substr(skipBlanks(text, pos + glyphAt(text, pos).size));
}

// A question's text without the score in front of it: "（2分）下列…", "(1.5分)…".
std::string_view withoutScore(std::string_view text) {
  // "(" or "（" (A3 A8) first: most questions start with neither.
  if (text.empty() || (text[0] != '(' && text[0] != '\xA3')) return text;
  return glyphAt(text, 0).ascii == '(' ? withoutScoreAfterBracket(text) : text;
}

// A question's text without what a quiz puts in front of it: its score and a tag of its
// type, in either order ("【单选题】（2分）…", "（2分）[单选]…").
std::string_view questionText(std::string_view text) {
  text = withoutScore(text);
  // A tag starts with "【" (A1 BE), "[", "(" or "（" (A3 A8): most questions with none.
  if (text.empty() ||
      (text[0] != '\xA1' && text[0] != '[' && text[0] != '(' && text[0] != '\xA3')) {
    return text;
  }
  const size_t tag = typeTagLength(text);
  return tag == 0 ? text : withoutScore(text.substr(tag));
}

bool isRangeMark(std::string_view text, size_t pos) {
  const char ascii = glyphAt(text, pos).ascii;
  return ascii == '-' || ascii == '~' || text.substr(pos).starts_with(texts::convertLongDash);
}

bool isLetter(char ascii) { return isUpperLetter(ascii) || (ascii >= 'a' && ascii <= 'z'); }
int32_t letterIndex(char ascii) { return isUpperLetter(ascii) ? ascii - 'A' : ascii - 'a'; }

// The letters at `pos` ("B", "b", "AC"), moving `pos` past them: one is the answer's
// letter, more are several answers. Nullopt when no letter stands there.
std::optional<Answer> readLetters(std::string_view text, size_t& pos) {
  std::vector<int32_t> letters;
  while (pos < text.size() && isLetter(glyphAt(text, pos).ascii)) {
    letters.push_back(letterIndex(glyphAt(text, pos).ascii));
    pos += glyphAt(text, pos).size;
  }
  if (letters.empty()) return std::nullopt;
  return letters.size() == 1 ? Answer{Answer::Kind::Letter, letters[0], {}}
                             : Answer{Answer::Kind::Letters, 0, {}};
}

// One entry of an answer block: the answer to question `number` of part `section` (0
// when the block names no part).
struct BlockEntry {
  int64_t number = 0;
  int32_t section = 0;
  Answer answer;
};

// One answer block being read: "1-5 BCADB", "1~5 BCADB", "1.B 2.C", "1B 2C", "（1）B",
// parts named by their numerals ("二、1-5 BCADB"), or a table of numbers over letters.
struct AnswerBlock {
  int32_t line = 0;
  int32_t section = 0;  // the part the next entries are for
  std::vector<BlockEntry> entries;
  bool mismatch = false;  // a range whose letters do not fit it
};

// Whether the character at `pos` stands between a block's entries or a table's cells: a
// blank, ",", ";" or "、".
bool separatesEntries(std::string_view text, size_t pos) {
  const char ascii = glyphAt(text, pos).ascii;
  return isBlank(ascii) || ascii == ',' || ascii == ';' || isEnumerationComma(text, pos);
}

// Reads the entries of one line of a block, up to the first thing that is none.
void readBlockLine(std::string_view line, AnswerBlock& block) {
  size_t pos = 0;
  for (;;) {
    while (pos < line.size() && separatesEntries(line, pos)) pos += glyphAt(line, pos).size;
    const bool bracketed = pos < line.size() && glyphAt(line, pos).ascii == '(';
    if (bracketed) pos += glyphAt(line, pos).size;
    int64_t first = 0, last = 0;
    const size_t digits = readNumber(line, pos, first);
    if (digits == 0 || digits > kNumberDigits) return;
    pos = skipBlanks(line, pos);
    bool range = false;
    if (pos < line.size() && isRangeMark(line, pos)) {
      // "1-5", "1——5"; in "1-B" the dash is the number's mark.
      size_t after = pos;
      while (after < line.size() && isRangeMark(line, after)) after += glyphAt(line, after).size;
      after = skipBlanks(line, after);
      range = after >= line.size() || !isLetter(glyphAt(line, after).ascii);
      pos = after;
    }
    if (range) {
      const size_t lastDigits = readNumber(line, pos, last);
      if (lastDigits == 0 || lastDigits > kNumberDigits || last < first) {
        block.mismatch = true;
        return;
      }
      pos = skipBlanks(line, pos);
    }
    // "1-5题 BCADB"
    if (line.substr(pos).starts_with(texts::convertQuestionUnit)) {
      pos = skipBlanks(line, pos + texts::convertQuestionUnit.size());
    }
    // "（1）B": the closing bracket is taken as the number's mark below.
    if (bracketed && (pos >= line.size() || glyphAt(line, pos).ascii != ')')) return;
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
        block.entries.push_back({first + static_cast<int64_t>(i), block.section,
                                 Answer{Answer::Kind::Letter, letters[i], {}}});
      }
      continue;
    }
    // "1.(B)": the letters in brackets, as the question's own bracket holds them.
    const bool inBrackets = pos < line.size() && glyphAt(line, pos).ascii == '(';
    if (inBrackets) pos = skipBlanks(line, pos + glyphAt(line, pos).size);
    const std::optional<Answer> answer = readLetters(line, pos);
    if (inBrackets) {
      pos = skipBlanks(line, pos);
      if (!answer || pos >= line.size() || glyphAt(line, pos).ascii != ')') return;
      pos += glyphAt(line, pos).size;
    }
    if (!answer) return;
    block.entries.push_back({first, block.section, *answer});
  }
}

// Whether the text at `pos` may start an entry: a digit, or "(" for "（1）B".
bool startsEntry(std::string_view text, size_t pos) {
  if (pos >= text.size()) return false;
  const char ascii = glyphAt(text, pos).ascii;
  return isDigit(ascii) || ascii == '(';
}

// A line of an answer block. A part's numeral in front ("二、1-5 BCADB") names the part
// the entries after it are for, up to the next numeral; a heading ("二、判断题") names the
// part alone, and may have entries after a colon or a blank ("二、判断题：1-5 BCADB",
// "二、判断题 1-5 BCADB"), never inside it ("二、选择题（1-10题）"). Gives whether the line
// named a part.
bool readBlockText(std::string_view line, const FirstBytes& first, AnswerBlock& block) {
  const std::optional<SectionMark> section = sectionMarkAt(line, first);
  if (section) {
    block.section = section->numeral;
    line = line.substr(section->textStart);
    if (!startsEntry(line, 0)) {
      size_t pos = 0;
      Glyph previous;
      for (; pos < line.size(); pos += previous.size) {
        const Glyph g = glyphAt(line, pos);
        if (g.ascii == ':' || (isBlank(previous.ascii) && startsEntry(line, pos))) break;
        previous = g;
      }
      if (pos >= line.size()) return true;
      if (glyphAt(line, pos).ascii == ':') pos = skipBlanks(line, pos + glyphAt(line, pos).size);
      line = line.substr(pos);
    }
  }
  readBlockLine(line, block);
  return section.has_value();
}

// The cells of a table row: its texts between separators (a pasted table's cells are
// apart by tabs).
std::vector<std::string_view> rowCells(std::string_view row) {
  std::vector<std::string_view> cells;
  size_t pos = 0;
  for (;;) {
    while (pos < row.size() && separatesEntries(row, pos)) pos += glyphAt(row, pos).size;
    if (pos >= row.size()) return cells;
    const size_t start = pos;
    while (pos < row.size() && !separatesEntries(row, pos)) pos += glyphAt(row, pos).size;
    cells.push_back(row.substr(start, pos - start));
  }
}

// A table of answers as Word pastes one: a row "题号 1 2 3 4 5" over "答案 A C B A A"
// (given without their first cells). Every number needs a cell of letters under it.
void readAnswerTable(std::string_view numbersRow, std::string_view lettersRow, AnswerBlock& block) {
  const std::vector<std::string_view> numbers = rowCells(numbersRow);
  const std::vector<std::string_view> letters = rowCells(lettersRow);
  if (numbers.size() != letters.size()) block.mismatch = true;
  for (size_t i = 0; i < std::min(numbers.size(), letters.size()); ++i) {
    size_t pos = 0;
    int64_t number = 0;
    const size_t digits = readNumber(numbers[i], pos, number);
    size_t at = 0;
    const std::optional<Answer> answer = readLetters(letters[i], at);
    if (digits == 0 || digits > kNumberDigits || pos != numbers[i].size() || !answer ||
        at != letters[i].size()) {
      block.mismatch = true;
      continue;
    }
    block.entries.push_back({number, block.section, *answer});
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
// not fit them (an entry for no question, a question with options without an entry) is
// reported.
//
// A question takes the first entry not yet taken with its part and number, else one with
// its number and no part named. Parts that number their questions from 1 again are told
// apart by the parts the block names ("一、1-5 … 二、1-5 …") or, when it names none, by
// order: the second entry for 1 is for the second question 1. Only when the block's parts
// are none of the paper's (a paper without headings) is its number enough.
void applyBlock(const AnswerBlock& block, std::span<Draft> pending, ConvertedBank& bank) {
  std::map<std::pair<int32_t, int64_t>, std::deque<size_t>> byPlace;
  std::map<int64_t, std::deque<size_t>> byNumber;
  std::set<int32_t> namedParts;
  for (size_t e = 0; e < block.entries.size(); ++e) {
    const BlockEntry& entry = block.entries[e];
    byPlace[{entry.section, entry.number}].push_back(e);
    byNumber[entry.number].push_back(e);
    if (entry.section != 0) namedParts.insert(entry.section);
  }
  const bool partsAgree = std::any_of(pending.begin(), pending.end(), [&](const Draft& draft) {
    return namedParts.contains(draft.section);
  });
  std::vector<bool> taken(block.entries.size());
  auto takeFirst = [&](std::deque<size_t>& entries) -> std::optional<size_t> {
    while (!entries.empty() && taken[entries.front()]) entries.pop_front();
    if (entries.empty()) return std::nullopt;
    taken[entries.front()] = true;
    return entries.front();
  };
  auto entryFor = [&](const Draft& draft) -> std::optional<size_t> {
    for (const int32_t section : {draft.section, 0}) {
      const auto found = byPlace.find({section, draft.number});
      if (found == byPlace.end()) continue;
      if (const std::optional<size_t> entry = takeFirst(found->second)) return entry;
    }
    const auto found = byNumber.find(draft.number);
    return found == byNumber.end() || partsAgree ? std::nullopt : takeFirst(found->second);
  };
  bool mismatch = block.mismatch;
  for (Draft& draft : pending) {
    const std::optional<size_t> entry = entryFor(draft);
    if (draft.answer) continue;
    if (!entry) {
      // A question without options (a true-or-false or a sum) has no letter to miss.
      mismatch = mismatch || draft.optionCount > 0;
    } else if (!draft.skip) {
      draft.answer = block.entries[*entry].answer;
    }
  }
  mismatch = mismatch || std::find(taken.begin(), taken.end(), false) != taken.end();
  if (mismatch) bank.skipped.push_back({block.line, SkipReason::AnswerBlockMismatch});
}

// The first line from `i` on that holds more than blanks, or lines.size().
size_t nextLineWithText(std::span<const std::string_view> lines, size_t i) {
  while (i < lines.size() && trimmed(lines[i]).empty()) ++i;
  return i;
}

// The rows of an answer table: the numbers after "题号", and the letters on the next
// line with text, after its answer label.
struct TableRows {
  std::string_view numbers, letters;
  size_t lettersLine = 0;
};

// The table whose numbers row is line `i`, or nullopt. Out of the line's loop, which
// meets it once in a paper at most.
[[gnu::noinline]] std::optional<TableRows> answerTableAt(std::span<const std::string_view> lines,
                                                         size_t i, const FirstBytes& first) {
  const std::string_view numbers = trimmed(lines[i]);
  const size_t word = wordAt(numbers, 0, wordLists().numberRows);
  const size_t next = nextLineWithText(lines, i + 1);
  if (word == 0 || next >= lines.size()) return std::nullopt;
  const std::string_view letters = trimmed(lines[next]);
  if (!first.label[static_cast<unsigned char>(letters[0])]) return std::nullopt;
  const std::optional<size_t> value = labelAt(letters, wordLists().answers, false);
  if (!value) return std::nullopt;
  return TableRows{numbers.substr(word), letters.substr(*value), next};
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
  int32_t section = 0;  // the numeral of the part being read
  size_t lettersRow = lines.size();  // the letters row of the answer table last read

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
    // The letters row of an answer table, read with its numbers row.
    if (i == lettersRow) continue;
    const std::string_view line = trimmed(lines[i]);
    if (line.empty()) continue;
    // "题号 1 2 3" over "答案 A B C": a table of answers, in a block or starting one.
    if (first.numberRow[static_cast<unsigned char>(line[0])]) {
      if (const std::optional<TableRows> table = answerTableAt(lines, i, first)) {
        finishQuestion();
        if (!block) block = AnswerBlock{lineNumber, 0, {}, false};
        readAnswerTable(table->numbers, table->letters, *block);
        lettersRow = table->lettersLine;
        continue;
      }
    }
    const bool mayBeLabel = first.label[static_cast<unsigned char>(line[0])];
    if (const std::optional<size_t> value =
            mayBeLabel ? labelAt(line, wordLists().answers, false) : std::nullopt) {
      // "参考答案" alone, or followed by entries or a part's numeral, is an answer block;
      // otherwise the current question's answer.
      const std::string_view rest = line.substr(*value);
      AnswerBlock entries{lineNumber, block ? block->section : 0, {}, false};
      const bool namesPart = readBlockText(rest, first, entries);
      if (rest.empty() || !entries.entries.empty() || entries.mismatch || namesPart) {
        finishQuestion();
        if (!block) block = AnswerBlock{lineNumber, 0, {}, false};
        block->entries.insert(block->entries.end(), entries.entries.begin(), entries.entries.end());
        block->mismatch = block->mismatch || entries.mismatch;
        block->section = entries.section;
      } else if (current && !block) {
        Draft& draft = drafts[*current];
        if (!draft.answer) draft.answer = readAnswerValue(rest);
        afterAnswer = true;
      }
      continue;
    }
    // "故选：B．" ends a worked answer, in the notes after the options.
    if (const std::optional<size_t> value =
            mayBeLabel ? labelAt(line, wordLists().chosen, false) : std::nullopt) {
      if (current && !block) {
        Draft& draft = drafts[*current];
        if (!draft.answer) draft.answer = readAnswerValue(line.substr(*value));
        afterAnswer = true;
      }
      continue;
    }
    // Inside an answer block numbered lines are answers and headings name its parts,
    // until a question with options, or a heading over one, starts the paper's next part.
    const std::optional<SectionMark> heading = sectionMarkAt(line, first);
    if (block) {
      const size_t partStart = heading ? nextLineWithText(lines, i + 1) : i;
      if (partStart >= lines.size() || !startsQuestionWithOptions(lines, partStart)) {
        readBlockText(line, first, *block);
        continue;
      }
      startPart();
    }
    if (heading) {
      startPart();
      section = heading->numeral;
      continue;
    }
    if (mayBeLabel && labelAt(line, wordLists().explanations, true)) {
      inExplanation = true;
      continue;
    }
    // "您的答案：A", as a quiz's result page shows it, is neither question nor option.
    if (mayBeLabel && labelAt(line, wordLists().givenAnswers, true)) continue;
    // Any other "【…】" after the options ("【考点】", "【专题】") starts notes on the
    // question, not more of its last option.
    if (current && drafts[*current].optionCount > 0 && isBracketedLabel(line)) {
      inExplanation = true;
      continue;
    }
    if (const std::optional<NumberMark> mark = questionNumberAt(line)) {
      finishQuestion();
      Draft& draft = read.add(lineNumber);
      draft.number = mark->number;
      draft.section = section;
      if (mark->letter) draft.answer = Answer{Answer::Kind::Letter, *mark->letter, {}};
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
      const std::string_view text = questionText(line.substr(mark->textStart));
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
