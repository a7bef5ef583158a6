// The machine's addresses and the QR code; see class_address.h.
#include "live/class_address.h"

#include <algorithm>
#include <optional>
#include <qrcodegen.hpp>
#include <stdexcept>

#ifdef _WIN32
#include <winsock2.h>
#include <ws2tcpip.h>
// After winsock2.h, which it needs.
#include <iphlpapi.h>
#else
#include <arpa/inet.h>
#include <ifaddrs.h>
#include <net/if.h>
#include <netinet/in.h>
#endif

namespace drill {
namespace {

bool isLoopback(std::string_view address) { return address.starts_with("127."); }

// The text is copied into a std::string for its NUL-terminated form; any exception from encoding,
// such as text too long at medium error correction, gives nullopt, which both drawings turn into
// an empty result.
std::optional<qrcodegen::QrCode> makeCode(std::string_view text) {
  try {
    return qrcodegen::QrCode::encodeText(std::string(text).c_str(), qrcodegen::QrCode::Ecc::MEDIUM);
  } catch (const std::exception&) {
    return std::nullopt;  // too long for any version
  }
}

// Quiet zone, in modules, on every side of both the character and the SVG drawing.
constexpr int kQuiet = 2;

}  // namespace

std::vector<std::string> machineIpv4Addresses() {
  std::vector<std::string> addresses;
  // Adds an address once, in the order found; an address inet_ntop cannot format is skipped.
  auto add = [&addresses](const in_addr& address) {
    char text[INET_ADDRSTRLEN] = {};
    if (inet_ntop(AF_INET, &address, text, sizeof text) == nullptr) return;
    if (std::find(addresses.begin(), addresses.end(), text) == addresses.end()) {
      addresses.emplace_back(text);
    }
  };
#ifdef _WIN32
  // GetAdaptersAddresses writes the size it needs into `size` on ERROR_BUFFER_OVERFLOW, so the
  // buffer grows and the call is retried, at most three times; any other failure leaves only the
  // loopback address below.
  ULONG size = 16 * 1024;
  std::vector<unsigned char> buffer;
  ULONG status = ERROR_BUFFER_OVERFLOW;
  for (int attempt = 0; attempt < 3 && status == ERROR_BUFFER_OVERFLOW; ++attempt) {
    buffer.resize(size);
    status = GetAdaptersAddresses(
        AF_INET, GAA_FLAG_SKIP_ANYCAST | GAA_FLAG_SKIP_MULTICAST | GAA_FLAG_SKIP_DNS_SERVER,
        nullptr, reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()), &size);
  }
  if (status == NO_ERROR) {
    for (auto* adapter = reinterpret_cast<IP_ADAPTER_ADDRESSES*>(buffer.data()); adapter;
         adapter = adapter->Next) {
      // Adapters that are not up are skipped, as are entries that are not IPv4.
      if (adapter->OperStatus != IfOperStatusUp) continue;
      for (auto* unicast = adapter->FirstUnicastAddress; unicast; unicast = unicast->Next) {
        const sockaddr* address = unicast->Address.lpSockaddr;
        if (address && address->sa_family == AF_INET) {
          add(reinterpret_cast<const sockaddr_in*>(address)->sin_addr);
        }
      }
    }
  }
#else
  ifaddrs* list = nullptr;
  if (getifaddrs(&list) == 0) {
    for (const ifaddrs* entry = list; entry; entry = entry->ifa_next) {
      if (!entry->ifa_addr || entry->ifa_addr->sa_family != AF_INET) continue;
      if (!(entry->ifa_flags & IFF_UP)) continue;
      add(reinterpret_cast<const sockaddr_in*>(entry->ifa_addr)->sin_addr);
    }
    freeifaddrs(list);
  }
#endif
  if (std::find(addresses.begin(), addresses.end(), "127.0.0.1") == addresses.end()) {
    addresses.emplace_back("127.0.0.1");
  }
  std::stable_partition(addresses.begin(), addresses.end(),
                        [](const std::string& a) { return !isLoopback(a); });
  return addresses;
}

std::string classAddress(std::string_view ipv4, int port) {
  return "http://" + std::string(ipv4) + ":" + std::to_string(port) + "/";
}

Text qrCodeText(std::string_view text) {
  const std::optional<qrcodegen::QrCode> code = makeCode(text);
  if (!code) return {};
  static constexpr std::string_view kDark = "\xa8\x80";   // "█" in code page 936
  static constexpr std::string_view kLight = "\xa1\xa1";  // "　"
  Text drawing;
  const int size = code->getSize();
  // The loops run kQuiet modules past each edge, where getModule gives false, so the quiet zone
  // comes out light: a 21-module code draws 25 rows of 25 characters.
  for (int y = -kQuiet; y < size + kQuiet; ++y) {
    for (int x = -kQuiet; x < size + kQuiet; ++x) drawing += code->getModule(x, y) ? kDark : kLight;
    drawing += "\r\n";
  }
  return drawing;
}

std::string qrCodeSvg(std::string_view text, int size) {
  const std::optional<qrcodegen::QrCode> code = makeCode(text);
  if (!code) return {};
  // The viewBox counts modules including the quiet zone, so width and height scale it to `size`
  // pixels; the white rectangle is the background and the quiet zone.
  const int modules = code->getSize() + 2 * kQuiet;
  std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + std::to_string(size) +
                    "\" height=\"" + std::to_string(size) + "\" viewBox=\"0 0 " +
                    std::to_string(modules) + " " + std::to_string(modules) +
                    "\" shape-rendering=\"crispEdges\"><rect width=\"100%\" height=\"100%\" "
                    "fill=\"#fff\"/><path fill=\"#000\" d=\"";
  for (int y = 0; y < code->getSize(); ++y) {
    for (int x = 0; x < code->getSize(); ++x) {
      if (code->getModule(x, y)) {
        // Each dark module is a one-by-one square moved in by kQuiet; a 21-module code gives
        // viewBox 0 0 25 25.
        svg += "M" + std::to_string(x + kQuiet) + "," + std::to_string(y + kQuiet) + "h1v1h-1z";
      }
    }
  }
  svg += "\"/></svg>";
  return svg;
}

}  // namespace drill
