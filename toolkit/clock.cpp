// The monotonic clock, replaceable as a whole.
#include "toolkit/clock.h"

#include <chrono>
#include <utility>

namespace vexo {

namespace {

// A function-local static, so the slot exists at its first use whatever the order in which files
// initialise.
std::function<double()>& clockSlot() {
  static std::function<double()> clock;
  return clock;
}

}  // namespace

// A clock that has been set wins; otherwise steady_clock time in milliseconds.
double nowMs() {
  const auto& clock = clockSlot();
  if (clock) return clock();
  const auto since = std::chrono::steady_clock::now().time_since_epoch();
  return std::chrono::duration<double, std::milli>(since).count();
}

void setClock(std::function<double()> clock) { clockSlot() = std::move(clock); }

}  // namespace vexo
