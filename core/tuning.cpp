// The engines' figures in force; see tuning.h.
#include "core/tuning.h"

namespace drill {
namespace {

Tuning& current() {
  static Tuning inForce;
  return inForce;
}

}  // namespace

const Tuning& tuning() { return current(); }

ScopedTuning::ScopedTuning(const Tuning& lowered) : saved_(current()) { current() = lowered; }

ScopedTuning::~ScopedTuning() { current() = saved_; }

}  // namespace drill
