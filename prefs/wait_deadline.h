// A time up to which an operation may wait for another program to let go of a file, and
// the short pauses between its attempts.
#pragma once

#include <chrono>

namespace vexo {

class WaitDeadline {
public:
    using Clock = std::chrono::steady_clock;

    // Waits no longer than this from now; zero still allows the first attempt.
    explicit WaitDeadline(Clock::duration longest) : at_(Clock::now() + longest) {}

    bool passed() const { return Clock::now() >= at_; }

    // Sleeps a few milliseconds before the next attempt, never beyond the deadline.
    void pause() const;

private:
    Clock::time_point at_;
};

}  // namespace vexo
