// The user's zoom of the interface: automatic (0) or one of five steps in percent,
// read once per process and written back to the settings file at every step.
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

// A step whose entry could not be written, because another program kept the settings file
// busy, waits until it is written: by a later step, or by one of these two. A later try
// that reads another zoom in the file than the step's first read of it found there leaves
// it: another program stored it after that read, which for a step whose first tries found
// the file held and read nothing comes later than the key. The zoom is compared as every
// product reads it, so another spelling of the same zoom ("150%" for 150) is not another.

// Writes a waiting step the moment the file is free. The main loop calls it at every
// pass: while the file is busy a call only looks whether it still is, reading nothing. A
// try that read the file in vain, because a reader that the look cannot see was still
// there, is followed by a pause that starts at a tenth of a second and doubles up to half
// a minute while such tries go on; a step that the file refused for any other reason is
// tried again only every half minute. The next key and the close try it at once.
void retryUnsavedZoom();

// Writes the waiting step, waiting about a second at most for another program to let go:
// for when the window closes. True when no entry is left unwritten.
bool saveUnsavedZoom();

int addZoomListener(std::function<void()> callback);
void removeZoomListener(int id);

}  // namespace vexo
