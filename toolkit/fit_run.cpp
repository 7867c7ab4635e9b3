// Fit-run placement of hinted small glyphs.
#include "toolkit/fit_run.h"

#include <cmath>

namespace vexo {

int FitRun::place(const Glyph& g, float gx) {
  const float inkStart = gx + g.inkLeft;
  float start;
  if (!active_) {
    start = static_cast<float>(std::lroundf(inkStart));
  } else {
    const long gap = std::lroundf(inkStart - previousInkRight_);
    if (gap > 1) {
      start = previousFittedRight_ + static_cast<float>(gap);
      if (start - inkStart > 0.5f) {
        start -= 1.0f;
      } else if (start - inkStart < -0.5f) {
        start += 1.0f;
      }
    } else {
      start = previousFittedRight_ + 1.0f;
      if (start - inkStart < -0.5f) start += 1.0f;
    }
  }
  previousFittedRight_ = start + g.fittedWidth;
  previousInkRight_ = inkStart + g.inkWidth;
  active_ = true;
  return static_cast<int>(std::lroundf(start)) - g.fitLeft;
}

}  // namespace vexo
