// The code page 936 table on systems without the Windows API: ICU's "windows-936-2000"
// converter, which follows Windows' table code for code (0x80 is "€", 0xFF is U+F8F5,
// user-defined codes are the private-use area).
#include <unicode/ucnv.h>

#include <memory>

#include "core/codepage.h"

namespace drill {
namespace {

struct ConverterCloser {
  void operator()(UConverter* converter) const { ucnv_close(converter); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// The one UTF-16 unit that `bytes` decode to as a whole, or kUnmapped. STOP callbacks
// make an illegal or unassigned code an error instead of a substitute, and a code that
// decodes to anything but exactly one unit counts as unmapped too.
char16_t decodeOne(UConverter* converter, const char* bytes, size_t length) {
  ucnv_resetToUnicode(converter);
  UChar units[4];
  UChar* target = units;
  const char* source = bytes;
  UErrorCode status = U_ZERO_ERROR;
  ucnv_toUnicode(converter, &target, units + 4, &source, bytes + length, nullptr, /*flush=*/true,
                 &status);
  if (U_FAILURE(status) || source != bytes + length || target != units + 1) {
    return Cp936Table::kUnmapped;
  }
  return static_cast<char16_t>(units[0]);
}

}  // namespace

Cp936Table loadSystemCp936Table() {
  Cp936Table table;
  table.single.fill(Cp936Table::kUnmapped);
  table.pairs.assign(static_cast<size_t>(0xFE - 0x81 + 1) * Cp936Table::kTrailCount,
                     Cp936Table::kUnmapped);

  UErrorCode status = U_ZERO_ERROR;
  ConverterPtr converter(ucnv_open("windows-936-2000", &status));
  if (U_FAILURE(status)) return table;  // no converter: every code unmapped
  ucnv_setToUCallBack(converter.get(), UCNV_TO_U_CALLBACK_STOP, nullptr, nullptr, nullptr, &status);
  if (U_FAILURE(status)) return table;

  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char one = static_cast<char>(byte);
    table.single[static_cast<size_t>(byte - 0x80)] = decodeOne(converter.get(), &one, 1);
  }
  size_t index = 0;
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail, ++index) {
      const char pair[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      table.pairs[index] = decodeOne(converter.get(), pair, 2);
    }
  }
  return table;
}

}  // namespace drill
