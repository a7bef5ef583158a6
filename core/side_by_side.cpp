// Two pieces of work at once; see side_by_side.h.
#include "core/side_by_side.h"

#include <algorithm>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace drill {

void runSideBySide(const std::function<void()>& main, const std::function<void()>& beside) {
  // A failure on the other thread would end the program there: it is kept, and goes up
  // from here once both are done.
  std::exception_ptr besideFailure;
  auto guarded = [&] {
    try {
      beside();
    } catch (...) {
      besideFailure = std::current_exception();
    }
  };
  std::thread worker;
  try {
    worker = std::thread(guarded);
  } catch (const std::system_error&) {
    main();
    beside();
    return;
  }
  {
    // A thread must be joined even when `main` throws, or the program ends on the spot.
    struct Joiner {
      std::thread& thread;
      ~Joiner() { thread.join(); }
    } joiner{worker};
    main();
  }
  if (besideFailure) std::rethrow_exception(besideFailure);
}

namespace {

// What the two threads of runInParts share; every field is read and written under
// `mutex`, and every change another thread may wait for is announced on `changed`.
struct Parts {
  Parts(size_t partCount, size_t partsAhead)
      : count(partCount), ahead(std::max<size_t>(partsAhead, 1)), made(partCount) {}

  const size_t count;
  const size_t ahead;
  std::mutex mutex;
  std::condition_variable changed;
  size_t led = 0;      // parts whose lead is done
  size_t claimed = 0;  // parts whose make has started
  size_t taken = 0;    // parts taken
  std::vector<bool> made;
  bool stopped = false;
  std::exception_ptr failure;

  // Whether the next part may be led now: its slot is free.
  bool canLead() const { return led < count && led < taken + ahead; }
  // Whether the next part may be made now: its lead is done (and so its slot is free).
  bool canClaim() const { return claimed < led; }

  void stop(std::exception_ptr why) {
    std::lock_guard lock(mutex);
    if (!failure) failure = why;
    stopped = true;
    changed.notify_all();
  }
};

// The second thread: makes whatever part is next until every part is claimed.
void makeParts(Parts& parts, const std::function<void(size_t)>& make) {
  std::unique_lock lock(parts.mutex);
  for (;;) {
    parts.changed.wait(
        lock, [&] { return parts.stopped || parts.claimed == parts.count || parts.canClaim(); });
    if (parts.stopped || parts.claimed == parts.count) return;
    const size_t k = parts.claimed++;
    lock.unlock();
    try {
      make(k);
    } catch (...) {
      parts.stop(std::current_exception());
      return;
    }
    lock.lock();
    parts.made[k] = true;
    parts.changed.notify_all();
  }
}

// This thread's share: takes what is made, leads what is next, and makes parts itself
// when there is nothing else to do, in that order of preference, so that the other
// thread never waits for long. False when a take ends the work. When it waits, the
// next part to take is being made on the other thread: every part up to `led` is
// claimed, and no more can be led before that part is taken.
bool leadAndTake(Parts& parts, const std::function<void(size_t)>& lead,
                 const std::function<void(size_t)>& make, const std::function<bool(size_t)>& take) {
  std::unique_lock lock(parts.mutex);
  while (parts.taken < parts.count) {
    if (parts.stopped) return false;
    if (parts.made[parts.taken]) {
      const size_t k = parts.taken;
      lock.unlock();
      const bool goOn = take(k);
      lock.lock();
      if (!goOn) return false;
      ++parts.taken;
      parts.changed.notify_all();
    } else if (parts.canLead()) {
      const size_t k = parts.led;
      lock.unlock();
      lead(k);
      lock.lock();
      ++parts.led;
      parts.changed.notify_all();
    } else if (parts.canClaim()) {
      const size_t k = parts.claimed++;
      lock.unlock();
      make(k);
      lock.lock();
      parts.made[k] = true;
    } else {
      parts.changed.wait(lock, [&] { return parts.stopped || parts.made[parts.taken]; });
    }
  }
  return true;
}

}  // namespace

bool runInParts(size_t count, size_t ahead, const std::function<void(size_t)>& lead,
                const std::function<void(size_t)>& make, const std::function<bool(size_t)>& take) {
  Parts parts(count, ahead);
  bool done = false;
  runSideBySide(
      [&] {
        try {
          done = leadAndTake(parts, lead, make, take);
        } catch (...) {
          parts.stop(std::current_exception());
          return;
        }
        // An early end: the other thread stops at its next look.
        if (!done) parts.stop(nullptr);
      },
      [&] { makeParts(parts, make); });
  if (parts.failure) std::rethrow_exception(parts.failure);
  return done;
}

}  // namespace drill
