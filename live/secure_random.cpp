// The system's secure random source; see secure_random.h.
#include "live/secure_random.h"

#include <vector>

#ifdef _WIN32
#include <windows.h>
// windows.h first: bcrypt.h needs its types.
#include <bcrypt.h>
#else
#include <sys/random.h>

#include <cerrno>
#endif

namespace drill {
namespace {

// Returns true only when all `size` bytes have been written from the system source.
bool fillRandom(unsigned char* data, size_t size) {
#ifdef _WIN32
  return BCryptGenRandom(nullptr, data, static_cast<ULONG>(size),
                         BCRYPT_USE_SYSTEM_PREFERRED_RNG) == 0;
#else
  size_t filled = 0;
  // getrandom may return fewer bytes than asked, so the loop asks again for the rest; a call cut
  // short by a signal (EINTR) is retried rather than treated as a failure.
  while (filled < size) {
    const ssize_t got = ::getrandom(data + filled, size - filled, 0);
    if (got < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    filled += static_cast<size_t>(got);
  }
  return true;
#endif
}

}  // namespace

std::string secureRandomHex(size_t byteCount) {
  std::vector<unsigned char> bytes(byteCount);
  // On failure the result is empty even when `byteCount` is not zero.
  if (!fillRandom(bytes.data(), bytes.size())) return {};
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string hex;
  hex.reserve(byteCount * 2);
  for (const unsigned char b : bytes) {
    // Each byte becomes two digits, high nibble first: 0xa7 gives "a7".
    hex += kDigits[b >> 4];
    hex += kDigits[b & 15];
  }
  return hex;
}

}  // namespace drill
