// Unguessable tokens from the system's secure random source (getrandom on Linux,
// BCryptGenRandom on Windows): the teacher's page key, browser tokens and sheet ids.
#pragma once

#include <cstddef>
#include <string>

namespace drill {

// `byteCount` random bytes as lower-case hexadecimal (twice as many characters); empty
// when the system's source cannot be read, which callers must treat as a failure.
// Example: secureRandomHex(16).size() == 32.
std::string secureRandomHex(size_t byteCount);

}  // namespace drill
