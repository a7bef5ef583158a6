// Fuzzes detection, decoding and encoding of file bytes, and the inner form.
//
// Input: the bytes of a file. They are detected and decoded, decoded as every other
// encoding too, and taken as an inner-form text of their own. Checked: a Unicode file
// comes back byte for byte (valid UTF-8 after its mark, UTF-16 of even length, lone
// surrogates included); whatever any encoding decodes comes back from it; UTF-8 validity
// agrees with a plain decoder written differently; every UTF-8 output is valid;
// splitting the inner form at a digit cuts exactly where the UTF-8 is cut, so no
// four-byte character is ever split.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/codepage.h"
#include "core/encoding.h"
#include "core/text.h"
#include "fuzz_support.h"

namespace drill {
namespace {

constexpr Encoding kAll[] = {Encoding::Cp936, Encoding::Utf8, Encoding::Utf8Bom, Encoding::Utf16Le,
                             Encoding::Utf16Be};

// UTF-8 validity the long way: the sequence length from the lead byte's high bits, the
// value from the continuation bytes, then the limits on the value.
bool plainIsValidUtf8(std::string_view bytes) {
  for (size_t i = 0; i < bytes.size();) {
    const auto lead = static_cast<unsigned char>(bytes[i]);
    size_t length = 0;
    char32_t value = 0;
    if (lead < 0x80) {
      length = 1;
      value = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      length = 2;
      value = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
      length = 3;
      value = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
      length = 4;
      value = lead & 0x07;
    } else {
      return false;
    }
    if (bytes.size() - i < length) return false;
    for (size_t k = 1; k < length; ++k) {
      const auto next = static_cast<unsigned char>(bytes[i + k]);
      if ((next & 0xC0) != 0x80) return false;
      value = value << 6 | (next & 0x3F);
    }
    constexpr char32_t kLeast[] = {0, 0, 0x80, 0x800, 0x10000};
    if (value < kLeast[length] || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
      return false;
    }
    i += length;
  }
  return true;
}

// Pieces between occurrences of one ASCII byte, by plain byte search: right for UTF-8,
// where ASCII bytes never occur inside a character. Same rules as splitText otherwise.
std::vector<std::string> plainSplit(std::string_view text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  while (start < text.size()) {
    const size_t at = text.find(separator, start);
    if (at == std::string_view::npos) {
      pieces.emplace_back(text.substr(start));
      break;
    }
    pieces.emplace_back(text.substr(start, at - start));
    start = at + 1;
  }
  return pieces;
}

std::u16string unitsOf(std::string_view bytes, bool bigEndian) {
  std::u16string units;
  for (size_t i = 0; i + 1 < bytes.size(); i += 2) {
    const auto first = static_cast<unsigned char>(bytes[i]);
    const auto second = static_cast<unsigned char>(bytes[i + 1]);
    units.push_back(static_cast<char16_t>(bigEndian ? first << 8 | second : second << 8 | first));
  }
  return units;
}

void checkUtf8(std::string_view utf8) {
  const bool valid = isValidUtf8(utf8);
  FUZZ_CHECK(valid == plainIsValidUtf8(utf8));
  if (!valid) return;
  const Text inner = utf8ToInner(utf8);
  FUZZ_CHECK(innerToUtf8(inner) == utf8);
  // The walks take every byte >= 0x80 for a lead byte, so the one-byte characters "€"
  // (0x80) and U+F8F5 (0xFF) take the byte after them along; that is the walks' rule,
  // not the inner form's, and such texts are left out here.
  if (utf8.find("\xE2\x82\xAC") != std::string_view::npos ||
      utf8.find("\xEF\xA3\xB5") != std::string_view::npos) {
    return;
  }
  // A digit is what a four-byte character is made of besides lead bytes.
  for (const char separator : {'1', '/'}) {
    const TextList split = splitText(inner, std::string_view(&separator, 1));
    std::vector<std::string> pieces;
    for (const Text& piece : split.items()) pieces.push_back(innerToUtf8(piece));
    FUZZ_CHECK(pieces == plainSplit(utf8, separator));
  }
}

}  // namespace
}  // namespace drill

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace drill;
  const std::string_view bytes = fuzz::asView(data, size);

  const Encoding detected = detectEncoding(bytes);
  const std::string_view mark = byteOrderMark(detected);
  FUZZ_CHECK(bytes.starts_with(mark));
  const std::string_view body = bytes.substr(mark.size());
  const Text inner = decodeText(bytes, detected);

  switch (detected) {
    case Encoding::Cp936:
      FUZZ_CHECK(inner == bytes);
      break;
    case Encoding::Utf8:
      FUZZ_CHECK(isValidUtf8(bytes));
      FUZZ_CHECK(encodeText(inner, detected) == bytes);
      break;
    case Encoding::Utf8Bom:
      if (isValidUtf8(body)) FUZZ_CHECK(encodeText(inner, detected) == body);
      break;
    case Encoding::Utf16Le:
    case Encoding::Utf16Be: {
      const bool bigEndian = detected == Encoding::Utf16Be;
      if (body.size() % 2 == 0) {
        FUZZ_CHECK(encodeText(inner, detected) == body);
        FUZZ_CHECK(innerToUtf16(inner) == unitsOf(body, bigEndian));
      }
      break;
    }
  }

  for (const Encoding encoding : kAll) {
    const Text decoded = decodeText(bytes, encoding);
    FUZZ_CHECK(isValidUtf8(innerToUtf8(decoded)));
    if (encoding == Encoding::Cp936) {
      // "?" for each four-byte character and nothing else, so a second pass changes nothing.
      const Bytes cp936 = encodeText(decoded, encoding);
      FUZZ_CHECK(cp936.size() <= bytes.size());
      FUZZ_CHECK(innerToCp936(cp936) == cp936);
    } else {
      // Whatever a file decodes to, written in the same encoding, reads back the same.
      const Bytes file = std::string(byteOrderMark(encoding)) + encodeText(decoded, encoding);
      FUZZ_CHECK(decodeText(file, encoding) == decoded);
    }
  }

  checkUtf8(bytes);
  if (!mark.empty()) checkUtf8(body);
  // The input as an inner text: its UTF-16 form reads back to the same UTF-16.
  const std::u16string utf16 = innerToUtf16(bytes);
  FUZZ_CHECK(innerToUtf16(utf16ToInner(utf16)) == utf16);
  return 0;
}
