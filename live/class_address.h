// Where pupils reach the class: the machine's IPv4 addresses as the addresses to type,
// and the same address as a QR code for tablets.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/text.h"

namespace drill {

// The IPv4 addresses of the machine's network cards that are up, as "A.B.C.D", each
// once, loopback addresses last; at least "127.0.0.1".
std::vector<std::string> machineIpv4Addresses();

// The address a pupil types. Example: classAddress("192.168.1.5", 8080) ==
// "http://192.168.1.5:8080/".
std::string classAddress(std::string_view ipv4, int port);

// `text` as a QR code drawn in characters for the output box (inner form): "█" for a
// dark module and the full-width blank for a light one, one character per module, a
// quiet zone of two around it, CR LF after each row. Empty when the text is too long.
Text qrCodeText(std::string_view text);

// The same code as an SVG drawing (UTF-8), about `size` pixels wide.
std::string qrCodeSvg(std::string_view text, int size);

}  // namespace drill
