// Code page 936 <-> UTF-8 through ICU's Windows 936 table.
#include "core/codepage.h"

#include <unicode/ucnv.h>
#include <unicode/ustring.h>

#include <memory>

namespace drill {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

ConverterPtr openCp936() {
  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open("windows-936-2000", &status));
  if (U_FAILURE(status)) return nullptr;
  // The table's own one-byte substitute is 0x1A, which readers of our files take as the
  // end of the text. Setting "?" also clears that one-byte substitute, so invalid bytes
  // in the other direction become U+FFFD instead of U+001A.
  ucnv_setSubstChars(converter.get(), "?", 1, &status);
  ucnv_setFromUCallBack(converter.get(), UCNV_FROM_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                        &status);
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_SUBSTITUTE, nullptr, nullptr, nullptr,
                      &status);
  if (U_FAILURE(status)) return nullptr;
  return converter;
}

// A UConverter keeps conversion state, so each thread has its own, opened once.
UConverter* cp936Converter() {
  thread_local ConverterPtr converter = openCp936();
  return converter.get();
}

}  // namespace

std::string innerToUtf8(std::string_view text) {
  if (text.empty()) return std::string();
  UConverter* converter = cp936Converter();
  if (converter == nullptr) return std::string();

  // Every byte gives at most one UTF-16 unit (the table has no characters beyond the
  // BMP), so one pass suffices.
  std::u16string utf16(text.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t units = ucnv_toUChars(converter, reinterpret_cast<UChar*>(utf16.data()),
                                      static_cast<int32_t>(utf16.size()), text.data(),
                                      static_cast<int32_t>(text.size()), &status);
  if (U_FAILURE(status)) return std::string();
  utf16.resize(static_cast<size_t>(units));

  std::string utf8(utf16.size() * 3, '\0');
  status = U_ZERO_ERROR;
  int32_t bytes = 0;
  u_strToUTF8(utf8.data(), static_cast<int32_t>(utf8.size()), &bytes,
              reinterpret_cast<const UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()),
              &status);
  if (U_FAILURE(status)) return std::string();
  utf8.resize(static_cast<size_t>(bytes));
  return utf8;
}

Text utf8ToInner(std::string_view utf8) {
  if (utf8.empty()) return Text();
  UConverter* converter = cp936Converter();
  if (converter == nullptr) return Text();

  // Invalid UTF-8 becomes "?" already here; at most one UTF-16 unit per input byte.
  std::u16string utf16(utf8.size(), u'\0');
  UErrorCode status = U_ZERO_ERROR;
  int32_t units = 0;
  u_strFromUTF8WithSub(reinterpret_cast<UChar*>(utf16.data()), static_cast<int32_t>(utf16.size()),
                       &units, utf8.data(), static_cast<int32_t>(utf8.size()), u'?', nullptr,
                       &status);
  if (U_FAILURE(status)) return Text();
  utf16.resize(static_cast<size_t>(units));

  // At most two bytes per UTF-16 unit ("?" for each half of an unmappable pair at worst).
  Text out(utf16.size() * 2, '\0');
  status = U_ZERO_ERROR;
  const int32_t bytes = ucnv_fromUChars(converter, out.data(), static_cast<int32_t>(out.size()),
                                        reinterpret_cast<const UChar*>(utf16.data()),
                                        static_cast<int32_t>(utf16.size()), &status);
  if (U_FAILURE(status)) return Text();
  out.resize(static_cast<size_t>(bytes));
  return out;
}

}  // namespace drill

namespace drill {
Text innerToCp936(std::string_view text) { return Text(text); }
}  // namespace drill
