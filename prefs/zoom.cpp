// The process-wide zoom preference and its listeners.
#include "prefs/zoom.h"

#include "prefs/entry_rewrite.h"
#include "prefs/environment.h"
#include "prefs/listener_list.h"
#include "prefs/test_hooks.h"
#include "prefs/zoom_file.h"

#include <cmath>
#include <cstdlib>
#include <string_view>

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

// Ties keep the smaller step.
int snapToStep(long long value) {
    const auto& steps = zoomSteps();
    int choice = steps.front();
    for (int step : steps) {
        if (std::llabs(step - value) < std::llabs(choice - value)) choice = step;
    }
    return choice;
}

// The value's leading decimal integer, as the other products read it: blanks and one
// sign first, digits up to the first other byte, no digits is 0. Clamped far beyond
// the largest step so that a long run of digits cannot overflow.
long long leadingInteger(std::string_view text) {
    std::size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    long long value = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        if (value < 1000000) value = value * 10 + (text[i] - '0');
    }
    return negative ? -value : value;
}

int percentFromText(std::string_view value) {
    if (value == "auto") return 0;
    const long long n = leadingInteger(value);
    return n < 1 ? 0 : snapToStep(n);
}

void loadZoom(ZoomState& state) {
    state.loaded = true;
    state.percent = 0;
    if (const std::string forced = getEnv("VEXO_ZOOM"); !forced.empty()) {
        state.percent = percentFromText(forced);
        return;
    }
    const std::string text = readTextFile(zoomSettingsPath());
    // Plain byte searches, not XML, as every product reads the zoom: the first
    // name="zoom" counts, and its value is the first val="..." after it.
    state.percent = percentFromText(firstNamedValue(text, "zoom").value_or(std::string_view()));
}

ZoomState& loadedZoomState() {
    ZoomState& state = zoomState();
    if (!state.loaded) loadZoom(state);
    return state;
}

}  // namespace

const std::vector<int>& zoomSteps() {
    static const std::vector<int> steps{100, 125, 150, 175, 200};
    return steps;
}

int zoomPercent() { return loadedZoomState().percent; }

float zoomFactor(float fallback) {
    const int percent = loadedZoomState().percent;
    return percent != 0 ? static_cast<float>(percent) / 100.0f : fallback;
}

void setZoom(int percent, bool save) {
    ZoomState& state = loadedZoomState();
    const int old = state.percent;
    state.percent = percent < 1 ? 0 : snapToStep(percent);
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
        if (automatic >= 0.5f) current = snapToStep(automatic > 1e6f ? 1000000 : std::lround(automatic));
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
