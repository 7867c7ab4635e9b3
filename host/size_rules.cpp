// The constraint rule shared by resize requests, scale changes and configure events.
#include "host/size_rules.h"

#include <algorithm>
#include <cmath>

namespace vexo {

namespace {

// Keeps width / height = aspect from losing a pixel to rounding.
constexpr double kSlack = 0.000001;
// Caps the narrowing loop so a size that cannot fit still ends.
constexpr int kMaxNarrowingSteps = 64;

int nearest(double value) { return static_cast<int>(std::lround(value)); }

}  // namespace

int pixelsOf(int logical, float scale) {
  // Example: 101 logical units at scale 1.5 make 151.5, which rounds to 152; a logical 0 still
  // gives 1.
  return std::max(1, static_cast<int>(std::lroundf(static_cast<float>(logical) * scale)));
}

LogicalSize constrainToView(const ViewLimits& limits, float scale, int pixelWidth, int pixelHeight) {
  const double s = scale;
  const double a = limits.aspect;
  const double fitHeight = pixelHeight / s;
  // Example with loose limits, aspect 2, scale 1, request 800x300: byHeight is 601 and byWidth
  // 800, so w is 601. h = lround(300.5) = 301, which is too tall, so the loop narrows to 600x300.
  const double byHeight = std::ceil(a * fitHeight) + 1.0;
  const double byWidth = std::floor(pixelWidth / s + kSlack);
  int w = static_cast<int>(std::min(byHeight, byWidth));
  w = std::max(w, std::max(1, limits.minWidth));
  w = std::min(w, limits.maxWidth);

  int h = nearest(w / a);
  // Once the height sits on a limit, the width is recomputed from it so the aspect ratio holds.
  bool widthFollowsHeight = h == limits.minHeight || h == limits.maxHeight;
  if (h < limits.minHeight) {
    h = std::min(limits.minHeight, limits.maxHeight);
    widthFollowsHeight = true;
  } else if (h > limits.maxHeight) {
    h = limits.maxHeight;
    widthFollowsHeight = true;
  }
  if (widthFollowsHeight) w = std::min(limits.maxWidth, std::max(limits.minWidth, nearest(h * a)));

  // Stops once the height fits the requested pixel height, the width reaches its minimum, or 64
  // steps pass.
  for (int step = 0; step < kMaxNarrowingSteps && w > limits.minWidth && h > fitHeight + kSlack; ++step) {
    --w;
    h = std::min(limits.maxHeight, std::max(limits.minHeight, nearest(w / a)));
  }
  return {w, h};
}

}  // namespace vexo
