// The process-wide memory of when the settings file was last found busy.
#include "prefs/settings_wait.h"

#include "prefs/test_hooks.h"

#include <atomic>
#include <chrono>

namespace vexo {
namespace {

using Clock = std::chrono::steady_clock;

// Long enough to cover a burst of key presses, short enough that a program that has let
// go is waited for again when the user next zooms after a pause.
constexpr Clock::duration kQuietAfterBusy = std::chrono::seconds(3);

// When the file was last found busy, in ticks of the clock; 0 while it was not.
std::atomic<Clock::rep>& lastBusy() {
    static std::atomic<Clock::rep> ticks{0};
    return ticks;
}

}  // namespace

bool mayWaitForSettings() {
    const Clock::rep busy = lastBusy().load();
    return busy == 0 || Clock::now().time_since_epoch().count() - busy >= kQuietAfterBusy.count();
}

void noteSettingsBusy() {
    // A clock that reads 0 would look like "never busy".
    const Clock::rep now = Clock::now().time_since_epoch().count();
    lastBusy().store(now == 0 ? 1 : now);
}

void noteSettingsWritten() { lastBusy().store(0); }

void resetSettingsWaitForTesting() { noteSettingsWritten(); }

}  // namespace vexo
