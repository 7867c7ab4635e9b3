// Timing switches and the frame statistics.
#include "host/host_trace.h"

#include "toolkit/env_switch.h"

#include <cstdio>

namespace vexo {

namespace {

const EnvSwitch& timingEnv() {
  static const EnvSwitch timing("VEXO_GUI_TIMING");
  return timing;
}

struct FrameStatistics {
  double paintMs = 0.0;
  double uploadMs = 0.0;
  double pixels = 0.0;
  int frames = 0;
};

constexpr int kSummaryEvery = 100;

}  // namespace

bool timingSwitch() { return timingEnv().isSet(); }

bool perFrameSwitch() { return timingEnv().isSet() && timingEnv().value().rfind('2', 0) == 0; }

void countFrame(double paintMs, double uploadMs, double pixels, int frameWidth, int frameHeight) {
  static FrameStatistics statistics;
  statistics.paintMs += paintMs;
  statistics.uploadMs += uploadMs;
  statistics.pixels += pixels;
  if (perFrameSwitch()) std::fprintf(stderr, "VEXO_GUI_FRAME paint %.3f upload %.3f px %.0f\n", paintMs, uploadMs, pixels);
  if (++statistics.frames < kSummaryEvery) return;
  std::fprintf(stderr,
               "VEXO_GUI_TIMING 100 frames: paint %.2f ms, upload %.2f ms, uploaded %.0f px/frame, buffer %dx%d\n",
               statistics.paintMs / kSummaryEvery, statistics.uploadMs / kSummaryEvery,
               statistics.pixels / kSummaryEvery, frameWidth, frameHeight);
  statistics = FrameStatistics{};
}

}  // namespace vexo
