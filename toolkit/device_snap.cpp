// Pixel snapping and device-pixel clips.
#include "toolkit/device_snap.h"

#include <algorithm>
#include <cmath>

namespace vexo {

// A non-positive or NaN d returns r unchanged. For example, at d 2, x 1.3 and width 1 the edges
// become floor(2.601)/2 = 1.0 and ceil(4.599)/2 = 2.5.
Rect snapToPixels(const Rect& r, double d) {
  if (!(d > 0.0)) return r;
  const double x0 = std::floor(r.x * d + 0.001) / d;
  const double y0 = std::floor(r.y * d + 0.001) / d;
  const double x1 = std::ceil((r.x + r.w) * d - 0.001) / d;
  const double y1 = std::ceil((r.y + r.h) * d - 0.001) / d;
  return {static_cast<float>(x0), static_cast<float>(y0), static_cast<float>(x1 - x0),
          static_cast<float>(y1 - y0)};
}

gfx::RectI deviceRect(const gfx::Matrix& m, const Rect& r) {
  // Only the scale and translation entries are used. Width and height come from rounded edges
  // rather than rounded sizes, so neighbouring rectangles meet without gaps.
  const long x0 = std::lround(r.x * m.m00 + m.m20);
  const long y0 = std::lround(r.y * m.m11 + m.m21);
  const long x1 = std::lround((r.x + r.w) * m.m00 + m.m20);
  const long y1 = std::lround((r.y + r.h) * m.m11 + m.m21);
  return {static_cast<int>(x0), static_cast<int>(y0), static_cast<int>(x1 - x0),
          static_cast<int>(y1 - y0)};
}

void clipToUnitRect(gfx::Context& context, const Rect& r) {
  const gfx::Matrix user = context.userTransform();
  // The clip falls back to user space when a meta transform is active or the final transform is
  // not an axis-aligned scale.
  if (!context.metaTransform().isIdentity() || !context.finalTransform().isAxisAlignedScale()) {
    context.clipToRect(r);
    return;
  }
  const gfx::RectI device = deviceRect(context.finalTransform(), r);
  // The user transform is cleared so the clip is given in device pixels, then restored. Widths and
  // heights are clamped to zero when a mirrored scale makes them negative.
  context.resetTransform();
  context.clipToRect(device.x, device.y, std::max(device.w, 0), std::max(device.h, 0));
  context.setTransform(user);
}

}  // namespace vexo
