// Points, sizes and rectangles in logical units (y grows downward).
#pragma once

namespace vexo {

struct Point {
  float x = 0.0f;
  float y = 0.0f;
};

struct Size {
  float w = 0.0f;
  float h = 0.0f;
};

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float w = 0.0f;
  float h = 0.0f;

  // NaN sizes fail both comparisons, so a rect with a NaN size is not empty; callers
  // that draw check finiteness themselves.
  bool empty() const { return w <= 0.0f || h <= 0.0f; }

  // Bounding box of both; an empty operand does not widen the result.
  Rect united(const Rect& other) const;
};

}  // namespace vexo
