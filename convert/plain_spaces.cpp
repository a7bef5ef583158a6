// The spaces a copy from a web page or Word keeps, as blanks; see reading.h.
#include <array>
#include <optional>
#include <vector>

#include "convert/reading.h"
#include "core/codepage.h"

namespace drill::convert {
namespace {

// The characters withPlainSpaces changes, in the inner form, and the first bytes they
// start with.
struct WebSpaces {
  std::vector<Text> blanks, dropped;
  std::array<bool, 256> first{};
};

const WebSpaces& webSpaces() {
  static const WebSpaces spaces = [] {
    WebSpaces s;
    // No-break, the typographic spaces from en quad to hair, narrow no-break and medium
    // mathematical space; then zero width space, non-joiner, joiner, word joiner and a
    // byte order mark inside the text.
    for (const char* utf8 :
         {"\u00A0", "\u2000", "\u2001", "\u2002", "\u2003", "\u2004", "\u2005", "\u2006", "\u2007",
          "\u2008", "\u2009", "\u200A", "\u202F", "\u205F"}) {
      s.blanks.push_back(utf8ToInner(utf8));
    }
    for (const char* utf8 : {"\u200B", "\u200C", "\u200D", "\u2060", "\uFEFF"}) {
      s.dropped.push_back(utf8ToInner(utf8));
    }
    for (const std::vector<Text>* list : {&s.blanks, &s.dropped}) {
      for (const Text& t : *list) s.first[static_cast<unsigned char>(t[0])] = true;
    }
    return s;
  }();
  return spaces;
}

// The length of the word of `words` at `pos`, or 0.
size_t spaceAt(std::string_view text, size_t pos, const std::vector<Text>& words) {
  for (const Text& word : words) {
    if (text.substr(pos).starts_with(word)) return word.size();
  }
  return 0;
}

}  // namespace

std::optional<Text> withPlainSpaces(std::string_view text) {
  const WebSpaces& spaces = webSpaces();
  // Most texts hold no byte any of them starts with, followed by a byte of their second:
  // a search per first byte tells.
  bool any = false;
  for (int b = 0x80; b < 256 && !any; ++b) {
    if (!spaces.first[static_cast<size_t>(b)]) continue;
    for (size_t at = text.find(static_cast<char>(b)); at != std::string_view::npos && !any;
         at = text.find(static_cast<char>(b), at + 1)) {
      any = spaceAt(text, at, spaces.blanks) > 0 || spaceAt(text, at, spaces.dropped) > 0;
    }
  }
  if (!any) return std::nullopt;
  Text plain;
  plain.reserve(text.size());
  for (size_t pos = 0; pos < text.size();) {
    if (spaces.first[static_cast<unsigned char>(text[pos])]) {
      if (const size_t n = spaceAt(text, pos, spaces.blanks)) {
        plain += ' ';
        pos += n;
        continue;
      }
      if (const size_t n = spaceAt(text, pos, spaces.dropped)) {
        pos += n;
        continue;
      }
    }
    const size_t n = std::min(charLength(text, pos), text.size() - pos);
    plain.append(text.substr(pos, n));
    pos += n;
  }
  return plain;
}

}  // namespace drill::convert
