// Rectangle arithmetic shared by damage tracking and layout.
#include "toolkit/geometry.h"

#include <algorithm>

namespace vexo {

Rect Rect::united(const Rect& other) const {
  if (empty()) return other;
  if (other.empty()) return *this;
  const float left = std::min(x, other.x);
  const float top = std::min(y, other.y);
  const float right = std::max(x + w, other.x + other.w);
  const float bottom = std::max(y + h, other.y + other.h);
  return {left, top, right - left, bottom - top};
}

}  // namespace vexo
