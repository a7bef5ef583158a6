// The code page 936 table as Windows itself decodes it (MultiByteToWideChar), so that
// the Windows program reads and writes exactly what every other Windows program does.
#include <windows.h>

#include "core/codepage.h"

namespace drill {
namespace {

constexpr UINT kCodePage936 = 936;

// The one UTF-16 unit `bytes` decode to, or kUnmapped. MB_ERR_INVALID_CHARS makes an
// invalid or unmapped code fail instead of turning into the default character.
char16_t decodeCode(const char* bytes, int length) {
  wchar_t units[4];
  const int count =
      MultiByteToWideChar(kCodePage936, MB_ERR_INVALID_CHARS, bytes, length, units, 4);
  if (count != 1) return Cp936Table::kUnmapped;
  return static_cast<char16_t>(units[0]);
}

}  // namespace

Cp936Table loadSystemCp936Table() {
  Cp936Table table;
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    const char code = static_cast<char>(byte);
    table.single[byte - 0x80] = decodeCode(&code, 1);
  }
  table.pairs.assign(static_cast<size_t>(0xFE - 0x81 + 1) * Cp936Table::kTrailCount,
                     Cp936Table::kUnmapped);
  for (int lead = 0x81; lead <= 0xFE; ++lead) {
    for (int trail = 0x40; trail <= 0xFE; ++trail) {
      const char code[2] = {static_cast<char>(lead), static_cast<char>(trail)};
      table.pairs[static_cast<size_t>(lead - 0x81) * Cp936Table::kTrailCount + (trail - 0x40)] =
          decodeCode(code, 2);
    }
  }
  return table;
}

}  // namespace drill
