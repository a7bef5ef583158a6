// Hints about large buffers that are about to be filled.
#pragma once

#include <cstddef>
#include <vector>

namespace drill {

// Asks for huge pages behind [data, data + bytes) where the system offers them on
// request (Linux's transparent huge pages). On a virtual machine every first touch of a
// small page is a costly fault, and a bank of 60 MB takes 15,000 of them. A mere hint:
// nothing depends on it being taken, and buffers smaller than a huge page are left alone.
void preferHugePages(const void* data, size_t bytes);

// The same for the whole capacity of a vector, made room for first.
template <typename T>
void reserveOnHugePages(std::vector<T>& items, size_t count) {
  items.reserve(count);
  preferHugePages(items.data(), items.capacity() * sizeof(T));
}

// Backs the whole pages inside [data, data + bytes) with memory now, as writing to them
// would, on two threads: on a virtual machine most of the cost of a large fresh buffer is
// the first touch of its pages, which two cores get through in half the time, and which
// the one thread that fills the buffer would otherwise take alone. The threads take the
// buffer's huge pages in turn, as they finish them, since some pages may still be backed
// from an earlier use and cost nothing. A mere hint (Linux 5.14 on); nothing elsewhere.
void populateSideBySide(void* data, size_t bytes);

// Gives the system back the memory that was freed but is still held for later
// allocations (glibc keeps freed blocks of up to 32 MB), so that a step that needs much
// memory does not start on top of what earlier steps left. A mere hint; nothing where
// the C library offers no such call.
void releaseFreedMemory();

}  // namespace drill
