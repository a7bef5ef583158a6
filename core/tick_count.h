// The millisecond tick the random source is seeded from.
#pragma once

#include <cstdint>

namespace drill {

// Milliseconds since some fixed moment, wrapping at 2^32 (about 49.7 days), as a 32-bit
// tick count does. It is read before every random pick, so it must be cheap: on Linux
// the coarse clock, whose resolution (a few milliseconds) is finer than the Windows
// tick count's.
uint32_t tickCount();

}  // namespace drill
