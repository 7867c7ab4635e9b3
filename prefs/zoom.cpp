// The process-wide zoom preference and its listeners.
#include "prefs/zoom.h"

#include "prefs/entry_rewrite.h"
#include "prefs/environment.h"
#include "prefs/listener_list.h"
#include "prefs/settings_file.h"
#include "prefs/test_hooks.h"
#include "prefs/zoom_file.h"
#include "prefs/zoom_value.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <optional>
#include <string>
#include <string_view>

namespace vexo {
namespace {

using Clock = std::chrono::steady_clock;

// A file that refused a step while nobody held it will most likely refuse the next try
// too: the main loop tries such a step again only this seldom.
constexpr Clock::duration kRetryAfterFailure = std::chrono::seconds(30);

// A try that read the file and did not store the step met a reader that the check cannot
// see, or a holder that came back meanwhile. The pause before the next try starts short,
// so that a reader that leaves in a moment delays the step by a moment, and doubles while
// the refusals go on, so that a file that keeps refusing costs at most one read every
// half minute.
constexpr Clock::duration kFirstPause = std::chrono::milliseconds(100);
constexpr Clock::duration kLongestPause = std::chrono::seconds(30);

enum class ZoomTry {
    Settled,  // the file holds the step, or another program's zoom stored since its first read
    // Another program keeps the lock, the file or its copy, or read the file as the step
    // was moved into place. The step waits for the next try.
    Waiting,
    Failed,  // the write failed while nobody held the file: waiting will not mend that
};

struct ZoomState {
    int percent = 0;  // 0 = automatic, else a step
    bool loaded = false;
    // The step whose entry is still to be written: it waits while another program keeps
    // the file busy, and is written the moment the file is free.
    std::optional<int> unsaved;
    // The zoom that every product read in the file at the step's first read of it (0 for
    // automatic or none): a later try that reads another zoom there leaves it, for another
    // program stored it after that read. Another spelling of the same zoom, as another
    // product or this program's own writes of other entries may leave, is no such zoom.
    std::optional<int> firstReadZoom;
    // When the main loop may try it again, and the pause that set that time after a try
    // that read the file in vain (zero before the first such try).
    Clock::time_point retryAt;
    Clock::duration pause = Clock::duration::zero();
    // The file needed a copy at its last read: a waiting step asks for the copy too. A
    // read that did not tell (the try gave way first) clears it: the next try learns it
    // anew, and a copy that it then cannot write makes the step wait for the copy again.
    bool copyNeeded = false;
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

// The step is in the file, or has nothing more to do there.
void settleStep(ZoomState& state) {
    state.unsaved.reset();
    state.firstReadZoom.reset();
    state.pause = Clock::duration::zero();
}

// A key takes a new step, which owes nothing to what an earlier step found or met.
void takeStep(ZoomState& state, int percent) {
    settleStep(state);
    state.unsaved = percent;
}

// Whether the text still reads as the zoom that the step's first read found; the first
// read notes it.
bool zoomUnchangedSinceFirstRead(ZoomState& state, std::string_view text) {
    const int now = storedZoomPercent(text);
    if (!state.firstReadZoom) state.firstReadZoom = now;
    return *state.firstReadZoom == now;
}

// One try at writing the step. The file is looked at first, by a check that reads
// nothing: while another program keeps it busy, a try costs neither a read of a file that
// may be large nor a temporary copy that could not be moved into place.
ZoomTry tryStoreZoom(ZoomState& state, const WaitDeadline& deadline) {
    const Clock::time_point now = Clock::now();
    state.retryAt = now;
    // While VEXO_ZOOM is set the user's stored preference must stay as it was.
    if (!getEnv("VEXO_ZOOM").empty()) {
        settleStep(state);
        return ZoomTry::Settled;
    }
    const std::filesystem::path file = zoomSettingsFile();
    if (settingsHeldElsewhere(file, state.copyNeeded)) return ZoomTry::Waiting;
    bool read = false;
    const SettingWrite write = writeZoomEntry(file, *state.unsaved, deadline, [&](std::string_view text) {
        read = true;
        return zoomUnchangedSinceFirstRead(state, text);
    });
    // A stored step left a document that the next step edits in place; a try that gave way
    // stopped before it learnt whether the file needs a copy.
    if (read) state.copyNeeded = write.outcome != StoreOutcome::Stored && write.copyNeeded.value_or(false);
    switch (write.outcome) {
    case StoreOutcome::Stored:
    case StoreOutcome::Superseded:
        settleStep(state);
        return ZoomTry::Settled;
    case StoreOutcome::Busy:
        if (read) {
            state.pause = state.pause == Clock::duration::zero() ? kFirstPause
                                                                 : std::min(2 * state.pause, kLongestPause);
            state.retryAt = now + state.pause;
        }
        return ZoomTry::Waiting;
    case StoreOutcome::Failed:
        break;
    }
    state.retryAt = now + kRetryAfterFailure;
    return ZoomTry::Failed;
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
    // A key never waits for another program: a step that finds the file busy waits for
    // the main loop's next pass, and the window zooms at once.
    if (save) {
        takeStep(state, state.percent);
        tryStoreZoom(state, briefSettingsDeadline());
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
    if (!state.unsaved || Clock::now() < state.retryAt) return;
    // Once per pass: the step goes in at the first pass that finds the file free, before
    // a key that another program takes after the file was let go.
    tryStoreZoom(state, briefSettingsDeadline());
}

bool saveUnsavedZoom() {
    ZoomState& state = zoomState();
    const WaitDeadline deadline = patientSettingsDeadline();
    // Tried again after short pauses while another program keeps the file busy; a file
    // that refuses the step otherwise is not waited for.
    while (state.unsaved) {
        const ZoomTry result = tryStoreZoom(state, deadline);
        if (result == ZoomTry::Failed || deadline.passed()) break;
        deadline.pause();
    }
    return !state.unsaved;
}

int addZoomListener(std::function<void()> callback) { return zoomState().listeners.add(std::move(callback)); }

void removeZoomListener(int id) { zoomState().listeners.remove(id); }

void resetZoomForTesting() {
    ZoomState& state = zoomState();
    state.loaded = false;
    state.percent = 0;
    settleStep(state);
    state.copyNeeded = false;
}

}  // namespace vexo
