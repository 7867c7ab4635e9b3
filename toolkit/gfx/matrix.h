// A 2D affine transform in the field order the drawing code is written against:
// x' = x * m00 + y * m10 + m20, y' = x * m01 + y * m11 + m21.
#pragma once

namespace vexo::gfx {

struct Matrix {
  double m00 = 1.0;
  double m01 = 0.0;
  double m10 = 0.0;
  double m11 = 1.0;
  double m20 = 0.0;
  double m21 = 0.0;

  static Matrix identity() { return {}; }
  static Matrix scaling(double sx, double sy) { return {sx, 0.0, 0.0, sy, 0.0, 0.0}; }
  static Matrix translation(double tx, double ty) { return {1.0, 0.0, 0.0, 1.0, tx, ty}; }

  // `first` is applied to a point before `then`.
  static Matrix multiply(const Matrix& first, const Matrix& then);

  double mapX(double x, double y) const { return x * m00 + y * m10 + m20; }
  double mapY(double x, double y) const { return x * m01 + y * m11 + m21; }

  bool isIdentity() const;
  // Only scaling (positive factors) and translation: device-pixel clips are exact then.
  bool isAxisAlignedScale() const;
  // Finite and with a usable inverse; drawing under any other transform hits nothing.
  bool invertible() const;
  // The inverse; only meaningful when invertible() is true.
  Matrix inverted() const;

  bool operator==(const Matrix&) const = default;
};

}  // namespace vexo::gfx
