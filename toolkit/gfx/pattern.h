// An image used as a fill style. Its transform maps image pixels to user space, and outside
// the image it repeats unless told otherwise.
#pragma once

#include "toolkit/gfx/matrix.h"

typedef struct _cairo_pattern cairo_pattern_t;

namespace vexo::gfx {

class Image;

enum class ExtendMode { pad, repeat, reflect, none };

class Pattern {
 public:
  Pattern() = default;
  explicit Pattern(const Image& image, const Matrix& transform = Matrix::identity(),
                   ExtendMode extend = ExtendMode::repeat);
  Pattern(const Pattern& other);
  Pattern& operator=(const Pattern& other);
  Pattern(Pattern&& other) noexcept;
  Pattern& operator=(Pattern&& other) noexcept;
  ~Pattern();

  // Empty for an empty image or a transform that cannot be inverted: fills with it draw nothing.
  bool empty() const { return pattern_ == nullptr; }
  cairo_pattern_t* handle() const { return pattern_; }

 private:
  cairo_pattern_t* pattern_ = nullptr;
};

}  // namespace vexo::gfx
