// The process-wide memory of when the settings file was last found busy.
#include "prefs/settings_wait.h"

#include "prefs/test_hooks.h"

#include <atomic>

namespace vexo {
namespace {

using Clock = WaitDeadline::Clock;

constexpr Clock::duration kLongestWait = std::chrono::seconds(1);
// Covers a lock that another product takes for one quick write of its own.
constexpr Clock::duration kMoment = std::chrono::milliseconds(5);
// Long enough to cover a burst of key presses, short enough that a program that has let
// go is waited for again when the user next zooms after a pause.
constexpr Clock::duration kQuietAfterBusy = std::chrono::seconds(3);

// When the file was last found busy, in ticks of the clock; 0 while it was not.
std::atomic<Clock::rep>& lastBusy() {
    static std::atomic<Clock::rep> ticks{0};
    return ticks;
}

bool foundBusyLately() {
    const Clock::rep busy = lastBusy().load();
    return busy != 0 && Clock::now().time_since_epoch().count() - busy < kQuietAfterBusy.count();
}

}  // namespace

WaitDeadline usualSettingsDeadline() { return WaitDeadline(foundBusyLately() ? kMoment : kLongestWait); }

WaitDeadline briefSettingsDeadline() { return WaitDeadline(kMoment); }

WaitDeadline patientSettingsDeadline() { return WaitDeadline(kLongestWait); }

void noteSettingsBusy() {
    // A clock that reads 0 would look like "never busy".
    const Clock::rep now = Clock::now().time_since_epoch().count();
    lastBusy().store(now == 0 ? 1 : now);
}

void noteSettingsWritten() { lastBusy().store(0); }

void resetSettingsWaitForTesting() { noteSettingsWritten(); }

}  // namespace vexo
