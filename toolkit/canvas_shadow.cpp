// Blurred drop shadows: the shape is rendered into an alpha mask, blurred with three box
// passes each way (close to a Gaussian), tinted and composited.
#include "toolkit/canvas.h"

#include "toolkit/gfx/pattern.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace vexo {

// Slides a window of 2*radius+1 samples along each row, or each column when vertical, and writes
// the window's sum divided by its size. Each step drops the sample leaving at p-radius and adds
// the one entering at p+radius+1. For example, radius 1 over [0,255,0] gives [85,85,85]. Radius 0
// leaves the mask unchanged.
void Canvas::boxBlur(uint8_t* mask, int w, int h, int radius, bool vertical) {
  if (mask == nullptr || w < 1 || h < 1 || radius < 0) return;
  // The sums subtract earlier input samples, so they must come from an untouched copy; reading
  // from the mask being written would subtract blurred values instead.
  const std::vector<uint8_t> input(mask, mask + static_cast<size_t>(w) * h);
  const int lines = vertical ? w : h;
  const int length = vertical ? h : w;
  const size_t step = vertical ? static_cast<size_t>(w) : 1;
  const size_t lineStep = vertical ? 1 : static_cast<size_t>(w);
  // Positions outside the line count as 0 and the divisor stays fixed, so edges fade out.
  const int divisor = 2 * radius + 1;
  for (int line = 0; line < lines; ++line) {
    const uint8_t* in = input.data() + line * lineStep;
    uint8_t* out = mask + line * lineStep;
    int sum = 0;
    // The first window holds samples 0 to radius, capped at the line's end so a radius longer than
    // the line reads nothing past it.
    for (int p = 0; p <= std::min(radius, length - 1); ++p) sum += in[p * step];
    for (int p = 0; p < length; ++p) {
      out[p * step] = static_cast<uint8_t>(std::clamp(sum / divisor, 0, 255));
      if (p - radius >= 0) sum -= in[(p - radius) * step];
      if (p + radius + 1 < length) sum += in[(p + radius + 1) * step];
    }
  }
}

void Canvas::drawShadow(const gfx::Path& path, uint32_t colour, float radius, float dx, float dy) {
  const auto box = path.boundingBox();
  // Nothing is drawn for an empty box or one with zero or NaN width or height.
  if (!box || !(box->width() > 0.0) || !(box->height() > 0.0)) return;
  if (!std::isfinite(dx) || !std::isfinite(dy)) return;
  // A negative radius would turn the margins inward and the mask inside out.
  if (!(radius > 0.0f)) radius = 0.0f;

  // Each of the three box passes spreads ink by the radius, so 3*radius plus 2 units of slack
  // holds the whole blur. For example, radius 4 gives a margin of 14.
  const double margin = 3.0 * radius + 2.0;
  // left, top, right and bottom are in the clip's space, with the canvas origin added and the
  // shadow offset not yet applied.
  double left = box->x0 + originX - margin;
  double top = box->y0 + originY - margin;
  double right = left + box->width() + 2.0 * margin;
  double bottom = top + box->height() + 2.0 * margin;

  if (hasClip) {
    // Only the part of the shadow that the clip shows (plus the blur's reach) is rendered.
    const double visibleLeft = std::max<double>(left + dx, clip.x);
    const double visibleTop = std::max<double>(top + dy, clip.y);
    const double visibleRight = std::min<double>(right + dx, clip.x + clip.w);
    const double visibleBottom = std::min<double>(bottom + dy, clip.y + clip.h);
    if (!(visibleRight > visibleLeft) || !(visibleBottom > visibleTop)) return;
    // Only the visible part, widened by the blur's reach and one more pixel, is kept, never beyond
    // the full rectangle. For example, with clip.x 100, dx 10, margin 14 and left 0, the left edge
    // becomes max(floor(76) - 1, 0) = 75.
    const double newLeft = std::max(std::floor(visibleLeft - dx - margin) - 1.0, left);
    const double newTop = std::max(std::floor(visibleTop - dy - margin) - 1.0, top);
    const double newRight = std::min(std::ceil(visibleRight - dx + margin) + 1.0, right);
    const double newBottom = std::min(std::ceil(visibleBottom - dy + margin) + 1.0, bottom);
    if (newRight - newLeft < 1.0 || newBottom - newTop < 1.0) return;
    left = newLeft;
    top = newTop;
    right = newRight;
    bottom = newBottom;
  }
  const double width = right - left;
  const double height = bottom - top;

  // Device-pixel size of the mask, at least 1 by 1.
  const int pw = static_cast<int>(std::max(1L, std::lround(width * scale)));
  const int ph = static_cast<int>(std::max(1L, std::lround(height * scale)));
  gfx::Image mask(pw, ph, gfx::Format::a8);
  if (mask.empty()) return;
  {
    gfx::Context maskContext(mask);
    // Maps (left, top) to mask pixel (0, 0) and scales to device pixels, so the path lands where
    // it would on the canvas.
    maskContext.setTransform({scale, 0.0, 0.0, scale, -left * scale, -top * scale});
    maskContext.setFillStyle(0xffffffffu);
    maskContext.fillPath(originX, originY, path);
  }

  // Blur radius in device pixels, at least 1, so even a zero radius softens the edge slightly. For
  // example, scale 2 and radius 3 give 6.
  const int blur = std::max(1, static_cast<int>(std::lround(scale * radius)));
  std::vector<uint8_t> packed(static_cast<size_t>(pw) * ph);
  uint8_t* maskRows = mask.data();
  const int maskStride = mask.stride();
  // Rows are copied out of the strided image into a tight buffer, because boxBlur takes the row
  // length to be w.
  for (int y = 0; y < ph; ++y) std::memcpy(&packed[static_cast<size_t>(y) * pw], maskRows + y * maskStride, pw);
  for (int round = 0; round < 3; ++round) {
    boxBlur(packed.data(), pw, ph, blur, false);
    boxBlur(packed.data(), pw, ph, blur, true);
  }

  gfx::Image tinted(pw, ph, gfx::Format::prgb32);
  if (tinted.empty()) return;
  // The colour is read with alpha in the top byte, then red, green and blue.
  const uint32_t a = colour >> 24;
  const uint32_t r = (colour >> 16) & 0xff;
  const uint32_t g = (colour >> 8) & 0xff;
  const uint32_t b = colour & 0xff;
  uint8_t* tintedRows = tinted.data();
  const int tintedStride = tinted.stride();
  for (int y = 0; y < ph; ++y) {
    auto* row = reinterpret_cast<uint32_t*>(tintedRows + y * tintedStride);
    for (int x = 0; x < pw; ++x) {
      // Coverage is scaled by the colour's alpha, and each channel is premultiplied by the result.
      // For example, coverage 255, alpha 128 and red 255 give alpha 128 and red 128.
      const uint32_t alpha = packed[static_cast<size_t>(y) * pw + x] * a / 255;
      row[x] = alpha << 24 | (alpha * r / 255) << 16 | (alpha * g / 255) << 8 | alpha * b / 255;
    }
  }
  tinted.markDirty();

  gfx::Context& target = context();
  gfx::Path area;
  // The rectangle has the origin taken off because fillPath adds it back. It is moved by the
  // shadow offset.
  area.addRect(left - originX + dx, top - originY + dy, width, height);
  // Each image pixel spans 1/scale units, and pixel (0, 0) sits at the offset shadow's top-left.
  const gfx::Pattern pixels(tinted, {1.0 / scale, 0.0, 0.0, 1.0 / scale, left + dx, top + dy});
  gfx::StateGuard guard(target);
  target.setFillStyle(pixels);
  target.fillPath(originX, originY, area);
}

}  // namespace vexo
