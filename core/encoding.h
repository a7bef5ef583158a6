// The encodings of the files the program reads and writes, and the conversions between
// a file's bytes and the inner form (core/codepage.h).
#pragma once

#include <string_view>

#include "core/text.h"

namespace drill {

enum class Encoding {
  Cp936,    // code page 936, no byte-order mark
  Utf8,     // UTF-8 without a byte-order mark
  Utf8Bom,  // UTF-8 after EF BB BF
  Utf16Le,  // UTF-16 little endian after FF FE
  Utf16Be,  // UTF-16 big endian after FE FF
};

// How a file's bytes are encoded: a byte-order mark decides; otherwise bytes that are
// valid UTF-8 and hold at least one byte >= 0x80 are UTF-8; otherwise code page 936.
// Example: detectEncoding("\xEF\xBB\xBF") == Encoding::Utf8Bom; detectEncoding("ab") ==
// Encoding::Cp936.
Encoding detectEncoding(std::string_view bytes);

// detectEncoding of bytes taken in pieces, each but the last ending just after an LF (an
// LF is never part of a longer sequence, so each piece is valid UTF-8 exactly when its
// part of the whole is): the first piece's mark decides, else the pieces' bytes.
class EncodingOfPieces {
 public:
  void take(std::string_view piece);
  // Whether later pieces can no longer change the encoding.
  bool decided() const { return isMarked_ || !validUtf8_; }
  Encoding encoding() const;

 private:
  bool first_ = true;
  Encoding marked_ = Encoding::Cp936;
  bool isMarked_ = false, anyHigh_ = false, validUtf8_ = true;
};

// Number of bytes of the encoding's byte-order mark: 3, 2 or 0.
// Example: byteOrderMarkLength(Encoding::Utf16Be) == 2.
size_t byteOrderMarkLength(Encoding encoding);
// The mark itself; empty for Cp936 and Utf8.
// Example: byteOrderMark(Encoding::Utf16Le) == "\xFF\xFE".
std::string_view byteOrderMark(Encoding encoding);

// The inner form of a file's bytes. The encoding's byte-order mark is left out when the
// bytes start with it (one mark; a second is the character U+FEFF). Code page 936 bytes
// come back unchanged. Invalid sequences (and the odd last byte of UTF-16) become
// U+FFFD; a lone surrogate in UTF-16 is kept (see utf16ToInner). Never fails. NUL and
// 0x1A are kept: cutting the text at them is the caller's business (textEnd).
// Example: decodeText("\xEF\xBB\xBF中", Encoding::Utf8Bom) == "\xD6\xD0".
Text decodeText(std::string_view bytes, Encoding encoding);

// The bytes of an inner-form text in `encoding`, without a byte-order mark. Cp936
// gives the inner form with four-byte characters as "?" (innerToCp936). Lossless for
// every other encoding: decodeText(byteOrderMark(e) + encodeText(t, e), e) == t when
// t holds no broken bytes (and, for UTF-8, no lone surrogate, which becomes U+FFFD).
// Example: encodeText("\xD6\xD0", Encoding::Utf16Le) == "\x2D\x4E".
Bytes encodeText(std::string_view text, Encoding encoding);

// The encoding sheets made from a file of `bankEncoding` are written in: code page 936
// for a code-page-936 bank, otherwise UTF-8 with a byte-order mark (so that every
// Windows editor, old or new, opens it right).
// Example: sheetEncodingFor(Encoding::Utf16Le) == Encoding::Utf8Bom.
Encoding sheetEncodingFor(Encoding bankEncoding);

}  // namespace drill
