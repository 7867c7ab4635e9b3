/*
 * Tests Canvas, the helper that wraps a gfx::Context at a device scale. It covers pixel snapping
 * and clip rounding, opacity and shape layers that send drawing into an offscreen image and
 * composite it back on pop, the separable box blur, and the drop shadows built on it. Most cases
 * draw on a testing::CanvasSurface filled with a background colour, call finish, and probe device
 * pixels, so user positions are multiplied by the surface scale. Each test pops every layer it
 * pushes, innermost first, before finishing.
 */
#include "toolkit/canvas.h"

#include "pixel_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace vexo {
namespace {

using testing::colourNear;
using testing::pixelAt;
using Surface = testing::CanvasSurface;

constexpr uint32_t kWhite = 0xffffffff;
constexpr uint32_t kRed = 0xffff0000;
constexpr uint32_t kBlue = 0xff0000ff;

// Source-over of an opaque colour at `alpha` onto an opaque colour.
uint32_t over(uint32_t top, float alpha, uint32_t bottom) {
  // Alpha is forced to 0xff and each colour byte is blended and rounded. Red at 0.5 over white
  // gives 0xffff8080, because each green and blue byte is 0 * 0.5 + 255 * 0.5 = 127.5, rounded to
  // 128.
  uint32_t result = 0xff000000;
  for (int shift = 0; shift < 24; shift += 8) {
    const float t = (top >> shift) & 0xff;
    const float b = (bottom >> shift) & 0xff;
    result |= static_cast<uint32_t>(std::lround(t * alpha + b * (1 - alpha))) << shift;
  }
  return result;
}

// Each field is compared with float tolerance, since snapped values pass through a scale and back.
void expectRect(const Rect& r, float x, float y, float w, float h) {
  EXPECT_FLOAT_EQ(r.x, x);
  EXPECT_FLOAT_EQ(r.y, y);
  EXPECT_FLOAT_EQ(r.w, w);
  EXPECT_FLOAT_EQ(r.h, h);
}

TEST(CanvasSnap, SnapsOutwardToWholeDevicePixels) {
  struct Case {
    float scale;
    Rect in;
    Rect out;
  };
  // snapRect floors the left and top edges and ceils the right and bottom in device pixels, then
  // maps back. At scale 1.5, 0.5..1.5 becomes device 0.75..2.25, snapped to 0..3, which is 0..2 in
  // user units. At scale 2 the same rect already sits on device pixels.
  const Case cases[] = {
      {2.0f, {0.5f, 0.5f, 1, 1}, {0.5f, 0.5f, 1, 1}},
      {1.5f, {0.5f, 0.5f, 1, 1}, {0, 0, 2, 2}},
      {2.0f, {3, 4, 0, 0}, {3, 4, 0.5f, 0.5f}},   // never smaller than one device pixel
      {1.0f, {1.0004f, 2, 3, 4}, {1, 2, 3, 4}},    // tolerance keeps on-pixel edges
      {1.0f, {1.2f, 2.7f, 3, 1}, {1, 2, 4, 2}},
  };
  // Nothing is drawn in these checks, so the context wraps an empty image.
  gfx::Image none;
  gfx::Context context(none);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scale);
    Canvas canvas(context, c.scale);
    expectRect(canvas.snapRect(c.in), c.out.x, c.out.y, c.out.w, c.out.h);
  }
}

TEST(CanvasClip, ClipsToTheGrownClipOrFallsBackToOnePixel) {
  // The clip 10.5..15.5 is rounded outward to 10..16 and grown by one pixel to 9..17, then
  // intersected with the area. A disjoint area yields a 1 by 1 rect at the rounded clip's corner
  // instead of an empty rect.
  expectRect(Canvas::clipToPixels(10.5f, 10.5f, 5, 5, {0, 0, 100, 100}), 9, 9, 8, 8);
  expectRect(Canvas::clipToPixels(10.5f, 10.5f, 5, 5, {12, 12, 2, 2}), 12, 12, 2, 2);
  expectRect(Canvas::clipToPixels(10.5f, 10.5f, 5, 5, {50, 50, 10, 10}), 10, 10, 1, 1);
  gfx::Image none;
  gfx::Context context(none);
  Canvas canvas(context, 1);
  // Without hasClip the area comes back unchanged.
  expectRect(canvas.clipRect({50, 50, 10, 10}), 50, 50, 10, 10);
  canvas.clip = {10.5f, 10.5f, 5, 5};
  canvas.hasClip = true;
  expectRect(canvas.clipRect({50, 50, 10, 10}), 10, 10, 1, 1);
}

TEST(CanvasLayers, PushTakesTheDrawingAndPopGivesItBack) {
  Surface frame(20, 20, 2.0f, kWhite);
  Canvas& canvas = frame.canvas;
  canvas.popLayer(1.0f);  // nothing to pop
  EXPECT_EQ(&canvas.context(), frame.context.get());
  canvas.originX = 3;
  // The rect is shifted by originX and grown to at least one device pixel, and opacity above 1 is
  // stored as 1. So {1,1,0,0} at origin 3 becomes 4,1,1,1, backed by an image two device pixels
  // wide at scale 2.
  canvas.pushLayer({1, 1, 0, 0}, 1.7f);
  ASSERT_EQ(canvas.layers.size(), 1u);
  const Canvas::Layer& layer = canvas.layers.back();
  EXPECT_FLOAT_EQ(layer.opacity, 1.0f);
  expectRect(layer.rect, 4, 1, 1, 1);
  EXPECT_EQ(layer.image.width(), 2);
  // While a layer is open, context() returns the layer's own context, so drawing lands in the
  // layer image.
  EXPECT_NE(&canvas.context(), frame.context.get());
  canvas.popLayer(1.0f);
  EXPECT_TRUE(canvas.layers.empty());
  EXPECT_EQ(&canvas.context(), frame.context.get());
}

TEST(CanvasLayers, NestedLayersCompositeInnerIntoOuterThenIntoTheBase) {
  // At scale 2 with an origin, so the layers' pixel mapping is exercised too.
  Surface frame(80, 40, 2.0f, kWhite);
  Canvas& canvas = frame.canvas;
  canvas.originX = 5;
  canvas.originY = 2;
  // The outer layer spans user 0..30 at origin 5, device 10..70, and red fills its left 20 units.
  canvas.pushLayer({0, 0, 30, 10}, 0.5f);
  canvas.context().setFillStyle(kRed);
  canvas.context().fillRect(canvas.originX + 0, canvas.originY, 20, 10);
  // The inner layer starts 10 units in, so blue overlaps red for 10 units and runs 10 units past
  // it.
  canvas.pushLayer({10, 0, 20, 10}, 0.5f);
  canvas.context().setFillStyle(kBlue);
  canvas.context().fillRect(canvas.originX + 10, canvas.originY, 20, 10);
  // The inner layer composites into the outer at 0.5, then the outer into the base at 0.5, so blue
  // that has no red under it ends at 0.25.
  canvas.popLayer(0.5f);
  canvas.popLayer(0.5f);
  const gfx::Image& image = frame.finish();

  const uint32_t redOnly = over(kRed, 0.5f, kWhite);
  const uint32_t blueOnly = over(kBlue, 0.25f, kWhite);
  const uint32_t blueOnRed = over(over(kBlue, 0.5f, kRed), 0.5f, kWhite);
  struct Probe {
    int x, y;
    uint32_t colour;
  };
  const Probe probes[] = {
      {2 * 5 + 4, 2 * 2 + 4, redOnly},      // red alone
      {2 * 15 + 4, 2 * 2 + 4, blueOnRed},   // blue over red, both faded
      {2 * 25 + 4, 2 * 2 + 4, blueOnly},    // blue alone, faded twice
      {2 * 4, 2 * 2 + 4, kWhite},           // left of the layers
      {2 * 15, 2 * 13, kWhite},             // below the layers
  };
  for (const Probe& p : probes) {
    SCOPED_TRACE(::testing::Message() << p.x << "," << p.y);
    EXPECT_TRUE(colourNear(pixelAt(image, p.x, p.y), p.colour));
  }
}

TEST(CanvasLayers, LayersAreLimitedToTheClip) {
  Surface frame(40, 40, 1.0f, kWhite);
  Canvas& canvas = frame.canvas;
  canvas.clip = {10, 10, 5, 5};
  canvas.hasClip = true;
  // A whole-surface layer is cut to the clip grown by one pixel, 10..15 becoming 9..16. The red
  // fill therefore reaches pixel 9 but not 8 or 16.
  canvas.pushLayer({0, 0, 40, 40}, 1.0f);
  expectRect(canvas.layers.back().rect, 9, 9, 7, 7);
  canvas.context().setFillStyle(kRed);
  canvas.context().fillAll();
  canvas.popLayer(1.0f);
  const gfx::Image& image = frame.finish();
  EXPECT_EQ(pixelAt(image, 9, 9), kRed);
  EXPECT_EQ(pixelAt(image, 8, 9), kWhite);
  EXPECT_EQ(pixelAt(image, 16, 16), kWhite);
}

TEST(CanvasLayers, ShapeLayerShowsItsContentOnlyInsideTheShape) {
  Surface frame(40, 40, 1.0f, kWhite);
  Canvas& canvas = frame.canvas;
  canvas.originX = 10;
  canvas.originY = 10;
  gfx::Path disc;
  disc.addCircle(10, 10, 10);
  canvas.pushShapeLayer(disc);
  // The rect is the path's bounds shifted by the origin and grown by 2 pixels. The disc spans
  // 0..20, at origin 10 that is 10..30, giving 8..32.
  expectRect(canvas.layers.back().rect, 8, 8, 24, 24);
  canvas.context().setFillStyle(kRed);
  canvas.context().fillAll();
  canvas.popShapeLayer();
  const gfx::Image& image = frame.finish();
  EXPECT_EQ(pixelAt(image, 20, 20), kRed);
  EXPECT_EQ(pixelAt(image, 11, 11), kWhite);  // inside the layer, outside the disc
  EXPECT_EQ(pixelAt(image, 28, 20), kRed);
  // Pixel 31 is inside the layer rect but past the disc's right edge at 30.
  EXPECT_EQ(pixelAt(image, 31, 20), kWhite);
}

TEST(CanvasLayers, ShapeLayerWithoutBoundsUsesASmallFallbackArea) {
  Surface frame(10, 10, 1.0f, kWhite);
  frame.canvas.originX = 5;
  frame.canvas.originY = 5;
  frame.canvas.pushShapeLayer(gfx::Path());
  // An empty path has no bounds, so the layer falls back to 2 pixels on each side of the origin,
  // 3..7.
  expectRect(frame.canvas.layers.back().rect, 3, 3, 4, 4);
  frame.canvas.popShapeLayer();
}

TEST(BoxBlur, AveragesOverAFixedWindowAndFadesAtTheEdges) {
  struct Case {
    const char* name;
    std::vector<uint8_t> in;
    int w, h, radius;
    bool vertical;
    std::vector<uint8_t> out;
  };
  // Each value is averaged with radius neighbours on each side along one axis, always dividing by
  // 2 * radius + 1, so values fade where the window runs off the edge. 255 with one missing
  // neighbour gives 510 / 3 = 170, and two 90s at radius 4 give 180 / 9 = 20. Rows never mix in a
  // horizontal pass, and radius 0 changes nothing.
  const Case cases[] = {
      {"spot", {0, 0, 255, 0, 0}, 5, 1, 1, false, {0, 85, 85, 85, 0}},
      {"edges", {255, 255, 255}, 3, 1, 1, false, {170, 255, 170}},
      {"column", {0, 0, 255, 0, 0}, 1, 5, 1, true, {0, 85, 85, 85, 0}},
      {"rows stay apart", {255, 0, 0, 0}, 2, 2, 1, false, {85, 85, 0, 0}},
      {"radius zero", {7, 8}, 2, 1, 0, false, {7, 8}},
      {"wide radius", {90, 90}, 2, 1, 4, false, {20, 20}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<uint8_t> mask = c.in;
    // Blurs in place, one axis per call.
    Canvas::boxBlur(mask.data(), c.w, c.h, c.radius, c.vertical);
    EXPECT_EQ(mask, c.out);
  }
}

gfx::Path square(float x, float y, float side) {
  gfx::Path path;
  path.addRect(x, y, side, side);
  return path;
}

TEST(CanvasShadow, BlursTheShapeAtItsOffset) {
  Surface frame(80, 80, 1.0f, kWhite);
  // The 20 by 20 square at 20..40 is moved by 5, 5 to 25..45 and blurred with radius 4.
  frame.canvas.drawShadow(square(20, 20, 20), 0xff000000, 4, 5, 5);
  const gfx::Image& image = frame.finish();
  // The blue byte of black over white falls toward zero, so 255 minus it measures darkness.
  EXPECT_GT(255 - (pixelAt(image, 35, 35) & 0xff), 230u);   // deep inside: nearly black
  EXPECT_EQ(pixelAt(image, 5, 5), kWhite);                  // far away: untouched
  const uint32_t edge = pixelAt(image, 45, 35) & 0xff;       // on the offset edge: half
  EXPECT_GT(edge, 60u);
  EXPECT_LT(edge, 200u);
  // Symmetric around the offset shape.
  EXPECT_TRUE(colourNear(pixelAt(image, 25, 35), pixelAt(image, 44, 35), 3));
}

TEST(CanvasShadow, ClippedShadowMatchesTheUnclippedOneInsideTheClip) {
  Surface whole(80, 80, 2.0f, kWhite);
  whole.canvas.drawShadow(square(10, 10, 15), 0xc0203040, 3, 2, 4);
  Surface part(80, 80, 2.0f, kWhite);
  part.canvas.clip = {20, 20, 10, 10};
  part.canvas.hasClip = true;
  // The clipped shadow must still be blurred from the whole shape. The loop samples device pixels
  // 40..59, which is the clip 20..30 at scale 2.
  part.canvas.drawShadow(square(10, 10, 15), 0xc0203040, 3, 2, 4);
  const gfx::Image& a = whole.finish();
  const gfx::Image& b = part.finish();
  for (int y = 40; y < 60; y += 3) {
    for (int x = 40; x < 60; x += 3) {
      SCOPED_TRACE(::testing::Message() << x << "," << y);
      EXPECT_TRUE(colourNear(pixelAt(b, x, y), pixelAt(a, x, y), 1));
    }
  }
}

TEST(CanvasShadow, ShapesWithoutAreaOrOutsideTheClipCastNothing) {
  Surface frame(40, 40, 1.0f, kWhite);
  gfx::Path flat;
  flat.moveTo(5, 10);
  flat.lineTo(30, 10);
  // A line has no area, an empty path has no bounds, and the next square lies outside the 2 by 2
  // clip, so none of the three may mark the image.
  frame.canvas.drawShadow(flat, 0xff000000, 3, 0, 0);
  frame.canvas.drawShadow(gfx::Path(), 0xff000000, 3, 0, 0);
  frame.canvas.clip = {0, 0, 2, 2};
  frame.canvas.hasClip = true;
  frame.canvas.drawShadow(square(30, 30, 5), 0xff000000, 1, 0, 0);
  // The clip is cleared so the square with the negative radius is judged on its own.
  frame.canvas.hasClip = false;
  frame.canvas.drawShadow(square(20, 20, 5), 0xff000000, -3, 0, 0);
  const gfx::Image& image = frame.finish();
  EXPECT_EQ(pixelAt(image, 15, 10), kWhite);
  EXPECT_EQ(pixelAt(image, 33, 33), kWhite);
  EXPECT_NE(pixelAt(image, 22, 22), kWhite);  // a negative radius still casts a shadow
  EXPECT_EQ(pixelAt(image, 10, 10), kWhite);
}

// Draws a shadowed rounded card, a disc-shaped layer holding a fill and a band, and a translucent
// rounded bar, then compares the frame with a stored reference; the PNG is also written out for
// inspection.
TEST(CanvasPictures, LayersShapesAndShadow) {
  Surface frame(96, 64, 2.0f, 0xffc8ccd4);
  Canvas& canvas = frame.canvas;
  gfx::Path card;
  card.addRoundRect(6, 6, 24, 18, 4, 4);
  canvas.drawShadow(card, 0xa0000000, 2.5f, 1.5f, 2);
  canvas.context().setFillStyle(0xfffafafa);
  canvas.context().fillPath(card);
  canvas.originX = 26;
  canvas.originY = 8;
  gfx::Path disc;
  disc.addCircle(8, 8, 8);
  canvas.pushShapeLayer(disc);
  canvas.context().setFillStyle(0xff3d7eff);
  canvas.context().fillAll();
  canvas.context().setFillStyle(0xffffc14d);
  // The band is given in absolute coordinates, origin included, and the shape layer trims it to
  // the disc.
  canvas.context().fillRect(26, 16, 20, 8);
  canvas.popShapeLayer();
  canvas.originX = 0;
  canvas.originY = 0;
  canvas.pushLayer({8, 14, 36, 14}, 0.6f);
  canvas.context().setFillStyle(0xff40c070);
  canvas.context().fillRoundRect({8, 14, 36, 14}, 7);
  canvas.popLayer(0.6f);
  const gfx::Image& image = frame.finish();
  testing::writePng(image, testing::outputPath("canvas_scene.png"));
  EXPECT_TRUE(testing::matchesReference(image, "canvas_scene"));
}

}  // namespace
}  // namespace vexo
