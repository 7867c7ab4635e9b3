// Outlines of rounded rectangles and ellipses, emitted into any sink with moveTo, lineTo,
// cubicTo and close. Each corner or quarter is one cubic; a radius is clamped per axis to
// half the side, and a rounded rectangle without radius is a plain box.
#pragma once

#include <algorithm>
#include <cmath>

namespace vexo::gfx {

inline constexpr double kKappa = 0.55228474983;

template <class Sink>
void emitBox(Sink& sink, double x, double y, double w, double h) {
  sink.moveTo(x, y);
  sink.lineTo(x + w, y);
  sink.lineTo(x + w, y + h);
  sink.lineTo(x, y + h);
  sink.close();
}

// Expects w >= 0 and h >= 0; runs clockwise on screen from the end of the top-left corner.
template <class Sink>
void emitRoundRect(Sink& sink, double x, double y, double w, double h, double rx, double ry) {
  rx = std::min(std::fabs(rx), w * 0.5);
  ry = std::min(std::fabs(ry), h * 0.5);
  if (!(rx > 0.0) || !(ry > 0.0)) {
    emitBox(sink, x, y, w, h);
    return;
  }
  const double x1 = x + w;
  const double y1 = y + h;
  const double kx = rx * kKappa;
  const double ky = ry * kKappa;
  sink.moveTo(x + rx, y);
  sink.lineTo(x1 - rx, y);
  sink.cubicTo(x1 - rx + kx, y, x1, y + ry - ky, x1, y + ry);
  sink.lineTo(x1, y1 - ry);
  sink.cubicTo(x1, y1 - ry + ky, x1 - rx + kx, y1, x1 - rx, y1);
  sink.lineTo(x + rx, y1);
  sink.cubicTo(x + rx - kx, y1, x, y1 - ry + ky, x, y1 - ry);
  sink.lineTo(x, y + ry);
  sink.cubicTo(x, y + ry - ky, x + rx - kx, y, x + rx, y);
  sink.close();
}

// Clockwise on screen, starting at the rightmost point.
template <class Sink>
void emitEllipse(Sink& sink, double cx, double cy, double rx, double ry) {
  rx = std::fabs(rx);
  ry = std::fabs(ry);
  const double kx = rx * kKappa;
  const double ky = ry * kKappa;
  sink.moveTo(cx + rx, cy);
  sink.cubicTo(cx + rx, cy + ky, cx + kx, cy + ry, cx, cy + ry);
  sink.cubicTo(cx - kx, cy + ry, cx - rx, cy + ky, cx - rx, cy);
  sink.cubicTo(cx - rx, cy - ky, cx - kx, cy - ry, cx, cy - ry);
  sink.cubicTo(cx + kx, cy - ry, cx + rx, cy - ky, cx + rx, cy);
  sink.close();
}

}  // namespace vexo::gfx
