// Affine transform arithmetic.
#include "toolkit/gfx/matrix.h"

#include <cmath>
#include <initializer_list>

namespace vexo::gfx {

Matrix Matrix::multiply(const Matrix& a, const Matrix& b) {
  // A point goes through `a` and then `b`, so b's linear part scales and rotates a's translation
  // before b's own translation is added.
  return {a.m00 * b.m00 + a.m01 * b.m10,
          a.m00 * b.m01 + a.m01 * b.m11,
          a.m10 * b.m00 + a.m11 * b.m10,
          a.m10 * b.m01 + a.m11 * b.m11,
          a.m20 * b.m00 + a.m21 * b.m10 + b.m20,
          a.m20 * b.m01 + a.m21 * b.m11 + b.m21};
}

// Exact comparison of all six fields with the defaults; -0.0 compares equal to 0.0.
bool Matrix::isIdentity() const { return *this == Matrix{}; }

bool Matrix::isAxisAlignedScale() const {
  return m01 == 0.0 && m10 == 0.0 && m00 > 0.0 && m11 > 0.0 && std::isfinite(m00) &&
         std::isfinite(m11) && std::isfinite(m20) && std::isfinite(m21);
}

Matrix Matrix::inverted() const {
  // No check here: a zero determinant gives infinities or NaN, which invertible() screens for.
  const double det = m00 * m11 - m01 * m10;
  const double inv = 1.0 / det;
  return {m11 * inv,
          -m01 * inv,
          -m10 * inv,
          m00 * inv,
          (m10 * m21 - m11 * m20) * inv,
          (m01 * m20 - m00 * m21) * inv};
}

bool Matrix::invertible() const {
  for (double v : {m00, m01, m10, m11, m20, m21}) {
    if (!std::isfinite(v)) return false;
  }
  const double det = m00 * m11 - m01 * m10;
  if (det == 0.0 || !std::isfinite(det)) return false;
  // A finite but tiny determinant can still overflow 1 / det; det 1e-320, for example, gives an
  // infinite inverse, so the inverse itself is checked too.
  const Matrix inv = inverted();
  for (double v : {inv.m00, inv.m01, inv.m10, inv.m11, inv.m20, inv.m21}) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

}  // namespace vexo::gfx
