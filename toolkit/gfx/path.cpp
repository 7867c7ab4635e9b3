// Path building and exact bounds.
#include "toolkit/gfx/path.h"

#include "toolkit/gfx/shapes.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace vexo::gfx {

namespace {

// Close still appends a vertex so commands and vertices keep equal length; its NaN coordinates
// reach no bounds, since boundingBox ignores close commands through its default case.
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();

// One coordinate of a cubic Bézier in Bernstein form; p = (0, 0, 3, 3) at t = 0.5 gives 3·0.375 +
// 3·0.125 = 1.5.
double cubicAt(double p0, double p1, double p2, double p3, double t) {
  const double u = 1.0 - t;
  return u * u * u * p0 + 3.0 * u * u * t * p1 + 3.0 * u * t * t * p2 + t * t * t * p3;
}

// One coordinate of a quadratic Bézier; p = (0, 2, 0) at t = 0.5 gives 2·0.25·2 = 1, the peak.
double quadAt(double p0, double p1, double p2, double t) {
  const double u = 1.0 - t;
  return u * u * p0 + 2.0 * u * t * p1 + t * t * p2;
}

// Calls `use` with every parameter in (0, 1) where the cubic's derivative is zero.
template <class Use>
void cubicExtremes(double p0, double p1, double p2, double p3, Use use) {
  // The derivative is 3[(1-t)²a + 2(1-t)t·b + t²c]; expanded and divided by 3 it is qa·t² + qb·t +
  // qc.
  const double a = p1 - p0;
  const double b = p2 - p1;
  const double c = p3 - p2;
  const double qa = a - 2.0 * b + c;
  const double qb = 2.0 * (b - a);
  const double qc = a;
  auto consider = [&](double t) {
    if (t > 0.0 && t < 1.0) use(t);
  };
  // With no t² term the derivative is linear and has one root; if qb is also near zero the
  // derivative is constant, so there is no interior extreme.
  if (std::fabs(qa) < 1e-12) {
    if (std::fabs(qb) > 1e-12) consider(-qc / qb);
    return;
  }
  // A negative discriminant means the derivative never reaches zero and the coordinate is monotone
  // over the curve.
  const double disc = qb * qb - 4.0 * qa * qc;
  if (disc < 0.0) return;
  const double root = std::sqrt(disc);
  // A double root passes the same t to use twice, which only adds the same point again.
  consider((-qb + root) / (2.0 * qa));
  consider((-qb - root) / (2.0 * qa));
}

// Starts as an inverted infinite box, so the first added point sets all four edges.
class BoxBuilder {
 public:
  void add(double x, double y) {
    box_.x0 = std::min(box_.x0, x);
    box_.y0 = std::min(box_.y0, y);
    box_.x1 = std::max(box_.x1, x);
    box_.y1 = std::max(box_.y1, y);
    any_ = true;
  }
  // None when no point was added or any edge is not finite.
  std::optional<Box> result() const {
    if (!any_) return std::nullopt;
    for (double v : {box_.x0, box_.y0, box_.x1, box_.y1}) {
      if (!std::isfinite(v)) return std::nullopt;
    }
    return box_;
  }

 private:
  Box box_{std::numeric_limits<double>::infinity(), std::numeric_limits<double>::infinity(),
           -std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity()};
  bool any_ = false;
};

}  // namespace

// Commands and vertices grow together, so index i of one always matches index i of the other.
void Path::append(uint8_t command, double x, double y) {
  commands_.push_back(command);
  vertices_.push_back({x, y});
}

void Path::moveTo(double x, double y) { append(kPathMove, x, y); }

// A line with no current point starts a subpath at its end instead.
void Path::lineTo(double x, double y) {
  if (commands_.empty()) {
    moveTo(x, y);
    return;
  }
  append(kPathOn, x, y);
}

// On an empty path the control point also serves as the start point.
void Path::quadTo(double x1, double y1, double x2, double y2) {
  if (commands_.empty()) moveTo(x1, y1);
  append(kPathQuad, x1, y1);
  append(kPathOn, x2, y2);
}

void Path::cubicTo(double x1, double y1, double x2, double y2, double x3, double y3) {
  if (commands_.empty()) moveTo(x1, y1);
  append(kPathCubic, x1, y1);
  append(kPathCubic, x2, y2);
  append(kPathOn, x3, y3);
}

// No effect on an empty path or right after another close, so closes never repeat.
void Path::close() {
  if (!commands_.empty() && commands_.back() != kPathClose) append(kPathClose, kNaN, kNaN);
}

void Path::addRect(double x, double y, double w, double h) { emitBox(*this, x, y, w, h); }

// Negative sizes are flipped so emitRoundRect gets the w >= 0 and h >= 0 it expects; x = 10, w =
// -4 becomes x = 6, w = 4.
void Path::addRoundRect(double x, double y, double w, double h, double rx, double ry) {
  if (w < 0.0) {
    x += w;
    w = -w;
  }
  if (h < 0.0) {
    y += h;
    h = -h;
  }
  emitRoundRect(*this, x, y, w, h, rx, ry);
}

void Path::addEllipse(double cx, double cy, double rx, double ry) {
  emitEllipse(*this, cx, cy, rx, ry);
}

void Path::clear() {
  commands_.clear();
  vertices_.clear();
}

// Adds on-path points plus interior curve extremes, never control points; current is the last
// on-path point, (0, 0) before any.
std::optional<Box> Path::boundingBox() const {
  BoxBuilder box;
  PathPoint current;
  for (size_t i = 0; i < commands_.size(); ++i) {
    const PathPoint& v = vertices_[i];
    switch (commands_[i]) {
      case kPathMove:
      case kPathOn:
        box.add(v.x, v.y);
        current = v;
        break;
      // The extreme lies where the derivative is zero, at t = (p0 - p1) / (p0 - 2p1 + p2); p = (0,
      // 2, 0) gives t = -2 / -4 = 0.5. The end point itself is added as the following on-path
      // command.
      case kPathQuad:
        if (i + 1 < commands_.size()) {
          const PathPoint& end = vertices_[i + 1];
          for (int axis = 0; axis < 2; ++axis) {
            const double p0 = axis == 0 ? current.x : current.y;
            const double p1 = axis == 0 ? v.x : v.y;
            const double p2 = axis == 0 ? end.x : end.y;
            const double denom = p0 - 2.0 * p1 + p2;
            if (std::fabs(denom) < 1e-12) continue;
            const double t = (p0 - p1) / denom;
            if (t > 0.0 && t < 1.0) {
              box.add(quadAt(current.x, v.x, end.x, t), quadAt(current.y, v.y, end.y, t));
            }
          }
        }
        break;
      case kPathCubic:
        // Each t found on one axis is evaluated on both axes, so the added point lies on the
        // curve.
        if (i + 2 < commands_.size() && commands_[i + 1] == kPathCubic) {
          const PathPoint& c2 = vertices_[i + 1];
          const PathPoint& end = vertices_[i + 2];
          auto addAt = [&](double t) {
            box.add(cubicAt(current.x, v.x, c2.x, end.x, t), cubicAt(current.y, v.y, c2.y, end.y, t));
          };
          cubicExtremes(current.x, v.x, c2.x, end.x, addAt);
          cubicExtremes(current.y, v.y, c2.y, end.y, addAt);
          ++i;  // the second control point; the end point is taken as an on-path vertex
        }
        break;
      default:
        break;
    }
  }
  return box.result();
}

}  // namespace vexo::gfx
