// Incremental painting must leave exactly the pixels a full repaint of the same state gives:
// two identical windows go through the same changes; one is painted only where it is dirty
// (with or without the background layer), the other whole every time.
#include "pixel_support.h"
#include "root_support.h"
#include "sample_tree.h"
#include "toolkit/canvas.h"

#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <string>
#include <vector>

namespace vexo {
namespace {

// A level bar that moves at every tick while it runs, as an animation does.
class Meter : public Widget {
 public:
  // The rect is set after construction because Widget's constructor takes only the id.
  Meter(std::string id, Rect r, bool startRunning) : Widget(std::move(id)), running(startRunning) { rect = r; }
  void tick(double dtMs) override {
    if (running) {
      // Cycles through 0..19; the accent fill spans `rect.w * level / 19`, so level 0 draws no bar
      // and level 19 fills the whole track.
      level = (level + 1) % 20;
      repaint();
    }
    Widget::tick(dtMs);
  }
  void paint(Canvas& canvas, const Theme& theme) override {
    gfx::Context& context = canvas.context();
    context.setFillStyle(theme.line);
    context.fillRoundRect(canvas.originX, canvas.originY, rect.w, rect.h, 3.0, 3.0);
    context.setFillStyle(theme.accent);
    context.fillRoundRect(canvas.originX, canvas.originY, rect.w * static_cast<float>(level) / 19.0f, rect.h, 3.0, 3.0);
  }
  AccessInfo access() const override { return {}; }

  bool running;
  int level = 0;
};

// Pointers into the tree owned by `tree`; they stay valid only while the Window that holds that
// tree lives.
struct Window {
  std::unique_ptr<testing::SampleTree> tree;
  Meter* meter = nullptr;
  Meter* neighbourMeter = nullptr;
  Label* level = nullptr;
};

Window buildWindow() {
  Window w;
  w.tree = testing::buildSampleTree(2.0f);
  Group& capture = *w.tree->capture;
  // The meter starts running, so it changes at every tick of the scenario from the first step on.
  w.meter = capture.add(std::make_unique<Meter>("meter", Rect{16, 176, 376, 8}, true));
  // The level text is painted over the second meter: once that one animates, the label has
  // to leave the background layer too.
  w.neighbourMeter = capture.add(std::make_unique<Meter>("neighbour", Rect{16, 213, 376, 8}, false));
  w.level = capture.add(std::make_unique<Label>("level", "Level -12 dB"));
  w.level->rect = {16, 194, 376, 18};
  w.level->size = 14.0f;
  return w;
}

// `waitMs` is how far the fake clock moves before the step's tick; most steps use one 16 ms frame.
struct Step {
  const char* name;
  std::function<void(Window&)> apply;
  double waitMs = 16.0;
};

// Centre in global coordinates, where pointer events are delivered.
Point centre(const Widget& w) {
  const Rect g = w.globalRect();
  return {g.x + g.w * 0.5f, g.y + g.h * 0.5f};
}

void send(Window& w, const Event& e) { w.tree->root->handleEvent(e); }

// Changes run in this order and each gets one tick and one paint. Later steps build on earlier
// ones: "release" follows "press" on the same point, "leave" moves off `start` after the hover,
// and "tooltip" only waits 520 ms for the hover to time out.
std::vector<Step> scenario() {
  auto nothing = [](Window&) {};
  return {
      {"animation", nothing},
      {"animation again", nothing},
      {"neighbour animates", [](Window& w) { w.neighbourMeter->running = true; }},
      {"text over the animation", [](Window& w) {
         w.level->text = "Level -3 dB";
         w.level->repaint();
       }},
      {"button label", [](Window& w) {
         w.tree->refresh->label = "Reload";
         w.tree->refresh->repaint();
       }},
      {"press", [](Window& w) {
         const Point p = centre(*w.tree->knobs);
         send(w, testing::pointerEvent(kEventPress, p.x, p.y));
       }},
      {"release", [](Window& w) {
         const Point p = centre(*w.tree->knobs);
         send(w, testing::pointerEvent(kEventRelease, p.x, p.y));
       }},
      {"tab", [](Window& w) { send(w, testing::keyEvent(kEventKeyDown, kHostKeyTab)); }},
      {"disable", [](Window& w) { w.tree->open->setEnabled(false); }},
      {"status source", [](Window& w) {
         w.tree->statusText = "Saved 2 files";
         w.tree->status->repaint();
       }},
      {"hover", [](Window& w) {
         const Point p = centre(*w.tree->start);
         send(w, testing::pointerEvent(kEventMove, p.x, p.y));
       }},
      {"tooltip", nothing, 520.0},
      {"leave", [](Window& w) { send(w, testing::pointerEvent(kEventMove, 450, 500)); }},
      {"translucent panel", [](Window& w) {
         w.tree->capture->opacity = 0.9f;
         w.tree->capture->repaint();
       }},
      {"opaque again", [](Window& w) {
         w.tree->capture->opacity = 1.0f;
         w.tree->capture->repaint();
       }},
      {"neighbour hidden", [](Window& w) { w.neighbourMeter->setVisible(false); }},
      {"found text", [](Window& w) {
         w.tree->found->text = "7 of 8 found";
         w.tree->found->repaint();
       }},
      {"both ends", [](Window& w) {
         w.tree->title->repaint();
         w.tree->start->repaint();
       }},
      {"page hidden", [](Window& w) { w.tree->device->setVisible(false); }},
      {"page shown", [](Window& w) { w.tree->device->setVisible(true); }},
      {"window loses focus", [](Window& w) { send(w, testing::pointerEvent(kEventFocusOut, 0, 0)); }},
  };
}

struct OracleCase {
  float scale;
  bool layer;
  bool singleRect;
};

// gtest calls this to print a parameter when it names a failing case.
void PrintTo(const OracleCase& c, std::ostream* os) {
  *os << "scale " << c.scale << (c.layer ? " layer" : " no layer") << (c.singleRect ? " single rect" : "");
}

class PaintOracle : public ::testing::TestWithParam<OracleCase> {
 protected:
  void SetUp() override {
    // The switch is set for each parameter before any window is built; TearDown clears both so
    // later suites start with the layer on and multiple rectangles.
    testing::setSwitch("VEXO_GUI_NOLAYER", GetParam().layer ? nullptr : "1");
    testing::setSwitch("VEXO_GUI_SINGLERECT", GetParam().singleRect ? "1" : nullptr);
  }
  void TearDown() override {
    testing::setSwitch("VEXO_GUI_NOLAYER", nullptr);
    testing::setSwitch("VEXO_GUI_SINGLERECT", nullptr);
  }
};

// Step by step, the incremental window is painted into one persistent frame, and the reference
// window is invalidated whole and painted afresh. The two images must match at every step.
TEST_P(PaintOracle, IncrementalFramesEqualFullRepaints) {
  const float scale = GetParam().scale;
  testing::FakeClock clock;
  // Two separate trees, so state from one window's events or ticks never reaches the other.
  Window incremental = buildWindow();
  Window reference = buildWindow();
  Root& root = *incremental.tree->root;
  Root& full = *reference.tree->root;
  // Both roots start at the same clock time, so the meters and timers stay in step.
  root.tick(clock.now);
  full.tick(clock.now);
  gfx::Image frame = testing::paintFrame(root, scale);
  int layeredFrames = 0;
  for (const Step& step : scenario()) {
    SCOPED_TRACE(step.name);
    step.apply(incremental);
    step.apply(reference);
    clock.advance(step.waitMs);
    root.tick(clock.now);
    full.tick(clock.now);
    // Every step is expected to leave something dirty; at the least, the running meter repaints at
    // each tick.
    ASSERT_TRUE(root.needsPaint());
    testing::paintInto(root, frame, scale);
    // A frame counts as layered only if the cache both holds an image and is still usable after
    // this paint.
    const bool layered = !root.layerCache->image.empty() && root.layerCache->usable;
    if (layered) ++layeredFrames;
    // The reference is forced dirty everywhere, so its picture cannot depend on any damage
    // tracking.
    full.invalidateAll();
    const gfx::Image whole = testing::paintFrame(full, scale);
    const int wrong = testing::differingPixels(frame, whole);
    EXPECT_EQ(wrong, 0);
    // Both pictures are saved on the first mismatch and the test stops, because later frames would
    // be painted over pixels already wrong.
    if (wrong != 0) {
      testing::writePng(frame, testing::outputPath("oracle_incremental.png"));
      testing::writePng(whole, testing::outputPath("oracle_full.png"));
      return;
    }
  }
  if (GetParam().layer) {
    // With the layer on, at least 10 of the steps must really use it, so a cache that quietly
    // never engages does not pass.
    EXPECT_GE(layeredFrames, 10);
  } else {
    EXPECT_EQ(layeredFrames, 0);
    EXPECT_TRUE(root.layerCache->image.empty());
  }
}

// Covers scales 1, 1.5 and 2 with and without the layer, and the single-rectangle mode only with
// the layer on.
INSTANTIATE_TEST_SUITE_P(Scales, PaintOracle,
                         ::testing::Values(OracleCase{1.0f, true, false}, OracleCase{1.0f, false, false},
                                           OracleCase{2.0f, true, false}, OracleCase{2.0f, false, false},
                                           OracleCase{1.5f, true, false}, OracleCase{1.0f, true, true},
                                           OracleCase{2.0f, true, true}),
                         [](const auto& info) {
                           const OracleCase& c = info.param;
                           // Builds names like "Scale15Layer" for {1.5, layer} or
                           // "Scale20LayerSingleRect" for {2.0, layer, single}; scale times ten
                           // keeps the name free of a decimal point.
                           return "Scale" + std::to_string(int(c.scale * 10)) + (c.layer ? "Layer" : "NoLayer") +
                                  (c.singleRect ? "SingleRect" : "");
                         });

TEST(PaintLayer, OnAndOffGiveTheSamePixels) {
  // Index 0 holds the frames painted with the layer, index 1 those painted without it; each step
  // adds one frame.
  std::vector<gfx::Image> frames[2];
  for (int pass = 0; pass < 2; ++pass) {
    testing::setSwitch("VEXO_GUI_NOLAYER", pass == 0 ? nullptr : "1");
    testing::FakeClock clock;
    Window w = buildWindow();
    Root& root = *w.tree->root;
    root.tick(clock.now);
    gfx::Image frame = testing::paintFrame(root, 1.0f);
    for (const Step& step : scenario()) {
      step.apply(w);
      clock.advance(step.waitMs);
      root.tick(clock.now);
      testing::paintInto(root, frame, 1.0f);
      // `frame` keeps being painted over at the next step, so each step's pixels are copied into
      // their own image.
      gfx::Image copy(frame.width(), frame.height(), gfx::Format::prgb32);
      gfx::Context context(copy);
      context.blitImage(0, 0, frame);
      // The copy is complete only once the context has ended.
      context.end();
      frames[pass].push_back(std::move(copy));
    }
    // The pass with the layer must have built an image, and the pass with `VEXO_GUI_NOLAYER` must
    // never have built one.
    EXPECT_EQ(root.layerCache->image.empty(), pass == 1);
  }
  testing::setSwitch("VEXO_GUI_NOLAYER", nullptr);
  ASSERT_EQ(frames[0].size(), frames[1].size());
  for (size_t i = 0; i < frames[0].size(); ++i) {
    // Picks the step's name by index, which works because both passes ran the same scenario list.
    SCOPED_TRACE(scenario()[i].name);
    EXPECT_EQ(testing::differingPixels(frames[0][i], frames[1][i]), 0);
  }
}

}  // namespace
}  // namespace vexo
