// Texts: code-page-936 byte strings and the operations the handlers are written against.
//
// A Text holds GBK bytes and no NUL byte. Lengths and positions count bytes; positions
// start at 1 and -1 means "not found". Operations that walk characters treat a byte
// >= 0x80 as the lead byte of a two-byte character (whatever follows it), except a lead
// byte that is the very last byte, which is a character of its own. Matches start only
// on character boundaries, because GBK trail bytes can equal "A", ":" or "(".
// No operation changes its arguments, fails or converts to another character set.
#pragma once

#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/list.h"

namespace drill {

// Code-page-936 bytes without NUL. Empty and absent are the same value.
using Text = std::string;
// Bytes of any value, NUL included: whole file contents and the built-in bank.
using Bytes = std::string;

// Number of bytes. Example: textLength("中A") == 3.
int32_t textLength(std::string_view text);

// The bytes from `start` on, at most `length` of them; empty when start < 1,
// start > length of text, or length < 1. Cuts bytes, not characters.
// Example: midText("abcdef", 5, 10) == "ef".
Text midText(std::string_view text, int32_t start, int32_t length);
// The same bytes as a view into `text`.
std::string_view midTextView(std::string_view text, int32_t start, int32_t length);

// Position of the first occurrence of `sought` (case significant), or -1.
// An empty `sought` gives 1 on a non-empty text and -1 on an empty one.
// Example: findText("旻F", "F") == 3 (the trail byte 0x46 of 旻 is no match).
int32_t findText(std::string_view text, std::string_view sought);

// Position of the last occurrence (overlaps count), or -1; empty `sought` as findText.
// Example: findTextReverse("aaa", "aa") == 2.
int32_t findTextReverse(std::string_view text, std::string_view sought);

// Replaces occurrences of `sought`, ignoring ASCII letter case (bytes included), from
// position `start` on (start < 1 means the beginning), at most `count` times (no count:
// no limit; count <= 0: unchanged). Empty text or empty sought: unchanged.
// Example: replaceSubtext("a:b:c", ":", "//", 3, 1) == "a:b//c".
Text replaceSubtext(std::string_view text, std::string_view sought, std::string_view replacement,
                    int32_t start, std::optional<int32_t> count = std::nullopt);

// Pieces between exact occurrences of `separator`. Empty text: no pieces; empty
// separator: the whole text; a separator at the very end gives no empty last piece.
// Example: splitText("a////b", "//") == {"a", "", "b"}.
TextList splitText(std::string_view text, std::string_view separator);
// The same pieces as views into `text`, which must outlive them.
std::vector<std::string_view> splitTextViews(std::string_view text, std::string_view separator);
// The first pieces written into `pieces`, without allocating: the walk stops when
// `pieces` is full. Gives how many were written.
size_t splitTextInto(std::string_view text, std::string_view separator,
                     std::span<std::string_view> pieces);
// How many pieces splitText gives, without making them, counting no further than
// `limit`. Example: countTextPieces("a////b//", "//") == 3.
size_t countTextPieces(std::string_view text, std::string_view separator,
                       size_t limit = std::numeric_limits<size_t>::max());

// Lines of a text: a line ends at CR LF or at a lone LF, and a CR right before the LF
// is not part of the line. Otherwise as splitText: no empty last line after a final
// break, an empty line for a blank line. Example: splitLines("a\nb\r\n\r\nc") == {"a","b","","c"}.
TextList splitLines(std::string_view text);
// The same lines as views into `text`, which must outlive them. A text of
// tuning().textBytesForTwoHalves or more is cut in two halves at once.
std::vector<std::string_view> splitLineViews(std::string_view text);
// Where a text may be cut in two for work on its lines side by side: after the first LF
// at or after its middle; its size when there is none. Example: lineCutNearMiddle("ab\ncd\n")
// == 3.
size_t lineCutNearMiddle(std::string_view text);

// How many bytes of `text` equal `byte`, many at a time: counting the lines of a bank of
// 60 MB should cost next to nothing. Example: countByte("a\nb\n", '\n') == 2.
size_t countByte(std::string_view text, char byte);

// Code-page-936 facts the folds rest on. Only characters whose lead byte is A1 (the
// ideographic space, "～", "☆", "★") or A3 (the full-width row "！" .. "￣") change
// under toHalfWidth. Example: isWidthFoldLead('\xa3') == true, isWidthFoldLead('A') == false.
inline constexpr std::string_view kWidthFoldLeads = "\xa1\xa3";
constexpr bool isWidthFoldLead(char byte) { return byte == '\xa1' || byte == '\xa3'; }
// The full-width blank "　" (A1 A1), which trimBlanks drops like a space.
inline constexpr std::string_view kFullWidthBlank = "\xa1\xa1";
// A byte from 80 on starts a character of two bytes; every other byte is one on its own.
constexpr bool isLeadByte(char byte) { return static_cast<unsigned char>(byte) >= 0x80; }
// Bytes in the character that starts at `pos`: 2 at a lead byte, unless it is the last
// byte of the text. Walking a text by it visits exactly the places where its characters
// start. Example: charLength("中A", 0) == 2, charLength("中A", 2) == 1.
constexpr size_t charLength(std::string_view text, size_t pos) {
  return isLeadByte(text[pos]) && pos + 1 < text.size() ? 2 : 1;
}
// Whether every character of `text` is a single byte (no byte is a lead byte), so that
// its bytes may be taken one by one. Example: isSingleByteText("A:") == true.
constexpr bool isSingleByteText(std::string_view text) {
  for (const char byte : text) {
    if (isLeadByte(byte)) return false;
  }
  return true;
}

// ASCII a-z upper-cased; double-byte characters (their trail bytes too) unchanged.
// Example: toUpperText("abcａ") == "ABCａ".
Text toUpperText(std::string_view text);

// Folds full-width forms (row A3), the ideographic space, "～", "☆" and "★" to one byte.
// Never lengthens a text. Example: toHalfWidth("（Ａ）") == "(A)".
Text toHalfWidth(std::string_view text);
// False when toHalfWidth gives `text` back as it is because no byte of it is a width-fold
// lead (most texts of a bank), so that a walk over many texts can skip the copy.
// Example: mayFoldWidth("3+4=( )") == false, mayFoldWidth("（Ａ）") == true.
bool mayFoldWidth(std::string_view text);

// The text without blanks at either end: ASCII space, tab and the full-width blank
// "　" (A1 A1). Blanks inside stay. Example: trimBlanks("　 A B\t") == "A B".
Text trimBlanks(std::string_view text);
// The same as a view into `text`.
std::string_view trimBlanksView(std::string_view text);

// The form in which questions are compared (a sheet's with the key's, a bank's with each other):
// half width first, then ASCII upper case, so "ａ" and "a" both become "A".
Text normalizeQuestion(std::string_view question);

// The form in which option texts and correct answers are compared: ASCII upper
// case first, then half width, so a full-width lower-case letter stays lower case.
// Example: normalizeAnswer("pH值") == "PH值"; normalizeAnswer("ｐ") == "p".
Text normalizeAnswer(std::string_view answer);

// True when both normal forms above leave `text` as it is, so that it can be compared
// without a copy: it holds no byte that starts a folding character (A1, A3) and no
// lower-case ASCII letter. A false answer only means a copy is needed.
bool isComparedForm(std::string_view text);

// n spaces; empty for n <= 0.
Text blankText(int32_t n);

// The texts one after another. Example: concatText("a", "", "b") == "ab".
template <typename... Parts>
Text concatText(const Parts&... parts) {
  Text out;
  out.reserve((std::string_view(parts).size() + ... + 0));
  (out.append(std::string_view(parts)), ...);
  return out;
}

// Byte-wise unsigned comparison: negative, 0 or positive; a prefix is the smaller.
int compareText(std::string_view a, std::string_view b);

// The bytes of the text, no terminator.
Bytes textToBytes(std::string_view text);

// The bytes up to, not including, the first NUL.
Text bytesToText(std::string_view bytes);

// Where the text held in `bytes` ends: before the first NUL or Ctrl-Z (0x1A) that
// stands as a character of its own, or before a lead byte whose next byte is NUL; the
// size of `bytes` when there is none. A 0x1A that is the trail byte of a two-byte
// character ends nothing. Example: textEnd("ab\x1a" "cd") == 2.
size_t textEnd(std::string_view bytes);

}  // namespace drill
