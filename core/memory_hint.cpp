// Hints about large buffers; see memory_hint.h.
#include "core/memory_hint.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#if defined(__linux__)
#include <sys/mman.h>
#endif
#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "core/side_by_side.h"

namespace drill {

void preferHugePages(const void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  if (bytes < kHugePage) return;
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t begin = (start + kHugePage - 1) & ~(kHugePage - 1);
  const uintptr_t end = (start + bytes) & ~(kHugePage - 1);
  // Only whole huge pages inside the buffer: the advice never reaches memory around it.
  if (end > begin) ::madvise(reinterpret_cast<void*>(begin), end - begin, MADV_HUGEPAGE);
#else
  (void)data;
  (void)bytes;
#endif
}

void populateSideBySide(void* data, size_t bytes) {
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
  constexpr uintptr_t kPage = 4096;
  const auto start = reinterpret_cast<uintptr_t>(data);
  const uintptr_t begin = (start + kPage - 1) & ~(kPage - 1);
  const uintptr_t end = (start + bytes) & ~(kPage - 1);
  if (end <= begin) return;
  // Pieces end on huge pages' edges, so that no huge page is asked for twice.
  constexpr uintptr_t kHugePage = uintptr_t{2} << 20;
  const uintptr_t first = begin & ~(kHugePage - 1);
  const size_t pieces = (end - first + kHugePage - 1) / kHugePage;
  std::atomic<size_t> next{0};
  auto populate = [&] {
    for (size_t k = next++; k < pieces; k = next++) {
      const uintptr_t from = std::max(begin, first + k * kHugePage);
      const uintptr_t to = std::min(end, first + (k + 1) * kHugePage);
      ::madvise(reinterpret_cast<void*>(from), to - from, MADV_POPULATE_WRITE);
    }
  };
  runSideBySide(populate, populate);
#else
  (void)data;
  (void)bytes;
#endif
}

void releaseFreedMemory() {
#if defined(__GLIBC__)
  ::malloc_trim(0);
#endif
}

}  // namespace drill
