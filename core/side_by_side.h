// Two pieces of work at once, for the largest banks and sheets.
#pragma once

#include <functional>

namespace drill {

// Runs `beside` on a thread of its own while `main` runs on this one, and returns when
// both are done. When no thread can be started (the system is out of them), `beside`
// runs here after `main`: the work is done either way, only slower. The two must not
// write to anything the other reads or writes.
void runSideBySide(const std::function<void()>& main, const std::function<void()>& beside);

}  // namespace drill
