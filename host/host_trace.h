// Diagnostic lines of the window host on standard error, switched on by VEXO_GUI_TIMING
// (any value; a value starting with "2" adds a line per frame).
#pragma once

namespace vexo {

bool timingOn();
bool perFrameOn();

// Adds one uploaded frame to the statistics shared by all windows; prints the per-frame
// line when asked and a summary every 100 frames.
void countFrame(double paintMs, double uploadMs, double pixels, int frameWidth, int frameHeight);

}  // namespace vexo
