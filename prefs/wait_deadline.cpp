// The pause between two attempts of a bounded wait.
#include "prefs/wait_deadline.h"

#include <algorithm>
#include <thread>

namespace vexo {

void WaitDeadline::pause() const {
    // Short enough that a lock another program holds for a few milliseconds costs about
    // that long, long enough that a second's wait asks the system only some hundred times.
    constexpr Clock::duration kPause = std::chrono::milliseconds(5);
    const Clock::duration left = at_ - Clock::now();
    if (left > Clock::duration::zero()) std::this_thread::sleep_for(std::min(kPause, left));
}

}  // namespace vexo
