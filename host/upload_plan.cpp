// The upload rule: separate rectangles only while they cover clearly less than their
// bounds, since every upload call has its own fixed cost.
#include "host/upload_plan.h"

#include <algorithm>
#include <cmath>

namespace vexo {

namespace {

// Pixels added on every side of each uploaded rectangle.
constexpr int kMargin = 2;
constexpr double kSeparateBelow = 0.75;

int clampTo(double value, int limit) {
  // Negative, zero and NaN values all give 0, and values above the limit give the limit.
  if (!(value > 0.0)) return 0;
  if (value > limit) return limit;
  return static_cast<int>(value);
}

}  // namespace

PixelRect snapForUpload(const Rect& r, float scale, int width, int height) {
  // Example: x 10, w 5 at scale 1.5 give floor(15) - 2 = 13 and ceil(22.5) + 2 = 25.
  return {clampTo(std::floor(r.x * scale) - kMargin, width), clampTo(std::floor(r.y * scale) - kMargin, height),
          clampTo(std::ceil((r.x + r.w) * scale) + kMargin, width),
          clampTo(std::ceil((r.y + r.h) * scale) + kMargin, height)};
}

UploadPlan planUpload(bool incremental, const Rect* bounds, const std::vector<Rect>* rects, float scale,
                      int width, int height) {
  UploadPlan plan;
  if (!incremental || bounds == nullptr) {
    plan.rects.push_back({0, 0, width, height});
    plan.pixels = static_cast<double>(width) * height;
    return plan;
  }
  // Empty painted bounds give an empty plan, so nothing is uploaded.
  if (bounds->w <= 0.0f || bounds->h <= 0.0f) return plan;

  // A single rectangle falls through to the bounds path below.
  if (rects != nullptr && rects->size() >= 2) {
    std::vector<PixelRect> snapped;
    double sum = 0.0;
    for (const Rect& r : *rects) {
      const PixelRect p = snapForUpload(r, scale, width, height);
      if (p.empty()) continue;
      snapped.push_back(p);
      sum += p.area();
    }
    // Measured without the margin, at least one pixel per side.
    const double boundsArea = std::max(1.0, static_cast<double>(bounds->w) * scale) *
                              std::max(1.0, static_cast<double>(bounds->h) * scale);
    // Example: rectangles of 500 px in bounds of 1000 px go separately, since 500 < 750. If every
    // snapped rectangle is empty, the sum is 0 and the plan holds no rectangles.
    if (sum < kSeparateBelow * boundsArea) {
      plan.rects = std::move(snapped);
      plan.pixels = sum;
      return plan;
    }
  }
  const PixelRect whole = snapForUpload(*bounds, scale, width, height);
  if (!whole.empty()) {
    plan.rects.push_back(whole);
    plan.pixels = whole.area();
  }
  return plan;
}

}  // namespace vexo
