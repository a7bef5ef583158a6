// Two pieces of work at once; see side_by_side.h.
#include "core/side_by_side.h"

#include <system_error>
#include <thread>

namespace drill {

void runSideBySide(const std::function<void()>& main, const std::function<void()>& beside) {
  std::thread worker;
  try {
    worker = std::thread(beside);
  } catch (const std::system_error&) {
    main();
    beside();
    return;
  }
  // A thread must be joined even when `main` throws, or the program ends on the spot.
  struct Joiner {
    std::thread& thread;
    ~Joiner() { thread.join(); }
  } joiner{worker};
  main();
}

}  // namespace drill
