/*
 * Checks when the background layer of a probe window is built, which widgets are lifted out of it
 * as animation roots, and when it is given up. The fixture places a panel holding a static `still`
 * and a `spinner` on the root's content. Each test drives `frame()`, which advances a fixed clock,
 * ticks and paints, and then reads the fields of `root->layerCache` directly. Both switches are
 * cleared before and after each test so that no test sees another's setting.
 */
#include "toolkit/layer_cache.h"

#include "pixel_support.h"
#include "root_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexo {
namespace {

using testing::addProbe;
using testing::Probe;

// Panel at (50,50) in content units; its children's rects are relative to it, so `still` covers
// global 70..170 x 70..100 and `spinner` 250..270 x 250..270.
class LayerCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testing::setSwitch("VEXO_GUI_NOLAYER", nullptr);
    testing::setSwitch("VEXO_GUI_DEBUGRECTS", nullptr);
    root = testing::probeRoot(&content);
    panel = addProbe(*content, "panel", {50, 50, 400, 300}, 0xff23262e);
    still = addProbe(*panel, "still", {20, 20, 100, 30}, 0xff404040);
    spinner = addProbe(*panel, "spinner", {200, 200, 20, 20}, 0xff79c7a3);
  }
  void TearDown() override {
    testing::setSwitch("VEXO_GUI_NOLAYER", nullptr);
    testing::setSwitch("VEXO_GUI_DEBUGRECTS", nullptr);
  }

  // A widget that repaints itself at every tick is what these tests treat as animated.
  void animate(Probe* p) {
    p->onTick = [](Probe& self) { self.repaint(); };
  }

  // One frame: tick, then paint what is dirty.
  void frame(float scale = 1.0f) {
    // 16 ms steps keep every tick the same length, so frame counts stand in for time.
    now += 16.0;
    root->tick(now);
    // The target is rebuilt when the scale changes: after 1.0, `frame(2.0f)` sees width 900
    // instead of 1800, drops the image and allocates 1800 x 1320.
    if (!image.empty() && image.width() != int(900 * scale)) image.reset();
    if (image.empty()) image = gfx::Image(int(900 * scale), int(660 * scale), gfx::Format::prgb32);
    testing::paintInto(*root, image, scale);
  }

  std::vector<std::string> roots() const {
    std::vector<std::string> ids;
    // Ids in the order the cache stores its roots, which the tree-order test compares as a whole
    // list.
    for (const Widget* w : root->layerCache->rootList) ids.push_back(w->id);
    return ids;
  }

  std::unique_ptr<Root> root;
  Probe* content = nullptr;
  Probe* panel = nullptr;
  Probe* still = nullptr;
  Probe* spinner = nullptr;
  gfx::Image image;
  double now = 1000.0;
};

TEST_F(LayerCacheTest, WithoutAnimationTheLayerIsNeverMade) {
  for (int i = 0; i < 5; ++i) {
    still->repaint();
    frame();
  }
  EXPECT_TRUE(root->layerCache->image.empty());
}

TEST_F(LayerCacheTest, AnAnimatedWidgetIsRepaintedAloneOverTheLayer) {
  animate(spinner);
  frame();  // the first frame paints everything
  frame();  // the spinner is animated now: roots are found and the layer is painted
  // Only the spinner repaints by itself, so it alone leaves the layer; panel and still stay baked
  // into the layer image.
  EXPECT_EQ(roots(), std::vector<std::string>{"spinner"});
  EXPECT_TRUE(root->layerCache->usable);
  ASSERT_FALSE(root->layerCache->image.empty());
  const int panelPaints = panel->paints;
  const int stillPaints = still->paints;
  const int spinnerPaints = spinner->paints;
  // Five further frames: only the spinner's count may grow, one paint per frame, while the rest is
  // blitted from the layer.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(panel->paints, panelPaints);
  EXPECT_EQ(still->paints, stillPaints);
  EXPECT_EQ(spinner->paints, spinnerPaints + 5);
}

TEST_F(LayerCacheTest, WidgetsOverlappingARootBecomeRootsInTreeOrder) {
  animate(spinner);
  // Spinner spans x 200..220 and y 200..220; badge starts at 222 and overlaps it vertically.
  // Shadow starts 2 units after the badge's right edge at 252, and `far` starts 36 units after the
  // shadow's edge at 284. The expected list takes the first two and leaves `far` out.
  Probe* badge = addProbe(*panel, "badge", {222, 190, 30, 20}, 0xffe58b7a);   // 2 units right of it
  Probe* shadow = addProbe(*panel, "shadow", {254, 190, 30, 20}, 0xff101010);  // touches the badge
  addProbe(*panel, "far", {320, 250, 20, 20}, 0xff101010);
  (void)badge;
  (void)shadow;
  frame();
  frame();
  EXPECT_EQ(roots(), (std::vector<std::string>{"spinner", "badge", "shadow"}));
}

TEST_F(LayerCacheTest, ATranslucentAncestorMakesTheLayerUnusable) {
  animate(spinner);
  panel->opacity = 0.9f;
  frame();
  frame();
  EXPECT_FALSE(root->layerCache->usable);
  EXPECT_TRUE(root->layerCache->image.empty());
}

TEST_F(LayerCacheTest, TooMuchAnimationMakesTheLayerUnusable) {
  // 900 x 340 of a 900 x 660 window is animated; the test expects the cache to turn itself off
  // rather than hold a layer for that.
  Probe* big = addProbe(*content, "big", {0, 0, 900, 340}, 0xff303030);
  animate(big);
  frame();
  frame();
  EXPECT_FALSE(root->layerCache->usable);
}

TEST_F(LayerCacheTest, AStaticRepaintRebuildsTheRootsAndRepaintsItsPartOfTheLayer) {
  animate(spinner);
  frame();
  frame();
  const int stillPaints = still->paints;
  still->colour = 0xff606060;
  still->repaint();
  EXPECT_TRUE(root->layerCache->rebuildRoots);
  frame();
  EXPECT_FALSE(root->layerCache->rebuildRoots);
  // Painted once into the layer and once into the frame's dirty rectangle... from the layer.
  EXPECT_EQ(still->paints, stillPaints + 1);
  // (80,80) lies inside `still` at global 70..170 x 70..100, so the frame must already show its
  // new colour.
  EXPECT_EQ(testing::pixelAt(image, 80, 80), 0xff606060u);
}

TEST_F(LayerCacheTest, ANewScaleRecreatesTheLayerWhole) {
  animate(spinner);
  frame();
  frame();
  ASSERT_EQ(root->layerCache->pixelWidth, 900);
  root->invalidateAll();
  frame(2.0f);  // right after a full repaint the layer sits out one frame
  frame(2.0f);
  EXPECT_EQ(root->layerCache->pixelWidth, 1800);
  EXPECT_EQ(root->layerCache->pixelHeight, 1320);
  EXPECT_FALSE(root->layerCache->fullRepaintLayer);
}

TEST_F(LayerCacheTest, DebugSwitchReportsTheLayerAndThePaintedRectangles) {
  testing::setSwitch("VEXO_GUI_DEBUGRECTS", "1");
  animate(spinner);
  frame();
  ::testing::internal::CaptureStderr();
  frame();
  const std::string out = ::testing::internal::GetCapturedStderr();
  // The spinner sits at 250,250 with size 20x20; the painted rectangle is 2 units larger on each
  // side, 248,248 and 24x24.
  EXPECT_NE(out.find("PAINT [248.00,248.00 24.00x24.00]\n"), std::string::npos) << out;
  EXPECT_NE(out.find("    src vexo::testing::Probe 20x20 at 250,250 'spinner'\n"), std::string::npos) << out;
  EXPECT_NE(out.find("LAYER usable=1 roots=1 animated=1\n"), std::string::npos) << out;
}

}  // namespace
}  // namespace vexo
