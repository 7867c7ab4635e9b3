/*
 * Tests the gfx drawing layer: Image allocation and formats, Context state (stroke settings, save
 * and restore, transforms, clips, global alpha), fills with colours, patterns and masks, blits,
 * and the Matrix and Path helpers. Each case draws into a small image and calls end, or lets the
 * Context go out of scope, before reading pixels back. Pixels are premultiplied 32-bit values, so
 * a half-transparent colour shows halved channels.
 */
#include "toolkit/gfx/context.h"

#include "pixel_support.h"
#include "toolkit/gfx/image.h"
#include "toolkit/gfx/path.h"
#include "toolkit/gfx/pattern.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>

namespace vexo::gfx {
namespace {

using vexo::testing::colourNear;
using vexo::testing::pixelAt;

constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kBlue = 0xff0000ff;
constexpr uint32_t kClear = 0x00000000;

// A w x 1 image of the given opaque colours.
Image stripe(std::initializer_list<uint32_t> colours) {
  Image image(static_cast<int>(colours.size()), 1, Format::prgb32);
  auto* row = reinterpret_cast<uint32_t*>(image.data());
  // Values are stored as given, so opaque colours are already valid premultiplied pixels.
  for (uint32_t c : colours) *row++ = c;
  image.markDirty();
  return image;
}

TEST(Image, RefusedSizesGiveAnEmptyImage) {
  EXPECT_TRUE(Image(0, 5, Format::prgb32).empty());
  EXPECT_TRUE(Image(5, -1, Format::a8).empty());
  // A width of 40000 is refused outright: the image reports empty, no data and zero width rather
  // than a partial buffer.
  Image huge(40000, 1, Format::prgb32);
  EXPECT_TRUE(huge.empty());
  EXPECT_EQ(huge.data(), nullptr);
  EXPECT_EQ(huge.width(), 0);
  // A context on an empty image is invalid, yet drawing and an unmatched restore on it must still
  // be harmless.
  Context context(huge);
  EXPECT_FALSE(context.valid());
  context.fillRect(0, 0, 1, 1);
  context.restore();
}

TEST(Image, NewImagesAreTransparentAndAlphaRowsArePadded) {
  Image mask(3, 2, Format::a8);
  ASSERT_FALSE(mask.empty());
  EXPECT_EQ(mask.format(), Format::a8);
  // A 3-byte alpha row is padded to a stride of 4.
  EXPECT_EQ(mask.stride(), 4);
  Context context(mask);
  context.setFillStyle(0xffffffff);
  context.fillRect(1, 1, 2, 1);
  context.end();
  EXPECT_EQ(vexo::testing::alphaAt(mask, 0, 0), 0);
  EXPECT_EQ(vexo::testing::alphaAt(mask, 0, 1), 0);
  EXPECT_EQ(vexo::testing::alphaAt(mask, 1, 1), 255);
  EXPECT_EQ(vexo::testing::alphaAt(mask, 2, 1), 255);
}

TEST(Context, StartsWithUnitStrokeWidthAndMiterLimitFour) {
  Image image(40, 40, Format::prgb32);
  Context context(image);
  // Without setStrokeWidth the line is one pixel wide, and at y 5.5 it covers exactly pixel row 5.
  context.strokeLine(0, 5.5, 20, 5.5);
  // A sharp 20-degree corner: its miter ratio (5.8) is above 4, so it is bevelled.
  Path corner;
  corner.moveTo(5, 30);
  corner.lineTo(35, 30);
  corner.lineTo(5, 30 - 30 * std::tan(20 * 3.14159265 / 180));
  context.setStrokeWidth(4);
  context.strokePath(corner);
  context.end();
  EXPECT_EQ(pixelAt(image, 10, 5), 0xff000000u);
  EXPECT_EQ(pixelAt(image, 10, 4), kClear);
  EXPECT_EQ(pixelAt(image, 10, 6), kClear);
  EXPECT_EQ(pixelAt(image, 39, 30), kClear);  // a miter would reach past x = 40
}

TEST(Context, StrokeWidthAndCapsStaySet) {
  Image image(20, 20, Format::prgb32);
  Context context(image);
  context.setStrokeWidth(4);
  context.setStrokeCaps(StrokeCap::square);
  // An empty save and restore pair must not reset the width or caps set before it.
  context.save();
  context.restore();
  context.strokeLine(5, 10, 15, 10);
  context.strokeLine(5, 3, 15, 3);
  context.end();
  EXPECT_EQ(pixelAt(image, 4, 9), 0xff000000u);   // square cap reaches 2 px past the end
  EXPECT_EQ(pixelAt(image, 10, 1), 0xff000000u);  // second line is 4 px wide too
}

TEST(Context, RectanglesWithNegativeOrNonFiniteSizesDrawNothing) {
  Image image(10, 10, Format::prgb32);
  Context context(image);
  context.setFillStyle(kRed);
  // Negative sizes, NaN and infinity each reject the whole shape; (8, 8, -5, -5) is not flipped
  // into 3..8.
  context.fillRect(8, 8, -5, -5);
  context.fillRect(2, 2, std::nan(""), 3);
  context.fillRect(2, 2, INFINITY, 3);
  context.fillRoundRect(8, 8, -4, 2, 1, 1);
  context.fillRect(0, 0, 1, 1);  // still usable afterwards
  context.end();
  EXPECT_EQ(pixelAt(image, 5, 5), kClear);
  EXPECT_EQ(pixelAt(image, 3, 3), kClear);
  EXPECT_EQ(pixelAt(image, 0, 0), kRed);
}

TEST(Context, SingularTransformDrawsNothingAndLosesNothingAfterwards) {
  Image image(10, 10, Format::prgb32);
  Context context(image);
  context.setFillStyle(kRed);
  context.save();
  // A zero scale makes the transform singular and a further scale cannot undo it, so fills are
  // dropped until restore brings back the saved transform.
  context.scale(0, 0);
  context.fillRect(0, 0, 10, 10);
  context.scale(2, 2);  // still singular
  context.fillRect(0, 0, 10, 10);
  context.restore();
  context.fillRect(0, 0, 2, 2);
  // A NaN in the matrix drops fills the same way, and resetTransform recovers.
  context.setTransform({std::nan(""), 0, 0, 1, 0, 0});
  context.fillRect(0, 0, 10, 10);
  context.resetTransform();
  context.translate(8, 8);
  context.fillRect(0, 0, 2, 2);
  context.end();
  EXPECT_EQ(pixelAt(image, 1, 1), kRed);
  EXPECT_EQ(pixelAt(image, 9, 9), kRed);
  // (5,5) would be red had any fill under a singular transform drawn.
  EXPECT_EQ(pixelAt(image, 5, 5), kClear);
}

TEST(Context, RestoreWithoutSaveIsIgnored) {
  Image image(4, 4, Format::prgb32);
  Context context(image);
  // An unmatched restore is ignored, both before and after a matched pair.
  context.restore();
  context.save();
  context.restore();
  context.restore();
  EXPECT_EQ(context.savedStates(), 0u);
  context.setFillStyle(kBlue);
  context.fillRect(0, 0, 4, 4);
  context.end();
  EXPECT_EQ(pixelAt(image, 2, 2), kBlue);
}

TEST(Context, SaveAndRestoreCoverStylesAlphaAndTransform) {
  Image image(4, 1, Format::prgb32);
  Context context(image);
  context.setFillStyle(kBlue);
  context.save();
  context.setFillStyle(kRed);
  // Restore undoes alpha 0 and the translation too, so the fill lands at x 0 in blue.
  context.setGlobalAlpha(0.0);
  context.translate(2, 0);
  context.restore();
  context.fillRect(0, 0, 1, 1);
  context.end();
  EXPECT_EQ(pixelAt(image, 0, 0), kBlue);
  EXPECT_EQ(pixelAt(image, 2, 0), kClear);
}

TEST(Context, FillingAtAnOriginMovesOnlyTheGeometry) {
  Image image(4, 1, Format::prgb32);
  Context context(image);
  const Image source = stripe({kRed, kBlue});
  context.setFillStyle(Pattern(source));
  Path twoPixels;
  twoPixels.addRect(0, 0, 2, 1);
  // The path is offset to 1..3 while the pattern stays anchored at user 0, so pixel 1 takes the
  // pattern's second colour.
  context.fillPath(1, 0, twoPixels);
  context.end();
  EXPECT_EQ(pixelAt(image, 0, 0), kClear);
  EXPECT_EQ(pixelAt(image, 1, 0), kBlue);  // the pattern did not move with the path
  EXPECT_EQ(pixelAt(image, 2, 0), kRed);   // and repeats beyond its image
}

TEST(Context, PatternTransformMapsImagePixelsToUserSpace) {
  Image image(8, 1, Format::prgb32);
  Context context(image);
  const Image source = stripe({kRed, kBlue});
  // The matrix puts image pixel 0 at user x 3; with ExtendMode::none nothing is drawn outside the
  // two source pixels.
  context.setFillStyle(Pattern(source, Matrix::translation(3, 0), ExtendMode::none));
  context.fillRect(0, 0, 8, 1);
  context.end();
  EXPECT_EQ(pixelAt(image, 2, 0), kClear);
  EXPECT_EQ(pixelAt(image, 3, 0), kRed);
  EXPECT_EQ(pixelAt(image, 4, 0), kBlue);
  EXPECT_EQ(pixelAt(image, 5, 0), kClear);
}

TEST(Context, PatternWithSingularTransformFillsNothing) {
  Image image(2, 1, Format::prgb32);
  Context context(image);
  const Image source = stripe({kRed});
  // Scaling x by 0 cannot be inverted, so the pattern reports empty and fills nothing; the colour
  // fill after it works normally.
  const Pattern flat(source, Matrix::scaling(0, 1));
  EXPECT_TRUE(flat.empty());
  context.setFillStyle(flat);
  context.fillRect(0, 0, 2, 1);
  context.setFillStyle(kBlue);
  context.fillRect(1, 0, 1, 1);
  context.end();
  EXPECT_EQ(pixelAt(image, 0, 0), kClear);
  EXPECT_EQ(pixelAt(image, 1, 0), kBlue);
}

TEST(Context, GlobalAlphaAppliesToColoursPatternsAndBlits) {
  Image image(3, 1, Format::prgb32);
  Context context(image);
  const Image source = stripe({kRed});
  // Alpha 0.5 halves every premultiplied channel, for a colour, a pattern fill and blitImage
  // alike.
  context.setGlobalAlpha(0.5);
  context.setFillStyle(kBlue);
  context.fillRect(0, 0, 1, 1);
  context.setFillStyle(Pattern(source));
  context.fillRect(1, 0, 1, 1);
  context.blitImage(2, 0, source);
  context.end();
  EXPECT_TRUE(colourNear(pixelAt(image, 0, 0), 0x80000080));
  EXPECT_TRUE(colourNear(pixelAt(image, 1, 0), 0x80800000));
  EXPECT_TRUE(colourNear(pixelAt(image, 2, 0), 0x80800000));
}

TEST(Context, MaskFillsUseOnlyTheGivenAreaOfTheMaskImage) {
  Image atlas(4, 1, Format::a8);
  uint8_t* cells = atlas.data();
  const uint8_t coverage[4] = {255, 128, 255, 255};
  std::memcpy(cells, coverage, 4);
  atlas.markDirty();

  Image image(10, 1, Format::prgb32);
  Context context(image);
  context.setFillStyle(kRed);
  // Only the first two atlas cells are used as coverage, placed from x 5: 255 gives full red and
  // 128 about half.
  context.fillMask(5, 0, atlas, {0, 0, 2, 1});
  context.end();
  EXPECT_EQ(pixelAt(image, 4, 0), kClear);
  EXPECT_EQ(pixelAt(image, 5, 0), kRed);
  EXPECT_TRUE(colourNear(pixelAt(image, 6, 0), 0x80800000));
  EXPECT_EQ(pixelAt(image, 7, 0), kClear);  // atlas cells outside the area stay out
}

TEST(Context, RoundRectRadiusIsClampedToHalfTheSide) {
  Image clamped(10, 4, Format::prgb32);
  Image box(10, 4, Format::prgb32);
  {
    // Both contexts end at the close of this scope, before the pixels are read.
    Context context(clamped);
    // A radius of 100 on a 10 by 4 rect is cut to 2, giving a solid centre and a nearly empty
    // corner, while radius 0 fills the corner fully.
    context.fillRoundRect(0, 0, 10, 4, 100, 100);
    Context boxContext(box);
    boxContext.fillRoundRect(0, 0, 10, 4, 0, 0);
  }
  EXPECT_EQ(pixelAt(clamped, 5, 2) >> 24, 0xffu);
  EXPECT_LT(pixelAt(clamped, 0, 0) >> 24, 0x40u);
  EXPECT_EQ(pixelAt(box, 0, 0) >> 24, 0xffu);
}

TEST(Context, BlitCopiesAnAreaOfAnImage) {
  Image image(4, 1, Format::prgb32);
  Context context(image);
  const Image source = stripe({kRed, kBlue, kRed});
  // The source area 1..6 runs past the 3-pixel stripe and is cut to pixels 1 and 2, which land at
  // 0 and 1.
  context.blitImage(0, 0, source, {1, 0, 5, 1});
  context.end();
  EXPECT_EQ(pixelAt(image, 0, 0), kBlue);
  EXPECT_EQ(pixelAt(image, 1, 0), kRed);
  EXPECT_EQ(pixelAt(image, 2, 0), kClear);
}

TEST(Context, ClipRectLimitsDrawingUntilRestore) {
  Image image(4, 1, Format::prgb32);
  Context context(image);
  context.setFillStyle(kRed);
  context.save();
  // fillAll colours only pixels 1 and 2 while the clip holds.
  context.clipToRect(1, 0, 2, 1);
  context.fillAll();
  context.restore();
  context.end();
  EXPECT_EQ(pixelAt(image, 0, 0), kClear);
  EXPECT_EQ(pixelAt(image, 1, 0), kRed);
  EXPECT_EQ(pixelAt(image, 3, 0), kClear);
}

TEST(Matrix, MultiplyAppliesTheFirstTransformFirst) {
  // Scale first, then translate: (1,1) scales to (2,3) and moves to (12,23). Multiplying by the
  // inverse returns the identity within rounding.
  const Matrix m = Matrix::multiply(Matrix::scaling(2, 3), Matrix::translation(10, 20));
  EXPECT_DOUBLE_EQ(m.mapX(1, 1), 12);
  EXPECT_DOUBLE_EQ(m.mapY(1, 1), 23);
  const Matrix back = Matrix::multiply(m, m.inverted());
  EXPECT_NEAR(back.mapX(5, 7), 5, 1e-12);
  EXPECT_NEAR(back.mapY(5, 7), 7, 1e-12);
  EXPECT_TRUE(m.isAxisAlignedScale());
  EXPECT_FALSE(Matrix::scaling(-1, 1).isAxisAlignedScale());
  EXPECT_FALSE(Matrix::scaling(0, 1).invertible());
}

TEST(Path, BoundingBoxFollowsCurvesNotControlPoints) {
  Path circle;
  // The bounds hug the curve: the circle gives 5..15 by 15..25. The quad from (0,0) to (10,0) with
  // control (5,10) peaks at y 5, half the control height, and an empty path has no bounds.
  circle.addCircle(10, 20, 5);
  const auto box = circle.boundingBox();
  ASSERT_TRUE(box.has_value());
  EXPECT_NEAR(box->x0, 5, 1e-9);
  EXPECT_NEAR(box->y1, 25, 1e-9);
  Path bulge;
  bulge.moveTo(0, 0);
  bulge.quadTo(5, 10, 10, 0);
  EXPECT_NEAR(bulge.boundingBox()->y1, 5, 1e-9);
  EXPECT_FALSE(Path().boundingBox().has_value());
}

}  // namespace
}  // namespace vexo::gfx
