// Image patterns. The graphics library's pattern matrix maps user space into the image, the
// opposite direction of the transform callers give, so it receives the inverse.
#include "toolkit/gfx/pattern.h"

#include "toolkit/gfx/image.h"

#include <cairo.h>

#include <utility>

namespace vexo::gfx {

namespace {

// Repeat, and any value not listed, maps to repeat.
cairo_extend_t toCairo(ExtendMode mode) {
  switch (mode) {
    case ExtendMode::pad: return CAIRO_EXTEND_PAD;
    case ExtendMode::reflect: return CAIRO_EXTEND_REFLECT;
    case ExtendMode::none: return CAIRO_EXTEND_NONE;
    case ExtendMode::repeat: break;
  }
  return CAIRO_EXTEND_REPEAT;
}

}  // namespace

// pattern_ stays null for an empty image, a singular transform or a failed creation, and the
// failed object is released first.
Pattern::Pattern(const Image& image, const Matrix& transform, ExtendMode extend) {
  if (image.empty() || !transform.invertible()) return;
  cairo_pattern_t* pattern = cairo_pattern_create_for_surface(image.surface());
  if (cairo_pattern_status(pattern) != CAIRO_STATUS_SUCCESS) {
    cairo_pattern_destroy(pattern);
    return;
  }
  const Matrix inv = transform.inverted();
  cairo_matrix_t m;
  // Cairo's argument order is xx, yx, xy, yy, x0, y0.
  cairo_matrix_init(&m, inv.m00, inv.m01, inv.m10, inv.m11, inv.m20, inv.m21);
  cairo_pattern_set_matrix(pattern, &m);
  cairo_pattern_set_extend(pattern, toCairo(extend));
  cairo_pattern_set_filter(pattern, CAIRO_FILTER_BILINEAR);
  pattern_ = pattern;
}

// A copy shares the same cairo pattern by taking another reference; each destructor drops one.
Pattern::Pattern(const Pattern& other)
    : pattern_(other.pattern_ ? cairo_pattern_reference(other.pattern_) : nullptr) {}

// The old pattern goes into copy and is released when copy is destroyed.
Pattern& Pattern::operator=(const Pattern& other) {
  if (this != &other) {
    Pattern copy(other);
    std::swap(pattern_, copy.pattern_);
  }
  return *this;
}

Pattern::Pattern(Pattern&& other) noexcept : pattern_(std::exchange(other.pattern_, nullptr)) {}

// Swapping hands this object's former pattern to other, whose destructor releases it.
Pattern& Pattern::operator=(Pattern&& other) noexcept {
  std::swap(pattern_, other.pattern_);
  return *this;
}

Pattern::~Pattern() {
  if (pattern_ != nullptr) cairo_pattern_destroy(pattern_);
}

}  // namespace vexo::gfx
