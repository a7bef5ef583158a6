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

bool isEnumerationComma(std::string_view text, size_t pos) {
  return text.substr(pos).starts_with(texts::convertEnumerationComma);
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

// What the bytes of a field may hold, found in one look at each: a byte that would
// stop the field splitting back as it is (the separator's first byte, CR or LF), or one
// that may start a capital ("A" to "Z", or A3, which leads the full-width forms).
class FieldBytes {
 public:
  static constexpr uint8_t kMayBreak = 1, kMayCapital = 2;

  explicit FieldBytes(std::string_view separator) {
    if (!separator.empty()) kinds_[static_cast<unsigned char>(separator[0])] |= kMayBreak;
    kinds_['\r'] |= kMayBreak;
    kinds_['\n'] |= kMayBreak;
    for (unsigned char c = 'A'; c <= 'Z'; ++c) kinds_[c] |= kMayCapital;
    kinds_[0xA3] |= kMayCapital;
  }
  uint8_t of(std::string_view field) const {
    uint8_t kinds = 0;
    for (const char c : field) kinds |= kinds_[static_cast<unsigned char>(c)];
    return kinds;
  }

 private:
  std::array<uint8_t, 256> kinds_{};
};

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

size_t skipBlanks(std::string_view text, size_t pos) {
  while (pos < text.size()) {
    const Glyph g = glyphAt(text, pos);
    if (!isBlank(g.ascii)) break;
    pos += g.size;
  }
  return pos;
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

size_t wordAt(std::string_view text, size_t pos, const TextList& words) {
  const std::string_view rest = text.substr(std::min(pos, text.size()));
  if (rest.empty()) return 0;
  for (const Text& word : words.items()) {
    // Most words differ in their first byte, which is looked at before the rest.
    if (!word.empty() && word[0] == rest[0] && rest.starts_with(word)) return word.size();
  }
  return 0;
}

const WordLists& wordLists() {
  static const WordLists lists = [] {
    auto split = [](std::string_view list) { return splitText(list, ","); };
    return WordLists{split(texts::convertAnswerWords),     split(texts::convertExplanationWords),
                     split(texts::convertSectionNumerals), split(texts::convertQuestionColumns),
                     split(texts::convertAnswerColumns),   split(texts::convertLetterHeads),
                     split(texts::convertLetterJoiners),   split(texts::convertLetterTails)};
  }();
  return lists;
}

std::optional<Answer> readAnswerValue(std::string_view value) {
  const std::string_view v = trimmed(value);
  if (v.empty()) return std::nullopt;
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

std::optional<size_t> optionMarkerAt(std::string_view line, size_t pos, int32_t letter) {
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
    // After a blank any marker; right after a Chinese character only one that cannot be
    // part of the text: "维生素B、C" is one option, "北京B．上海" two.
    if ((g.ascii == sought || g.ascii == '(') &&
        (isBlank(previous.ascii) || (previous.size > 0 && previous.ascii == 0))) {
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
    // After a blank any marker; right after a Chinese character only one that cannot be
    // part of the text: "维生素B、C" is one option, "北京B．上海" two.
    if (letter < 26 && (g.ascii == 'A' + letter || g.ascii == '(') &&
        (isBlank(previous.ascii) || (previous.size > 0 && previous.ascii == 0))) {
      const std::optional<size_t> optionText = optionMarkerAt(line, pos, letter);
      if (optionText && (isBlank(previous.ascii) || !isEnumerationComma(line, pos + g.size))) {
        drafts.addOption(line.substr(optionStart, optionEnd - optionStart));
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

void takeDrafts(const Drafts& drafts, const Settings& settings, ConvertedBank& bank) {
  const size_t needed = static_cast<size_t>(std::max(listSize(settings.labels), 1));
  const std::string_view separator = settings.separator;
  std::vector<std::string_view> options, fields, pieces;
  const FieldBytes fieldBytes(separator);
  // Joins made of the separator split back only where it is placed; one holding a line
  // break is left to the full check.
  const bool separatorJoinsSurely =
      !separator.empty() && separator.find_first_of("\r\n") == std::string_view::npos;
  // The lines are written into room made once for them all (the sum below bounds them);
  // what is left of it is cut at the end.
  size_t bytes = 0;
  for (const Draft& draft : drafts.items) bytes += draft.question.size() + 2;
  for (const std::string_view option : drafts.options) bytes += option.size() + separator.size();
  size_t end = bank.lines.size();  // where the next line goes
  bank.lines.resize(end + bytes);
  char* const room = bank.lines.data();
  for (const Draft& draft : drafts.items) {
    auto skip = [&](SkipReason reason) { bank.skipped.push_back({draft.line, reason}); };
    if (draft.skip) {
      skip(*draft.skip);
      continue;
    }
    const std::string_view question = trimmed(draft.question);
    options.clear();
    for (const std::string_view option : drafts.optionsOf(draft))
      options.push_back(trimmed(option));
    // Unused option columns, and an "E." with nothing after it, are no options.
    while (!options.empty() && options.back().empty()) options.pop_back();
    if (question.empty()) {
      skip(SkipReason::EmptyText);
      continue;
    }
    if (options.size() < needed) {
      skip(SkipReason::TooFewOptions);
      continue;
    }
    if (std::any_of(options.begin(), options.end(), [](std::string_view o) { return o.empty(); })) {
      skip(SkipReason::EmptyText);
      continue;
    }
    if (!draft.answer) {
      skip(SkipReason::NoAnswer);
      continue;
    }
    if (draft.answer->kind == Answer::Kind::Letters) {
      skip(SkipReason::MultipleAnswers);
      continue;
    }
    size_t correct = options.size();
    if (draft.answer->kind == Answer::Kind::Letter) {
      correct = static_cast<size_t>(draft.answer->letter);
    } else {
      const Text sought = normalizeAnswer(draft.answer->text);
      correct = static_cast<size_t>(
          std::find_if(options.begin(), options.end(),
                       [&](std::string_view o) { return normalizeAnswer(o) == sought; }) -
          options.begin());
    }
    if (correct >= options.size()) {
      skip(SkipReason::AnswerNamesNoOption);
      continue;
    }

    fields.assign({question, options[correct]});
    for (size_t i = 0; i < options.size(); ++i) {
      if (i != correct) fields.push_back(options[i]);
    }
    char* out = room + end;
    for (size_t i = 0; i < fields.size(); ++i) {
      if (i > 0) out = std::copy(separator.begin(), separator.end(), out);
      out = std::copy(fields[i].begin(), fields[i].end(), out);
    }
    // The line must split back into exactly these fields, under the window's separator,
    // and hold no line break: a field holding the separator, or ending in its first
    // bytes, would move the answers. It surely does when no field is empty or holds the
    // separator's first byte or a line break, and each join starts a character;
    // otherwise the line is split again to tell.
    bool surely = separatorJoinsSurely;
    bool mayHoldCapital = false;
    for (size_t i = 0; i < fields.size() && surely; ++i) {
      const uint8_t kinds = fieldBytes.of(fields[i]);
      surely = !fields[i].empty() && (kinds & FieldBytes::kMayBreak) == 0 &&
               (i + 1 == fields.size() || endsOnCharacter(fields[i]));
      mayHoldCapital = mayHoldCapital || (i > 0 && (kinds & FieldBytes::kMayCapital) != 0);
    }
    const std::string_view line(room + end, static_cast<size_t>(out - (room + end)));
    if (!surely) {
      pieces.resize(fields.size() + 1);
      pieces.resize(splitTextInto(line, separator, pieces));
      if (pieces != fields || line.find_first_of("\r\n") != std::string_view::npos) {
        skip(SkipReason::HoldsSeparator);
        continue;
      }
      mayHoldCapital = true;
    }
    // An option naming others holds a capital, so options without one name none.
    const auto count = static_cast<int32_t>(options.size());
    if (mayHoldCapital && std::any_of(options.begin(), options.end(), [&](std::string_view o) {
          return namesOtherOptions(o, count);
        })) {
      bank.letterOptionLines.push_back(draft.line);
    }
    *out++ = '\r';
    *out++ = '\n';
    end = static_cast<size_t>(out - room);
    ++bank.taken;
    bank.sourceLines.push_back(draft.line);
  }
  bank.lines.resize(end);
}

}  // namespace drill::convert
