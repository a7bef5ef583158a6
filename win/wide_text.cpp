// UTF-16 for the window: the inner form converts to and from it without loss, and
// wchar_t is a UTF-16 unit on Windows.
#include "win/wide_text.h"

#include "core/codepage.h"

namespace drill {

std::wstring innerToWide(std::string_view text) {
  const std::u16string utf16 = innerToUtf16(text);
  return std::wstring(utf16.begin(), utf16.end());
}

Text wideToInner(std::wstring_view text) {
  return utf16ToInner(
      std::u16string_view(reinterpret_cast<const char16_t*>(text.data()), text.size()));
}

std::wstring nameToWide(const FileName& name) { return name.wide(); }

FileName wideToName(std::wstring_view name) { return FileName::fromWide(name); }

}  // namespace drill
