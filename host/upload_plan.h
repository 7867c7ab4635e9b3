// Which pixels of the frame image go to the window after a paint: everything, nothing,
// the painted rectangles one by one, or their bounds, each widened by a small margin.
#pragma once

#include "toolkit/geometry.h"

#include <vector>

namespace vexo {

struct PixelRect {
  int x0 = 0;
  int y0 = 0;
  int x1 = 0;
  int y1 = 0;
  bool empty() const { return x0 >= x1 || y0 >= y1; }
  double area() const { return static_cast<double>(x1 - x0) * (y1 - y0); }
  bool operator==(const PixelRect&) const = default;
};

struct UploadPlan {
  std::vector<PixelRect> rects;
  double pixels = 0.0;  // overlapping rectangles count twice
};

// A rectangle in view units as whole device pixels with a 2-pixel margin, clamped to the
// image of `width` x `height` pixels.
PixelRect snapForUpload(const Rect& r, float scale, int width, int height);

// `bounds` is null when the view reports no painted bounds, `rects` null when it reports
// no list. Without `incremental` or bounds the whole image goes.
UploadPlan planUpload(bool incremental, const Rect* bounds, const std::vector<Rect>* rects, float scale,
                      int width, int height);

}  // namespace vexo
