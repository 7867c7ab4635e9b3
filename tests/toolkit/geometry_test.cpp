/*
 * Checks Rect::united: an empty first operand (zero or negative width or height) yields the second
 * as is, even an empty one; an empty second is ignored; otherwise the result is the bounding box.
 */
#include "toolkit/geometry.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.w, w);
  EXPECT_FLOAT_EQ(r.h, h);
}

TEST(Rect, UnitedWithEmptyFirstOperandIsTheSecondUnchanged) {
  expectRect(Rect{5, 5, 0, 10}.united({1, 2, 3, 4}), 1, 2, 3, 4);
  expectRect(Rect{5, 5, 0, 10}.united({7, 8, -1, 0}), 7, 8, -1, 0);
}

TEST(Rect, UnitedIgnoresAnEmptySecondOperand) {
  expectRect(Rect{1, 2, 3, 4}.united({50, 50, 10, -1}), 1, 2, 3, 4);
}

TEST(Rect, UnitedOfTwoRectsIsTheirBoundingBox) {
  // x spans 0 to 25 and y spans -5 to 10, giving 0, -5, 25, 15.
  expectRect(Rect{0, 0, 10, 10}.united({20, -5, 5, 5}), 0, -5, 25, 15);
}

}  // namespace
}  // namespace vexo
