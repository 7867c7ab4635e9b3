// Timing switches and the frame statistics.
#include "host/host_trace.h"

#include "toolkit/gui_switches.h"

#include <cstdio>

namespace vexo {

namespace {

struct FrameStatistics {
  double paintMs = 0.0;
  double uploadMs = 0.0;
  double pixels = 0.0;
  int frames = 0;
};

constexpr int kSummaryEvery = 100;

}  // namespace

// The toolkit reads the same variable; one switch object serves both.
bool timingOn() { return timingSwitch().isSet(); }

// A prefix test: "2" or "25" turns on per-frame lines, "12" does not.
bool perFrameOn() { return timingOn() && timingSwitch().value().rfind('2', 0) == 0; }

void countFrame(double paintMs, double uploadMs, double pixels, int frameWidth, int frameHeight) {
  // One function-local total shared by every window and every call.
  static FrameStatistics statistics;
  statistics.paintMs += paintMs;
  statistics.uploadMs += uploadMs;
  statistics.pixels += pixels;
  if (perFrameOn()) std::fprintf(stderr, "VEXO_GUI_FRAME paint %.3f upload %.3f px %.0f\n", paintMs, uploadMs, pixels);
  // The summary follows the 100th frame. Averages divide by kSummaryEvery, while the buffer size
  // is the latest frame's.
  if (++statistics.frames < kSummaryEvery) return;
  std::fprintf(stderr,
               "VEXO_GUI_TIMING 100 frames: paint %.2f ms, upload %.2f ms, uploaded %.0f px/frame, buffer %dx%d\n",
               statistics.paintMs / kSummaryEvery, statistics.uploadMs / kSummaryEvery,
               statistics.pixels / kSummaryEvery, frameWidth, frameHeight);
  // Cleared after each summary, so each summary covers only the last 100 frames.
  statistics = FrameStatistics{};
}

}  // namespace vexo
