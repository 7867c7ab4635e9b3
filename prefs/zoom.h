// The user's zoom of the interface: automatic (0) or one of five steps in percent,
// read once per process and written back to the settings file on every change.
#pragma once

#include "prefs/zoom_value.h"

#include <functional>

namespace vexo {

int zoomPercent();  // 0 = automatic

// The stored percentage as a scale, or the fallback (the base scale) while automatic.
float zoomFactor(float fallback);

// Snaps to a step (below 1: automatic), writes the entry when asked and VEXO_ZOOM is
// empty, and then notifies the listeners when the value changed.
void setZoom(int percent, bool save);

// One step up (direction > 0), down (< 0) or none from the current zoom, which starts
// from the base scale while automatic. Saves, and returns the stored percent.
int stepZoom(int direction, float baseScale);

void resetZoom();  // automatic, saved

int addZoomListener(std::function<void()> callback);
void removeZoomListener(int id);

}  // namespace vexo
