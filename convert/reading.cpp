// What the readers share; see reading.h.
#include "convert/reading.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "core/texts.h"

namespace drill::convert {
namespace {

bool isLowerLetter(char ascii) { return ascii >= 'a' && ascii <= 'z'; }

bool isAsciiWordChar(char ascii) {
  return isUpperLetter(ascii) || isLowerLetter(ascii) || isDigit(ascii);
}

// Whether the last character of `text` is not ASCII. The walk goes back over the bytes
// >= 0x80 before the last byte only (a byte after an ASCII byte starts a character), so
// that a question joined from many lines is never walked again from its start.
bool endsWide(std::string_view text) {
  if (text.empty()) return false;
  if (static_cast<unsigned char>(text.back()) >= 0x80) return true;
  size_t leads = 0;
  while (leads + 1 < text.size() &&
         static_cast<unsigned char>(text[text.size() - 2 - leads]) >= 0x80) {
    ++leads;
  }
  return leads % 2 == 1;  // an ASCII-valued trail byte ("丅" is 81 42)
}

// Whether a walk by characters from the start of `text` ends at its end: the run of
// bytes >= 0x80 there pairs up, else its last byte leads a character into what follows.
bool endsOnCharacter(std::string_view text) {
  size_t run = 0;
  while (run < text.size() && static_cast<unsigned char>(text[text.size() - 1 - run]) >= 0x80) {
    ++run;
  }
  return run % 2 == 0;
}

// What a made line holds that may stop it splitting back as it was made: how many of
// its bytes are the separator's first byte, and whether one is a line break. Counted in
// pieces of at most 255 bytes, in a byte each, so that an optimising compiler looks at
// 16 bytes at a time, which it does not with a count in a machine word.
struct LineBytes {
  size_t separatorFirst = 0;
  bool lineBreak = false;
};

LineBytes lineBytes(std::string_view line, char separatorFirst) {
  LineBytes found;
  uint8_t breaks = 0;
  for (size_t start = 0; start < line.size(); start += 255) {
    uint8_t count = 0;
    for (const char c : line.substr(start, 255)) {
      count = static_cast<uint8_t>(count + (c == separatorFirst ? 1 : 0));
      breaks |= (c == '\r' ? 1 : 0) | (c == '\n' ? 1 : 0);
    }
    found.separatorFirst += count;
  }
  found.lineBreak = breaks != 0;
  return found;
}

// Copies `text` to `out` and gives the end of the copy. Bank fields are short, and a call
// to memcpy costs more than their copy: words of eight bytes (the last one overlapping
// the one before), or of four, two and one for a text shorter than eight.
char* copyShort(std::string_view text, char* out) {
  const char* from = text.data();
  const size_t n = text.size();
  auto move = [&](size_t at, auto word) {
    std::memcpy(&word, from + at, sizeof word);
    std::memcpy(out + at, &word, sizeof word);
  };
  if (n >= 8) {
    for (size_t at = 0; at + 8 < n; at += 8) move(at, uint64_t{});
    move(n - 8, uint64_t{});
  } else if (n >= 4) {
    move(0, uint32_t{});
    move(n - 4, uint32_t{});
  } else if (n >= 2) {
    move(0, uint16_t{});
    move(n - 2, uint16_t{});
  } else if (n == 1) {
    out[0] = from[0];
  }
  return out + n;
}

// The first position from `from` on of the byte `a` or `b`, or text.size(). Eight bytes
// at a time: a byte equal to `a` is a zero byte of the word XOR `a` in every byte, which
// the test below marks with its top bit (adding 0x7F to the low seven bits sets the top
// bit of every byte but a zero one, and no carry leaves a byte).
size_t findEitherByte(std::string_view text, size_t from, char a, char b) {
  constexpr uint64_t kLows = 0x7F7F7F7F7F7F7F7F, kOnes = 0x0101010101010101;
  auto zeroBytes = [](uint64_t word) { return ~(((word & kLows) + kLows) | word | kLows); };
  const uint64_t as = kOnes * static_cast<unsigned char>(a);
  const uint64_t bs = kOnes * static_cast<unsigned char>(b);
  size_t pos = from;
  for (; pos + 8 <= text.size(); pos += 8) {
    uint64_t word = 0;
    std::memcpy(&word, text.data() + pos, 8);
    const uint64_t found = zeroBytes(word ^ as) | zeroBytes(word ^ bs);
    if (found != 0) {
      const int bit = std::endian::native == std::endian::little ? std::countr_zero(found)
                                                                 : std::countl_zero(found);
      return pos + static_cast<size_t>(bit / 8);
    }
  }
  for (; pos < text.size(); ++pos) {
    if (text[pos] == a || text[pos] == b) return pos;
  }
  return text.size();
}

}  // namespace

std::string_view trimmedEnds(std::string_view text) {
  const size_t begin = skipBlanks(text, 0);
  size_t end = text.size();
  // Blanks are taken off the end from the back. A run of bytes >= 0x80 starts a
  // character and pairs up from its start, so the bytes right before the end are a
  // blank of their own, and not the trail of a character, when that run pairs up.
  auto highRun = [&](size_t to) {  // bytes >= 0x80 from `begin` on that end at `to`
    size_t run = 0;
    while (to - run > begin && static_cast<unsigned char>(text[to - 1 - run]) >= 0x80) ++run;
    return run;
  };
  while (end > begin) {
    const char last = text[end - 1];
    if (last == ' ' || last == '\t') {
      if (highRun(end - 1) % 2 != 0) break;
      end -= 1;
    } else if (end - begin >= 2 && last == kFullWidthBlank[1] &&
               text[end - 2] == kFullWidthBlank[0] && highRun(end) % 2 == 0) {
      end -= 2;
    } else {
      break;
    }
  }
  return text.substr(begin, end - begin);
}

bool mayHoldCapital(std::string_view text) {
  auto holds = [&](size_t i) {
    const auto b = static_cast<unsigned char>(text[i]);
    const auto next = i + 1 < text.size() ? static_cast<unsigned char>(text[i + 1]) : 0;
    return (b >= 'A' && b <= 'Z') || (b == 0xA3 && next >= 0xC1 && next <= 0xDA);
  };
  // Eight bytes at a time, looking only at the words with a byte from 0x41 to 0x5A
  // (below 0x80, so its top bit is clear and adding 0x3F carries into it only from 0x41
  // on, adding 0x25 only from 0x5B on) or a byte equal to A3 (a zero after the XOR),
  // and then only at the flagged bytes (a borrow may flag a byte after an A3 as well).
  constexpr uint64_t kOnes = 0x0101010101010101, kTops = 0x8080808080808080;
  auto flagged = [](uint64_t word) {
    const uint64_t low = word & ~kTops;
    const uint64_t capital = (low + 0x3F * kOnes) & ~(low + 0x25 * kOnes) & ~word & kTops;
    const uint64_t wide = word ^ (0xA3 * kOnes);
    return capital | ((wide - kOnes) & ~wide & kTops);
  };
  auto wordHolds = [&](size_t at) {  // the eight bytes from `at` on
    uint64_t word = 0;
    std::memcpy(&word, text.data() + at, 8);
    for (uint64_t bits = flagged(word); bits != 0; bits &= bits - 1) {
      const auto byte = static_cast<size_t>(std::countr_zero(bits) / 8);
      if (holds(at + (std::endian::native == std::endian::little ? byte : 7 - byte))) return true;
    }
    return false;
  };
  if (text.size() < 8) {
    for (size_t i = 0; i < text.size(); ++i) {
      if (holds(i)) return true;
    }
    return false;
  }
  for (size_t i = 0; i + 8 <= text.size(); i += 8) {
    if (wordHolds(i)) return true;
  }
  // The bytes after the last whole word, as the text's last eight bytes.
  return text.size() % 8 != 0 && wordHolds(text.size() - 8);
}

const WordLists& wordLists() {
  static const WordLists lists = [] {
    auto split = [](std::string_view list) { return splitText(list, ","); };
    return WordLists{
        split(texts::convertAnswerWords),        split(texts::convertExplanationWords),
        split(texts::convertSectionNumerals),    split(texts::convertRomanNumerals),
        split(texts::convertLatinRomanNumerals), split(texts::convertQuestionColumns),
        split(texts::convertAnswerColumns),      split(texts::convertLetterHeads),
        split(texts::convertLetterJoiners),      split(texts::convertLetterTails),
        split(texts::convertNumberRowWords),     split(texts::convertChosenWords),
        split(texts::convertGivenAnswerWords),   split(texts::convertQuestionTypeWords)};
  }();
  return lists;
}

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

std::optional<Answer> readAnswerValue(std::string_view value) {
  const std::string_view v = trimmed(value);
  if (v.empty()) return std::nullopt;
  // "（D）": the letters in brackets.
  if (glyphAt(v, 0).ascii == '(') {
    const size_t open = glyphAt(v, 0).size;
    size_t close = open;
    while (close < v.size() && glyphAt(v, close).ascii != ')') close += glyphAt(v, close).size;
    const std::string_view inner = trimmed(v.substr(open, close - open));
    if (close < v.size() && !inner.empty() &&
        std::all_of(inner.begin(), inner.end(), [](char c) { return isUpperLetter(c); })) {
      return readAnswerValue(inner);
    }
  }
  // Only the first letter and how many there are matter.
  int32_t first = 0;
  size_t letters = 0;
  bool lower = false;
  size_t pos = 0;
  while (pos < v.size()) {
    const Glyph g = glyphAt(v, pos);
    if (isUpperLetter(g.ascii) || isLowerLetter(g.ascii)) {
      lower = lower || isLowerLetter(g.ascii);
      if (letters++ == 0) first = isLowerLetter(g.ascii) ? g.ascii - 'a' : g.ascii - 'A';
      pos += g.size;
      continue;
    }
    // "A、C", "A,C": a list of letters goes on after the comma.
    const size_t comma = g.ascii == ',' ? 1 : isEnumerationComma(v, pos) ? g.size : 0;
    if (letters > 0 && comma > 0 && pos + g.size < v.size() &&
        isUpperLetter(glyphAt(v, pos + g.size).ascii)) {
      pos += g.size;
      continue;
    }
    break;
  }
  // Letters end where the value ends or at anything but an ASCII letter or digit: "B",
  // "B．北京", "AC"; "Beijing" and "A1" are texts.
  const bool lettersEnd = pos == v.size() || !isAsciiWordChar(glyphAt(v, pos).ascii);
  if (letters > 0 && lettersEnd) {
    if (letters == 1) return Answer{Answer::Kind::Letter, first, {}};
    if (!lower) return Answer{Answer::Kind::Letters, 0, {}};
  }
  return Answer{Answer::Kind::Text, 0, v};
}

void appendLine(Drafts& drafts, std::string_view& text, std::string_view more) {
  more = trimmed(more);
  if (more.empty()) return;
  if (text.empty()) {
    text = more;
    return;
  }
  const bool joinedBefore = !drafts.texts.empty() && drafts.texts.back().data() == text.data() &&
                            drafts.texts.back().size() == text.size();
  Text& joined = joinedBefore ? drafts.texts.back() : drafts.texts.emplace_back(text);
  if (static_cast<unsigned char>(more[0]) < 0x80 && !endsWide(joined)) joined += ' ';
  joined += more;
  text = joined;
}

std::optional<OptionMarker> findOptionMarker(std::string_view text, int32_t letter) {
  if (letter < 0 || letter >= 26) return std::nullopt;
  const char sought = static_cast<char>('A' + letter);
  // Every marker holds its letter, in ASCII or in full width (A3, then the letter + 0x80).
  const char wideTrail = static_cast<char>(sought + 0x80);
  size_t letterAt = findEitherByte(text, 0, sought, '\xA3');
  while (letterAt < text.size() && text[letterAt] != sought &&
         (letterAt + 1 == text.size() || text[letterAt + 1] != wideTrail)) {
    letterAt = findEitherByte(text, letterAt + 1, sought, '\xA3');
  }
  if (letterAt == text.size()) return std::nullopt;
  // No marker starts more than two bytes before its letter ("（A"), so the walk starts
  // after the last byte below 0x80 before that: such a byte always ends a character.
  // The character before the walk is that byte, or the pair it ends when the run of
  // bytes >= 0x80 before it is odd.
  auto high = [&](size_t at) { return static_cast<unsigned char>(text[at]) >= 0x80; };
  size_t start = letterAt >= 2 ? letterAt - 2 : 0;
  while (start > 0 && high(start - 1)) --start;
  Glyph previous;
  if (start > 0) {
    size_t run = 0;
    while (run + 1 < start && high(start - 2 - run)) ++run;
    previous = run % 2 == 0 ? glyphAt(text, start - 1) : glyphAt(text, start - 2);
  }
  for (size_t pos = start; pos < text.size();) {
    const Glyph g = glyphAt(text, pos);
    // After a blank any marker; right after a Chinese character or a closing bracket
    // only one that cannot be part of the text: "维生素B、C" is one option, "北京B．上海"
    // two, and "（ ）A．上海" a question and its first option.
    if ((g.ascii == sought || g.ascii == '(') && mayPrecedeMarker(previous)) {
      const std::optional<size_t> optionText = optionMarkerAt(text, pos, letter);
      if (optionText && (isBlank(previous.ascii) || !isEnumerationComma(text, pos + g.size))) {
        return OptionMarker{pos, *optionText};
      }
    }
    previous = g;
    pos += g.size;
  }
  return std::nullopt;
}

namespace {

// An option's text without a list separator that ends it ("上海；" before "B．北京"), and
// the blanks before that. `text` ends with a whole character, as an option's text before
// the next marker does: a last byte from 0x80 on is the trail of a pair; one below is a
// character of its own when the bytes before it end on a character.
std::string_view beforeListSeparator(std::string_view text) {
  if (text.empty()) return text;
  size_t separator = 0;
  if (static_cast<unsigned char>(text.back()) < 0x80) {
    const bool alone = endsOnCharacter(text.substr(0, text.size() - 1));
    separator = alone && isListSeparator(text.back()) ? 1 : 0;
  } else if (text.size() >= 2 && isListSeparator(glyphAt(text, text.size() - 2).ascii)) {
    separator = 2;
  }
  return separator == 0 ? text : trimmed(text.substr(0, text.size() - separator));
}

}  // namespace

void readOptionLine(std::string_view line, size_t textStart, int32_t firstLetter, Drafts& drafts) {
  // One walk by character over the line finds each next letter's marker in turn (as
  // findOptionMarker would in the rest of the line after the marker before it) and the
  // end of each option's text without the blanks after it; an option's text starts
  // after the blanks that follow its marker.
  size_t optionStart = textStart, optionEnd = textStart;
  int32_t letter = firstLetter + 1;
  Glyph previous;  // none at an option's start
  for (size_t pos = textStart; pos < line.size();) {
    const Glyph g = glyphAt(line, pos);
    // As findOptionMarker: "维生素B、C" is one option, "北京B．上海" two.
    if (letter < 26 && (g.ascii == 'A' + letter || g.ascii == '(') && mayPrecedeMarker(previous)) {
      const std::optional<size_t> optionText = optionMarkerAt(line, pos, letter);
      if (optionText && (isBlank(previous.ascii) || !isEnumerationComma(line, pos + g.size))) {
        drafts.addOption(beforeListSeparator(line.substr(optionStart, optionEnd - optionStart)));
        optionStart = optionEnd = pos = *optionText;
        previous = Glyph{};
        ++letter;
        continue;
      }
    }
    pos += g.size;
    if (!isBlank(g.ascii)) optionEnd = pos;
    previous = g;
  }
  drafts.addOption(line.substr(optionStart, optionEnd - optionStart));
}

namespace {

// Makes the bank lines of drafts one at a time, in order, into room made once for them
// all: a line for each, or a reason.
class LineMaker {
 public:
  LineMaker(const Drafts& drafts, const Settings& settings, ConvertedBank& bank)
      : bank_(bank),
        separator_(settings.separator),
        needed_(static_cast<size_t>(std::max(listSize(settings.labels), 1))),
        end_(bank.lines.size()) {
    // Joins made of the separator split back only where it is placed; one holding a line
    // break is left to the full check.
    separatorJoinsSurely_ =
        !separator_.empty() && separator_.find_first_of("\r\n") == std::string_view::npos;
    separatorFirsts_ = separator_.empty() ? 0 : countByte(separator_, separator_[0]);
    // The sum of the drafts' texts and separators bounds the lines; finish cuts what is
    // left.
    size_t room = 0;
    for (const Draft& draft : drafts.items) room += draft.question.size() + 2;
    for (const std::string_view option : drafts.options) room += option.size() + separator_.size();
    bank_.lines.resize(end_ + room);
  }

  // Takes the next draft, whose options are `draftOptions`: its line, or its reason.
  void take(const Draft& draft, std::span<const std::string_view> draftOptions) {
    auto skip = [&](SkipReason reason) { bank_.skipped.push_back({draft.line, reason}); };
    if (draft.skip) {
      skip(*draft.skip);
      return;
    }
    const std::string_view question = trimmed(draft.question);
    options_.clear();
    for (const std::string_view option : draftOptions) options_.push_back(trimmed(option));
    // Unused option columns, and an "E." with nothing after it, are no options.
    while (!options_.empty() && options_.back().empty()) options_.pop_back();
    if (question.empty()) return skip(SkipReason::EmptyText);
    if (options_.size() < needed_) {
      // The same count for every such question with a choice (a true-or-false question
      // of none counts not), for a hint to set the labels to it.
      const auto count = static_cast<int32_t>(options_.size());
      if (count >= 2) {
        bank_.tooFewOptionsCount = !tooFewSeen_ || bank_.tooFewOptionsCount == count ? count : 0;
        tooFewSeen_ = true;
      }
      return skip(SkipReason::TooFewOptions);
    }
    if (std::any_of(options_.begin(), options_.end(),
                    [](std::string_view o) { return o.empty(); })) {
      return skip(SkipReason::EmptyText);
    }
    if (!draft.answer) return skip(SkipReason::NoAnswer);
    if (draft.answer->kind == Answer::Kind::Letters) return skip(SkipReason::MultipleAnswers);
    size_t correct = options_.size();
    if (draft.answer->kind == Answer::Kind::Letter) {
      correct = static_cast<size_t>(draft.answer->letter);
    } else {
      const Text sought = normalizeAnswer(draft.answer->text);
      correct = static_cast<size_t>(
          std::find_if(options_.begin(), options_.end(),
                       [&](std::string_view o) { return normalizeAnswer(o) == sought; }) -
          options_.begin());
    }
    if (correct >= options_.size()) return skip(SkipReason::AnswerNamesNoOption);

    fields_.clear();
    fields_.push_back(question);
    fields_.push_back(options_[correct]);
    for (size_t i = 0; i < options_.size(); ++i) {
      if (i != correct) fields_.push_back(options_[i]);
    }
    char* const start = bank_.lines.data() + end_;
    char* out = start;
    for (size_t i = 0; i < fields_.size(); ++i) {
      // The separator, a byte or two, is copied without a call.
      if (i > 0) {
        for (const char c : separator_) *out++ = c;
      }
      out = copyShort(fields_[i], out);
    }
    // The line must split back into exactly these fields, under the window's separator,
    // and hold no line break: a field holding the separator, or ending in its first
    // bytes, would move the answers. It surely does when the line holds the separator's
    // first byte only in the separators placed, no line break, and each join starts a
    // character; otherwise the line is split again to tell.
    const std::string_view line(start, static_cast<size_t>(out - start));
    const LineBytes bytesOfLine =
        separatorJoinsSurely_ ? lineBytes(line, separator_[0]) : LineBytes{0, true};
    bool surely = !bytesOfLine.lineBreak &&
                  bytesOfLine.separatorFirst == (fields_.size() - 1) * separatorFirsts_;
    for (size_t i = 0; i + 1 < fields_.size() && surely; ++i) surely = endsOnCharacter(fields_[i]);
    if (!surely) {
      pieces_.resize(fields_.size() + 1);
      pieces_.resize(splitTextInto(line, separator_, pieces_));
      if (pieces_ != fields_ || line.find_first_of("\r\n") != std::string_view::npos) {
        return skip(SkipReason::HoldsSeparator);
      }
    }
    const auto count = static_cast<int32_t>(options_.size());
    if (std::any_of(options_.begin(), options_.end(), [&](std::string_view o) {
          return letterListStarts_[static_cast<unsigned char>(o[0])] && namesOtherOptions(o, count);
        })) {
      bank_.letterOptionLines.push_back(draft.line);
    }
    *out++ = '\r';
    *out++ = '\n';
    end_ += static_cast<size_t>(out - start);
    ++bank_.taken;
    bank_.sourceLines.push_back(draft.line);
  }

  // Cuts what is left of the room after the last line.
  void finish() { bank_.lines.resize(end_); }

 private:
  ConvertedBank& bank_;
  std::string_view separator_;
  size_t needed_ = 0;  // the window's number of labels
  size_t end_ = 0;     // where the next line goes in bank_.lines
  bool separatorJoinsSurely_ = false;
  size_t separatorFirsts_ = 0;  // bytes of the separator that equal its first
  bool tooFewSeen_ = false;     // a question had fewer options than labels
  const std::array<bool, 256>& letterListStarts_ = letterListStarts();
  std::vector<std::string_view> options_, fields_, pieces_;
};

}  // namespace

void takeDrafts(const Drafts& drafts, const Settings& settings, ConvertedBank& bank) {
  LineMaker maker(drafts, settings, bank);
  for (const Draft& draft : drafts.items) maker.take(draft, drafts.optionsOf(draft));
  maker.finish();
}

}  // namespace drill::convert
