// A hint to bring memory into the cache before it is read: for walks that visit a large
// text in random order, where each visit would otherwise wait for memory.
#pragma once

namespace drill {

inline void prefetchBytes(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

}  // namespace drill
