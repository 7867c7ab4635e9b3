#include "pixel_support.h"
#include "root_support.h"
#include "sample_tree.h"

#include <gtest/gtest.h>

namespace vexo {
namespace {

// The sample window with a button in every state: Refresh and Back as they rest, Open
// disabled, Knobs under the pointer with its tooltip, Faders held down, Pads focused, and
// the grip of a zoomable Root in the corner.
TEST(RootPicture, SampleWindowInEveryButtonState) {
  testing::FakeClock clock;
  auto tree = testing::buildSampleTree(2.0f);
  Root& root = *tree->root;
  tree->open->setEnabled(false);
  tree->faders->pressed = true;
  root.setFocus(tree->pads);
  root.tick(clock.now);
  const Rect knobs = tree->knobs->globalRect();
  root.handleEvent(testing::pointerEvent(kEventMove, knobs.x + 70, knobs.y + 24));
  clock.advance(500);
  root.tick(clock.now);
  ASSERT_TRUE(root.tooltipShown);

  const gfx::Image frame = testing::paintFrame(root, 1.0f);
  ASSERT_EQ(frame.width(), 900);
  ASSERT_EQ(frame.height(), 660);
  testing::writePng(frame, testing::outputPath("root_sample.png"));
  EXPECT_TRUE(testing::matchesReference(frame, "root_sample"));

  // The states that matter, pixel by pixel, away from text and edges.
  const Theme& theme = *root.theme;
  auto at = [&](const Button* b, float dx, float dy) {
    const Rect g = b->globalRect();
    return testing::pixelAt(frame, int(g.x + dx), int(g.y + dy));
  };
  EXPECT_TRUE(testing::colourNear(at(tree->refresh, 6, 6), theme.surface));
  EXPECT_TRUE(testing::colourNear(at(tree->open, 6, 6), theme.line));
  EXPECT_TRUE(testing::colourNear(at(tree->faders, 6, 6), theme.accent));
  EXPECT_TRUE(testing::colourNear(at(tree->pads, 40, -3), theme.focusRing));  // the ring, 2 above
  EXPECT_TRUE(testing::colourNear(at(tree->refresh, 40, -3), theme.background));  // no ring
  EXPECT_TRUE(testing::colourNear(testing::pixelAt(frame, 896, 656), 0xff464748));  // a grip dot
}

}  // namespace
}  // namespace vexo
