// The process-wide zoom preference and its listeners.
#include "prefs/zoom.h"

#include "prefs/entry_rewrite.h"
#include "prefs/environment.h"
#include "prefs/listener_list.h"
#include "prefs/test_hooks.h"
#include "prefs/zoom_file.h"
#include "prefs/zoom_value.h"

#include <cmath>

namespace vexo {
namespace {

struct ZoomState {
    int percent = 0;  // 0 = automatic, else a step
    bool loaded = false;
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
    // While VEXO_ZOOM is set the user's stored preference must stay as it was.
    if (save && getEnv("VEXO_ZOOM").empty()) saveZoom(state.percent);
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

int addZoomListener(std::function<void()> callback) { return zoomState().listeners.add(std::move(callback)); }

void removeZoomListener(int id) { zoomState().listeners.remove(id); }

void resetZoomForTesting() {
    ZoomState& state = zoomState();
    state.loaded = false;
    state.percent = 0;
}

}  // namespace vexo
