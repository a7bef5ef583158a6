// A hint to bring memory into the cache before it is read: for walks that visit a large
// text in random order, where each visit would otherwise wait for memory.
#pragma once

#include <string_view>

namespace drill {

inline void prefetchBytes(const void* address) {
#if defined(__GNUC__) || defined(__clang__)
  __builtin_prefetch(address);
#else
  (void)address;
#endif
}

// Both ends of a text: a line of some sixty bytes often crosses into a second cache line.
inline void prefetchText(std::string_view text) {
  prefetchBytes(text.data());
  if (!text.empty()) prefetchBytes(text.data() + text.size() - 1);
}

}  // namespace drill
