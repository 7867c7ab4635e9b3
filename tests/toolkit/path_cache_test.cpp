/*
 * Tests `Canvas::drawCachedPath`, which draws a painter's output through a cache and blits the
 * stored pixels when the same inputs return. Each test draws a red bar through `drawBar`, which
 * counts how often the painter really runs, and then checks the painter count or pixels of a
 * `Frame`. `VEXO_GUI_NOCACHE` is unset around every test and reread after each change, so the
 * switch set in one test cannot reach another.
 */
#include "toolkit/canvas.h"

#include "pixel_support.h"
#include "toolkit/env_switch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

namespace vexo {
namespace {

using testing::pixelAt;

class CachedPath : public ::testing::Test {
 protected:
  void SetUp() override { setNoCache(nullptr); }
  void TearDown() override { setNoCache(nullptr); }

  // Windows cannot hold an empty value: "set" is tested with a non-empty one.
  static void setNoCache(const char* value) {
    // An empty value stands for "unset" here; the switches are reread at once so the next draw
    // sees the change.
    _putenv_s("VEXO_GUI_NOCACHE", value != nullptr ? value : "");
    rereadEnvSwitchesForTesting();
  }

  // Draws a 6 x 4 red bar through the cache at the given origin and counts painter calls.
  void drawBar(Canvas& canvas, float ox, float oy, uint64_t key) {
    gfx::Path bar;
    // The bar lies 1 unit inside the origin: at scale 1 and origin (ox, oy) it covers pixels
    // ox+1..ox+6 and oy+1..oy+4.
    bar.addRect(1, 1, 6, 4);
    canvas.originX = ox;
    canvas.originY = oy;
    canvas.drawCachedPath(bar, key, 1.0f, [&](Canvas& c) {
      ++paints;
      c.context().setFillStyle(0xffff0000);
      c.context().fillPath(c.originX, c.originY, bar);
    });
  }

  int paints = 0;
};

struct Frame : testing::CanvasSurface {
  explicit Frame(float scale) : CanvasSurface(64, 32, scale) {}
};

TEST_F(CachedPath, SecondDrawWithTheSameInputsBlitsWithoutPainting) {
  Frame frame(2.0f);
  drawBar(frame.canvas, 0, 0, 101);
  drawBar(frame.canvas, 10, 3, 101);  // whole device pixels: same phase
  EXPECT_EQ(paints, 1);
  frame.finish();
  // First bar covers device (2..14, 2..10), the second the same moved by (20, 6).
  EXPECT_EQ(pixelAt(frame.image, 2, 2), 0xffff0000u);
  EXPECT_EQ(pixelAt(frame.image, 13, 9), 0xffff0000u);
  // Column 14 is just past the first bar's right edge at device x 14, so it must stay empty.
  EXPECT_EQ(pixelAt(frame.image, 14, 9), 0u);
  EXPECT_EQ(pixelAt(frame.image, 22, 8), 0xffff0000u);
  EXPECT_EQ(pixelAt(frame.image, 33, 15), 0xffff0000u);
  EXPECT_EQ(pixelAt(frame.image, 21, 8), 0u);
}

TEST_F(CachedPath, AnotherPhaseKeyOrScaleIsRenderedAfresh) {
  Frame frame(1.0f);
  drawBar(frame.canvas, 0, 0, 202);
  // At scale 1 a half-unit shift lands the bar on another sub-pixel phase, so the cached pixels
  // cannot be reused and the painter runs again.
  drawBar(frame.canvas, 0.5f, 0, 202);
  drawBar(frame.canvas, 0, 0, 203);
  EXPECT_EQ(paints, 3);
  Frame scaled(1.5f);
  // The same key and phase at scale 1.5 still paints, so the scale is part of what must match.
  drawBar(scaled.canvas, 0, 0, 202);
  EXPECT_EQ(paints, 4);
}

TEST_F(CachedPath, PositionsInsideALayerAreRelativeToTheLayer) {
  Frame frame(1.0f);
  frame.canvas.pushLayer({20, 10, 30, 20}, 1.0f);
  // The layer starts at (20,10) and the origin is given in frame units; the bar must land at frame
  // pixels 23..28 and 13..16, so the cached blit is placed relative to the layer.
  drawBar(frame.canvas, 22, 12, 303);
  frame.canvas.originX = 0;
  frame.canvas.originY = 0;
  // The origin is reset before popping, so nothing later depends on the bar's origin.
  frame.canvas.popLayer(1.0f);
  frame.finish();
  EXPECT_EQ(pixelAt(frame.image, 23, 13), 0xffff0000u);
  EXPECT_EQ(pixelAt(frame.image, 28, 16), 0xffff0000u);
  EXPECT_EQ(pixelAt(frame.image, 29, 16), 0u);
}

TEST_F(CachedPath, SwitchedOffOrWithoutAreaThePainterDrawsDirectly) {
  setNoCache("1");
  Frame frame(1.0f);
  drawBar(frame.canvas, 0, 0, 404);
  drawBar(frame.canvas, 0, 0, 404);
  // With the switch on, the same key draws twice and the painter runs both times.
  EXPECT_EQ(paints, 2);
  setNoCache(nullptr);
  // An empty path has no area to cache, so the painter is called directly each time: the count
  // goes from 2 to 4.
  frame.canvas.drawCachedPath(gfx::Path(), 405, 0.0f, [&](Canvas&) { ++paints; });
  frame.canvas.drawCachedPath(gfx::Path(), 405, 0.0f, [&](Canvas&) { ++paints; });
  EXPECT_EQ(paints, 4);
}

TEST_F(CachedPath, AnEmptyPainterIsTheStandardEmptyCallableError) {
  Frame frame(1.0f);
  gfx::Path bar;
  bar.addRect(0, 0, 2, 2);
  // An empty `std::function` painter surfaces as the standard `bad_function_call` when the canvas
  // calls it.
  EXPECT_THROW(frame.canvas.drawCachedPath(bar, 505, 0.0f, {}), std::bad_function_call);
}

}  // namespace
}  // namespace vexo
