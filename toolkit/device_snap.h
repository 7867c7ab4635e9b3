// Rounding logical rectangles onto whole device pixels, shared by the frame paint and the
// background layer so that both cut the picture along the same pixel edges.
#pragma once

#include "toolkit/geometry.h"
#include "toolkit/gfx/context.h"

namespace vexo {

// Outward to whole pixels at d device pixels per unit; edges already within 0.001 of a
// pixel stay put.
Rect snapToPixels(const Rect& r, double d);

// The device rectangle of `r` under an axis-aligned transform, edges rounded to nearest.
gfx::RectI deviceRect(const gfx::Matrix& m, const Rect& r);

// Clips to `r`: in whole device pixels when the transform is a plain positive scale and
// translation (so edges are never anti-aliased), else in user space.
void clipToUnitRect(gfx::Context& context, const Rect& r);

}  // namespace vexo
