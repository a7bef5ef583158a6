// Placeholder until the encodings land: everything is code page 936.
#include "core/encoding.h"

namespace drill {
Encoding detectEncoding(std::string_view) { return Encoding::Cp936; }
size_t byteOrderMarkLength(Encoding) { return 0; }
std::string_view byteOrderMark(Encoding) { return {}; }
Text decodeText(std::string_view bytes, Encoding) { return Text(bytes); }
Bytes encodeText(std::string_view text, Encoding) { return Bytes(text); }
Encoding sheetEncodingFor(Encoding bankEncoding) { return bankEncoding; }
}  // namespace drill
