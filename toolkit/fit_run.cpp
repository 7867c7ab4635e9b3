// Fit-run placement of hinted small glyphs.
#include "toolkit/fit_run.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace vexo {

int FitRun::place(const Glyph& g, float gx) {
  const float inkStart = gx + g.inkLeft;
  long start;
  if (!active_) {
    start = std::lroundf(inkStart);
  } else {
    const float exactGap = inkStart - previousInkRight_;
    // Kerned pairs whose outlines reach over each other (the o under a Y) keep their
    // overlap; other inks never touch.
    const long fewest = exactGap >= 0.0f ? 1 : LONG_MIN;
    long gap = std::max(std::lroundf(exactGap), fewest);
    const float drift = static_cast<float>(previousFittedRight_ + gap) - inkStart;
    if (std::abs(drift) > 0.5f) {
      const long narrowest = std::max(fewest, static_cast<long>(std::ceil(exactGap - 1.0f)));
      const long widest = static_cast<long>(std::floor(exactGap + 1.0f));
      const long back = std::lroundf(drift);
      gap = std::clamp(gap - back, std::min(narrowest, gap), std::max(widest, gap));
    }
    start = previousFittedRight_ + gap;
  }
  // A narrow glyph keeps its fractional ink width; the run counts every pixel it reaches
  // into (less than the outlines' 1/64-pixel precision does not count).
  previousFittedRight_ = start + static_cast<long>(std::ceil(g.fittedWidth - 1.0f / 64.0f));
  previousInkRight_ = inkStart + g.inkWidth;
  active_ = true;
  return static_cast<int>(start) - g.fitLeft;
}

}  // namespace vexo
