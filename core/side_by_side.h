// Two pieces of work at once, for the largest banks and sheets.
#pragma once

#include <cstddef>
#include <functional>

namespace drill {

// Runs `beside` on a thread of its own while `main` runs on this one, and returns when
// both are done. When no thread can be started (the system is out of them), `beside`
// runs here after `main`: the work is done either way, only slower. The two must not
// write to anything the other reads or writes. A failure in either goes up from here
// once both are done; `main`'s when both fail.
void runSideBySide(const std::function<void()>& main, const std::function<void()>& beside);

// Work in `count` numbered parts, each in three steps, on this thread and one more:
// - lead(k) runs on this thread, in order of k: the step each part needs from the one
//   before it (a random sequence, say);
// - make(k) runs once lead(k) is done, on whichever thread is free;
// - take(k) runs on this thread, in order of k, once make(k) is done; a false return
//   ends the work there, and no later part is made or taken.
// Part k is led only once part k - ahead has been taken (`ahead` is at least 1), so
// lead(k), make(k) and take(k) may keep what they pass on in slot k % ahead. Without a second
// thread everything runs here, in the same order of leads and takes. A failure in any step stops
// the work and goes up from this call once the other thread has stopped. Returns whether every part
// was taken.
bool runInParts(size_t count, size_t ahead, const std::function<void(size_t)>& lead,
                const std::function<void(size_t)>& make, const std::function<bool(size_t)>& take);

}  // namespace drill
