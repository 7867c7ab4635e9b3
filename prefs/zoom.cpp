// The process-wide zoom preference and its listeners.
#include "prefs/zoom.h"

#include "prefs/entry_rewrite.h"
#include "prefs/environment.h"
#include "prefs/listener_list.h"
#include "prefs/test_hooks.h"
#include "prefs/zoom_file.h"
#include "prefs/zoom_value.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>

namespace vexo {
namespace {

using Clock = std::chrono::steady_clock;

constexpr Clock::duration kFirstRetry = std::chrono::milliseconds(250);
constexpr Clock::duration kLongestRetry = std::chrono::seconds(2);

struct ZoomState {
    int percent = 0;  // 0 = automatic, else a step
    bool loaded = false;
    // The step whose entry found the file busy (or failed otherwise), until it is written.
    std::optional<int> unsaved;
    Clock::time_point nextRetry;
    Clock::duration retryInterval = kFirstRetry;
    ListenerList listeners;
};

ZoomState& zoomState() {
    static ZoomState state;
    return state;
}

void loadZoom(ZoomState& state) {
    state.loaded = true;
    state.percent = 0;
    if (const std::string forced = getEnv("VEXO_ZOOM"); !forced.empty()) {
        state.percent = zoomPercentFromText(forced);
        return;
    }
    state.percent = storedZoomPercent(readTextFile(zoomSettingsPath()));
}

ZoomState& loadedZoomState() {
    ZoomState& state = zoomState();
    if (!state.loaded) loadZoom(state);
    return state;
}

void storeZoom(ZoomState& state, int percent, const WaitDeadline& deadline) {
    // While VEXO_ZOOM is set the user's stored preference must stay as it was.
    const bool done = !getEnv("VEXO_ZOOM").empty() || saveZoom(percent, deadline);
    state.unsaved = done ? std::nullopt : std::optional<int>(percent);
}

}  // namespace

int zoomPercent() { return loadedZoomState().percent; }

float zoomFactor(float fallback) {
    const int percent = loadedZoomState().percent;
    return percent != 0 ? static_cast<float>(percent) / 100.0f : fallback;
}

void setZoom(int percent, bool save) {
    ZoomState& state = loadedZoomState();
    const int old = state.percent;
    state.percent = percent < 1 ? 0 : snapToZoomStep(percent);
    if (save) {
        storeZoom(state, state.percent, usualSettingsDeadline());
        state.retryInterval = kFirstRetry;
        state.nextRetry = Clock::now() + kFirstRetry;
    }
    if (state.percent != old) state.listeners.notify();
}

int stepZoom(int direction, float baseScale) {
    ZoomState& state = loadedZoomState();
    int current = state.percent;
    if (current == 0) {
        const float automatic = 100.0f * baseScale;
        // NaN and absurd scales must not reach the rounding, whose result they would
        // leave undefined.
        if (automatic >= 0.5f) current = snapToZoomStep(automatic > 1e6f ? 1000000 : std::lround(automatic));
    }
    const auto& steps = zoomSteps();
    const int last = static_cast<int>(steps.size()) - 1;
    int next = direction > 0 ? steps[1] : steps[0];
    for (int i = 0; i <= last; ++i) {
        if (steps[i] != current) continue;
        const int moved = direction > 0 ? i + 1 : direction < 0 ? i - 1 : i;
        next = steps[moved < 0 ? 0 : moved > last ? last : moved];
        break;
    }
    setZoom(next, true);
    return state.percent;
}

void resetZoom() { setZoom(0, true); }

void retryUnsavedZoom() {
    ZoomState& state = zoomState();
    if (!state.unsaved || Clock::now() < state.nextRetry) return;
    storeZoom(state, *state.unsaved, briefSettingsDeadline());
    // Each try reads the whole file, which may be large: a file that stays busy is asked
    // less and less often.
    state.retryInterval = std::min(state.retryInterval * 2, kLongestRetry);
    state.nextRetry = Clock::now() + state.retryInterval;
}

bool saveUnsavedZoom() {
    ZoomState& state = zoomState();
    if (state.unsaved) storeZoom(state, *state.unsaved, patientSettingsDeadline());
    return !state.unsaved;
}

int addZoomListener(std::function<void()> callback) { return zoomState().listeners.add(std::move(callback)); }

void removeZoomListener(int id) { zoomState().listeners.remove(id); }

void resetZoomForTesting() {
    ZoomState& state = zoomState();
    state.loaded = false;
    state.percent = 0;
    state.unsaved.reset();
}

}  // namespace vexo
