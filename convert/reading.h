// What the readers of the formats share: a walk over characters that sees full-width
// forms as their ASCII ones, the question being read (a draft), and how a draft becomes a
// bank line or a reason. Internal to convert/.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "convert/bank_convert.h"
#include "core/list.h"
#include "core/text.h"
#include "core/texts.h"

namespace drill::convert {

// One character at a position: `ascii` is its ASCII form (an ASCII byte, a full-width form
// such as "Ａ" or "：", the ideographic space as ' '), or 0 for any other character, whose
// `size` bytes are compared as they are. Small, so that a walk keeps it in a register.
struct Glyph {
  char ascii = 0;
  uint32_t size = 0;
};

// The character that starts at `pos` (< text.size()), which must start a character.
inline Glyph glyphAt(std::string_view text, size_t pos) {
  const auto lead = static_cast<unsigned char>(text[pos]);
  if (lead < 0x80) return {static_cast<char>(lead), 1};
  if (pos + 1 >= text.size()) return {0, 1};
  // The same full-width forms toHalfWidth folds; a Chinese character is none of them.
  if (lead != 0xA3 && lead != 0xA1) return {0, 2};
  const auto trail = static_cast<unsigned char>(text[pos + 1]);
  if (lead == 0xA3 && trail >= 0xA1 && trail <= 0xFE) return {static_cast<char>(trail - 0x80), 2};
  if (lead == 0xA1 && trail == 0xA1) return {' ', 2};
  if (lead == 0xA1 && trail == 0xAB) return {'~', 2};
  return {0, 2};
}

inline bool isBlank(char ascii) { return ascii == ' ' || ascii == '\t'; }
inline bool isUpperLetter(char ascii) { return ascii >= 'A' && ascii <= 'Z'; }
inline bool isDigit(char ascii) { return ascii >= '0' && ascii <= '9'; }

// trimmed's walk over the blanks at the ends of a text.
std::string_view trimmedEnds(std::string_view text);

// The text without blanks (space, tab, ideographic space) at either end, as
// trimBlanksView gives it. Only the blanks at its ends are walked, and a text whose first
// and last bytes can be no blank's, as most texts' are, is not walked at all: a blank is
// a space, a tab or the ideographic space (A1 A1).
// Example: trimmed("　a ") == "a".
inline std::string_view trimmed(std::string_view text) {
  auto mayBeBlank = [](char byte) { return byte == ' ' || byte == '\t' || byte == '\xA1'; };
  if (text.empty() || (!mayBeBlank(text.front()) && !mayBeBlank(text.back()))) return text;
  return trimmedEnds(text);
}

// The position after the blanks (space, tab, ideographic space) from `pos` on.
inline size_t skipBlanks(std::string_view text, size_t pos) {
  while (pos < text.size()) {
    const Glyph g = glyphAt(text, pos);
    if (!isBlank(g.ascii)) break;
    pos += g.size;
  }
  return pos;
}

// Whether `text` may hold an ASCII capital or a full-width one ("Ａ" is A3 C1): true
// when a byte is "A" to "Z", or A3 followed by C1 to DA. False means it holds none; true
// only that a walk must tell (the bytes may belong to other characters).
bool mayHoldCapital(std::string_view text);

// Whether one of `words` stands at `pos`; gives the length of the first that does, or 0.
inline size_t wordAt(std::string_view text, size_t pos, const TextList& words) {
  const std::string_view rest = text.substr(std::min(pos, text.size()));
  if (rest.empty()) return 0;
  for (const Text& word : words.items()) {
    // Most words differ in their first byte, which is looked at before the rest.
    if (!word.empty() && word[0] == rest[0] && rest.starts_with(word)) return word.size();
  }
  return 0;
}

// The catalogue's lists of words ("a,b,c"), split once.
struct WordLists {
  TextList answers, explanations, sectionNumerals;   // a paper's labels and headings
  TextList romanNumerals, latinRomanNumerals;        // "Ⅱ." and "II.", one to twelve
  TextList questionColumns, answerColumns;           // a spreadsheet's header
  TextList letterHeads, letterJoiners, letterTails;  // options that name others
  TextList numberRows;                               // an answer table's first column
  TextList chosen;                                   // "故选"
  TextList givenAnswers;                             // "您的答案"
  TextList questionTypes;                            // "单选题", tagged "【单选题】"
};
const WordLists& wordLists();

// A word of `words` at the start of the line, alone or in "【】", followed by a blank, ":"
// or (outside brackets) an ASCII character or nothing: the position after it and its
// colon, or nullopt; with `needsColon`, a word outside brackets needs its colon. "答案是"
// starts no answer line. Example: labelAt("答案：B", answers, true) == 6 (in code page
// 936, after the colon).
std::optional<size_t> labelAt(std::string_view line, const TextList& words, bool needsColon);

// An answer as a paper, a sheet or an Aiken file gives it.
struct Answer {
  enum class Kind { Letter, Letters, Text } kind = Kind::Letter;
  int32_t letter = 0;     // 0 for "A"; for Kind::Letter only
  std::string_view text;  // for Kind::Text only: a view into the value it was read from
};

// Reads an answer value: a single ASCII letter (either case) is a letter; a run of two or
// more capitals ("AC", "A、C") is several letters; anything else non-empty is the
// correct option's text, viewing `value`. Nothing (only blanks): nullopt.
std::optional<Answer> readAnswerValue(std::string_view value);

// A question as it is being read. Its texts are views into the input, or into the texts
// its reader kept (Drafts::texts); its options are `optionCount` views from `firstOption`
// on in Drafts::options.
struct Draft {
  int32_t line = 0;  // the input line it starts on
  int64_t number = 0;
  std::string_view question;
  size_t firstOption = 0, optionCount = 0;
  std::optional<Answer> answer;
  std::optional<SkipReason> skip;  // decided while reading (a repeated number)
  int32_t section = 0;             // the numeral of the paper's part ("二、" is 2), 0 before any
};

// What a reader gives: the drafts, in order, their options one after another (only the
// last draft takes more), and the texts they view that are not in the input as they stand
// (lines joined, a bracket emptied, a spreadsheet's cells). A deque, so that a kept text
// stays where it is while more are kept.
struct Drafts {
  std::vector<Draft> items;
  std::vector<std::string_view> options;
  std::deque<Text> texts;

  // Starts a draft after the others.
  Draft& add(int32_t line) {
    Draft& draft = items.emplace_back();
    draft.line = line;
    draft.firstOption = options.size();
    return draft;
  }
  // Gives the last draft one more option.
  void addOption(std::string_view text) {
    options.push_back(text);
    ++items.back().optionCount;
  }
  std::span<const std::string_view> optionsOf(const Draft& draft) const {
    return std::span(options).subspan(draft.firstOption, draft.optionCount);
  }
  // Keeps `text` and gives a view of it.
  std::string_view keep(Text text) { return texts.emplace_back(std::move(text)); }
};

// Appends a line's text (without its blanks) to a question or option that runs over
// several lines: directly after or before a Chinese character, otherwise after one blank.
// `text` then views the joined text, kept in `drafts` (a text joined before grows in
// place, so that a question of many lines is not copied again for each).
void appendLine(Drafts& drafts, std::string_view& text, std::string_view more);

// The bytes an option that names others by letter may start with: a blank, a capital
// ("A", or A3 for "Ａ") or a head word's first byte ("以上A、B"). An option that starts
// with any other byte, as most do, names none (namesOtherOptions).
const std::array<bool, 256>& letterListStarts();

// Takes the drafts, in order, into `bank`: a line each, or a reason.
void takeDrafts(const Drafts& drafts, const Settings& settings, ConvertedBank& bank);

// Whether the enumeration comma "、" stands at `pos`.
inline bool isEnumerationComma(std::string_view text, size_t pos) {
  return text.substr(pos).starts_with(texts::convertEnumerationComma);
}

// Whether `ascii` parts the options of a line as a list's items are parted: ";" or ","
// ("A.上海；B.北京"), in either width.
inline bool isListSeparator(char ascii) { return ascii == ';' || ascii == ','; }

// Whether an option marker may follow `previous` (the character before it, or none at
// a line's start): a blank, a Chinese character, a closing bracket ("（ ）A．") or a list
// separator. After anything but a blank, a marker "A、" is text ("维生素B、C").
inline bool mayPrecedeMarker(Glyph previous) {
  return isBlank(previous.ascii) || (previous.size > 0 && previous.ascii == 0) ||
         previous.ascii == ')' || isListSeparator(previous.ascii);
}

// The option markers "A." "A、" "A．" "A:" "A：" "A)" "A）" "(A)" "（A）" for `letter`
// (0 for "A") at `pos`: the position of the option's text (after blanks), or nullopt.
// Inline, as the walk over an option line asks at every place that may hold one.
inline std::optional<size_t> optionMarkerAt(std::string_view line, size_t pos, int32_t letter) {
  if (pos >= line.size() || letter < 0 || letter >= 26) return std::nullopt;
  const char sought = static_cast<char>('A' + letter);
  const Glyph g = glyphAt(line, pos);
  size_t after = pos + g.size;
  if (g.ascii == sought) {
    if (after >= line.size()) return std::nullopt;
    const Glyph mark = glyphAt(line, after);
    if (mark.ascii == '.' || mark.ascii == ':' || mark.ascii == ')' ||
        isEnumerationComma(line, after)) {
      return skipBlanks(line, after + mark.size);
    }
    return std::nullopt;
  }
  if (g.ascii != '(' || after >= line.size()) return std::nullopt;
  const Glyph inner = glyphAt(line, after);
  if (inner.ascii != sought) return std::nullopt;
  after += inner.size;
  if (after >= line.size()) return std::nullopt;
  const Glyph close = glyphAt(line, after);
  if (close.ascii != ')') return std::nullopt;
  return skipBlanks(line, after + close.size);
}

// Cuts a line whose marker of `firstLetter` ends at `textStart` (as optionMarkerAt gives
// it) into the options it holds (several when the next letters' markers follow a blank,
// a Chinese character or a list separator) and gives them to the last of `drafts`, each
// without the blanks at its ends and without the list separator before the next marker.
void readOptionLine(std::string_view line, size_t textStart, int32_t firstLetter, Drafts& drafts);

// An option marker found inside a text: where it stands and where its option's text
// starts.
struct OptionMarker {
  size_t at = 0;
  size_t text = 0;
};

// Where the marker of the option `letter` first stands inside `text` after a blank or a
// Chinese character, or nullopt.
std::optional<OptionMarker> findOptionMarker(std::string_view text, int32_t letter);

// The readers: each gives the drafts it read, viewing the lines it was given (which must
// outlive them), and records what it found by line (numbers missing, blocks that do not
// fit) into `bank`. No drafts when the format is not there.
Drafts readNumberedPaper(std::span<const std::string_view> lines, ConvertedBank& bank);
// The lines that close a question of the Aiken form (a question line, its options, an
// answer line): Moodle's "ANSWER: B" only, or also "Answer: B" in any case and a paper's
// answer labels ("答案：B", "【答案】B"), as questions typed without numbers have them.
enum class AnswerLines { Aiken, AikenOrPaper };
// Whether a line starts with such an answer.
bool hasAikenAnswer(std::span<const std::string_view> lines, AnswerLines answers);
Drafts readAiken(std::span<const std::string_view> lines, AnswerLines answers);
// `text` is the whole text, since a quoted cell may hold line breaks.
Drafts readSpreadsheet(std::string_view text);

// The lines (1-based) of a text in our line format whose options name other options by
// letter.
std::vector<int32_t> findLetterOptionLines(std::string_view text, std::string_view separator);

// The text with the spaces a web page or Word puts between words (no-break, en, em,
// thin: characters code page 936 lacks, kept in their four-byte form) as ASCII spaces,
// and the zero-width ones (U+200B to U+200D, U+2060, U+FEFF) left out, so that they
// part options and entries as blanks do and never end up inside a bank line. Lines stay
// where they were. Nullopt when the text holds none, as most texts do.
// Example: withPlainSpaces(utf8ToInner("A.\u00A0北京")) == "A. 北京" in the inner form.
std::optional<Text> withPlainSpaces(std::string_view text);

// Whether the first non-blank line of `text` is a spreadsheet's header row.
bool startsWithSpreadsheetHeader(std::string_view text);
// Whether one of the first few rows that are not blank is a spreadsheet's header row, the
// rows above it titles ("三年级数学题库"). Asked only of a text that is no bank of lines,
// which always wins.
bool hasSpreadsheetHeaderUnderTitles(std::string_view text);

}  // namespace drill::convert
