// File encodings: detection by byte-order mark and UTF-8 validity, and the byte order of
// UTF-16. The character conversions themselves live in codepage.cpp.
#include "core/encoding.h"

#include <algorithm>

#include "core/codepage.h"

namespace drill {
namespace {

constexpr std::string_view kUtf8Mark = "\xEF\xBB\xBF";
constexpr std::string_view kUtf16LeMark = "\xFF\xFE";
constexpr std::string_view kUtf16BeMark = "\xFE\xFF";

Text utf16BytesToInner(std::string_view bytes, bool bigEndian) {
  // An odd last byte gets no unit here; it becomes U+FFFD below.
  std::u16string units(bytes.size() / 2, u'\0');
  for (size_t i = 0; i < units.size(); ++i) {
    const auto first = static_cast<unsigned char>(bytes[2 * i]);
    const auto second = static_cast<unsigned char>(bytes[2 * i + 1]);
    // For example, the bytes 4E 2D give 0x4E2D big endian, and 2D 4E give the same unit little
    // endian.
    units[i] = static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first);
  }
  // The odd last byte is half a unit: one broken piece.
  if (bytes.size() % 2 != 0) units.push_back(u'\xFFFD');
  return utf16ToInner(units);
}

Bytes innerToUtf16Bytes(std::string_view text, bool bigEndian) {
  const std::u16string units = innerToUtf16(text);
  Bytes out(units.size() * 2, '\0');
  for (size_t i = 0; i < units.size(); ++i) {
    // The unit 0x4E2D gives high 0x4E and low 0x2D, which little endian writes as 2D 4E.
    const auto high = static_cast<char>(units[i] >> 8);
    const auto low = static_cast<char>(units[i] & 0xFF);
    out[2 * i] = bigEndian ? high : low;
    out[2 * i + 1] = bigEndian ? low : high;
  }
  return out;
}

}  // namespace

Encoding detectEncoding(std::string_view bytes) {
  EncodingOfPieces encoding;
  encoding.take(bytes);
  return encoding.encoding();
}

void EncodingOfPieces::take(std::string_view piece) {
  // A byte-order mark counts only at the start of the first piece. A marked text returns at once,
  // and no later piece is scanned.
  if (first_) {
    first_ = false;
    for (const Encoding marked : {Encoding::Utf8Bom, Encoding::Utf16Le, Encoding::Utf16Be}) {
      if (piece.starts_with(byteOrderMark(marked))) {
        isMarked_ = true;
        marked_ = marked;
        return;
      }
    }
  }
  // Once a piece has failed UTF-8 validation, the text stays Cp936, so later pieces need no scan.
  if (isMarked_ || !validUtf8_) return;
  // Pure ASCII reads the same either way, and code page 936 keeps it byte for byte.
  const bool high = std::any_of(piece.begin(), piece.end(),
                                [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
  anyHigh_ = anyHigh_ || high;
  // Only pieces holding a byte >= 0x80 are validated, because pure ASCII is always valid UTF-8.
  if (high) validUtf8_ = isValidUtf8(piece);
}

Encoding EncodingOfPieces::encoding() const {
  if (isMarked_) return marked_;
  // Valid UTF-8 with no high byte at all is reported as Cp936, since both forms read those bytes
  // the same way.
  return anyHigh_ && validUtf8_ ? Encoding::Utf8 : Encoding::Cp936;
}

size_t byteOrderMarkLength(Encoding encoding) { return byteOrderMark(encoding).size(); }

std::string_view byteOrderMark(Encoding encoding) {
  switch (encoding) {
    case Encoding::Utf8Bom:
      return kUtf8Mark;
    case Encoding::Utf16Le:
      return kUtf16LeMark;
    case Encoding::Utf16Be:
      return kUtf16BeMark;
    case Encoding::Cp936:
    case Encoding::Utf8:
      break;
  }
  return {};
}

Text decodeText(std::string_view bytes, Encoding encoding) {
  const std::string_view mark = byteOrderMark(encoding);
  // For Utf8, the mark is empty, so a leading EF BB BF in such a file is kept as the character
  // U+FEFF.
  if (!mark.empty() && bytes.starts_with(mark)) bytes.remove_prefix(mark.size());
  switch (encoding) {
    case Encoding::Cp936:
      return Text(bytes);
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
      return utf8ToInner(bytes);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
      return utf16BytesToInner(bytes, encoding == Encoding::Utf16Be);
  }
  // This is reached only for a value outside the listed enumerators; the bytes are then taken as
  // code page 936.
  return Text(bytes);
}

Bytes encodeText(std::string_view text, Encoding encoding) {
  switch (encoding) {
    case Encoding::Cp936:
      return innerToCp936(text);
    case Encoding::Utf8:
    case Encoding::Utf8Bom:
      return innerToUtf8(text);
    case Encoding::Utf16Le:
    case Encoding::Utf16Be:
      return innerToUtf16Bytes(text, encoding == Encoding::Utf16Be);
  }
  return innerToCp936(text);
}

Encoding sheetEncodingFor(Encoding bankEncoding) {
  // UTF-8 banks without a mark, as well as UTF-16 banks, get sheets in UTF-8 with a mark.
  return bankEncoding == Encoding::Cp936 ? Encoding::Cp936 : Encoding::Utf8Bom;
}

}  // namespace drill
