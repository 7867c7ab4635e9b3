/*
 * Tests the stock Button, Label and Group by painting each alone in a 300 x 200 Root and sampling
 * pixels, and by calling their handlers directly. The StockWidget fixture builds a fresh Root for
 * every show() call and forces a full repaint for every paint(). It measures "ink" as pixels that
 * differ from the theme background. This lets the tests check colours per state, text placement
 * and the rule that decides which input produces a click.
 */
#include "toolkit/button.h"
#include "toolkit/group.h"
#include "toolkit/label.h"

#include "pixel_support.h"
#include "root_support.h"

#include <gtest/gtest.h>

#include <string>

namespace vexo {
namespace {

using testing::colourNear;
using testing::pixelAt;

// One widget on an unframed group: the Root paints the background around it.
class StockWidget : public ::testing::Test {
 protected:
  // Each call replaces the previous Root, so a test works with one widget at a time.
  template <class T>
  T* show(std::unique_ptr<T> widget, Rect r) {
    auto top = std::make_unique<Group>("");
    top->framed = false;
    T* raw = top->add(std::move(widget));
    raw->rect = r;
    root = std::make_unique<Root>(std::move(top), Size{300, 200}, testing::programTheme(), 1.0f, 1.0f);
    return raw;
  }

  // The whole view is invalidated first, because a Root that has already painted reports nothing
  // left to paint.
  gfx::Image paint() {
    root->invalidateAll();
    return testing::paintFrame(*root, 1.0f);
  }

  // Pixels inside `r` that differ from the background.
  int inkIn(const gfx::Image& frame, Rect r) {
    // Coordinates are truncated to whole pixels and compared exactly against the background
    // colour.
    int ink = 0;
    for (int y = int(r.y); y < int(r.y + r.h); ++y) {
      for (int x = int(r.x); x < int(r.x + r.w); ++x) ink += pixelAt(frame, x, y) != root->theme->background;
    }
    return ink;
  }

  std::unique_ptr<Root> root;
};

// The pixel at (26, 26) lies 6 units inside the top-left corner, away from the centred label. The
// face is the surface colour at rest, the accent colour while pressed, and the line colour when
// disabled, even while pressed.
TEST_F(StockWidget, ButtonFaceFollowsItsState) {
  int clicks = 0;
  Button* b = show(std::make_unique<Button>("Save", [&] { ++clicks; }), {20, 20, 100, 36});
  const Theme& theme = *root->theme;
  EXPECT_TRUE(colourNear(pixelAt(paint(), 26, 26), theme.surface));
  b->pressed = true;
  EXPECT_TRUE(colourNear(pixelAt(paint(), 26, 26), theme.accent));
  b->enabled = false;  // disabled wins, even while pressed
  EXPECT_TRUE(colourNear(pixelAt(paint(), 26, 26), theme.line));
  EXPECT_EQ(b->tooltip(), "Save");
  EXPECT_EQ(b->id, "Save");
  EXPECT_TRUE(b->focusable);
}

// The 100 x 36 button at (20, 20) has its centre at (70, 38); the sampled box spans 50..90 by
// 28..48 around it.
TEST_F(StockWidget, ButtonLabelIsCentredAndTurnsDarkWhilePressed) {
  Button* b = show(std::make_unique<Button>("Save", nullptr), {20, 20, 100, 36});
  const gfx::Image rest = paint();
  // Ink lies around the centre only.
  EXPECT_GT(inkIn(rest, {50, 28, 40, 20}), 0);
  b->pressed = true;
  const gfx::Image held = paint();
  int darkText = 0;
  for (int y = 28; y < 48; ++y) {
    for (int x = 50; x < 90; ++x) {
      const uint32_t p = pixelAt(held, x, y);
      // Shifting by 8 and masking takes the green byte of the packed colour.
      darkText += ((p >> 8) & 0xff) < 0x90;  // well below the accent's green
    }
  }
  EXPECT_GT(darkText, 10);
}

TEST_F(StockWidget, ButtonClicksOnlyOnAPressAndReleaseInside) {
  int clicks = 0;
  Button* b = show(std::make_unique<Button>("Save", [&] { ++clicks; }), {20, 20, 100, 36});
  // The coordinates are local to the button: (10, 10) is inside it and (200, 10) is outside.
  auto event = [](int32_t kind, float x, float y) { return PointerEvent{kind, x, y, 0, 0, false, false, false, false}; };
  // A release outside the button after a press is claimed but clicks nothing. Double-clicks and
  // wheel events are not claimed and do not press. Only a press followed by a release inside the
  // button counts as a click.
  EXPECT_TRUE(b->onPointer(event(kPointerPress, 10, 10)));
  EXPECT_FALSE(b->onPointer(event(kPointerMove, 200, 10)));
  EXPECT_TRUE(b->onPointer(event(kPointerRelease, 200, 10)));
  EXPECT_EQ(clicks, 0);
  EXPECT_FALSE(b->pressed);
  EXPECT_FALSE(b->onPointer(event(kPointerDoubleClick, 10, 10)));
  EXPECT_FALSE(b->pressed);
  EXPECT_TRUE(b->onPointer(event(kPointerRelease, 10, 10)));  // no press before it: no click
  EXPECT_EQ(clicks, 0);
  b->onPointer(event(kPointerPress, 10, 10));
  b->onPointer(event(kPointerRelease, 10, 10));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->onPointer(event(kPointerWheel, 10, 10)));
}

TEST_F(StockWidget, ButtonKeysAreEnterAndSpace) {
  int clicks = 0;
  Button* b = show(std::make_unique<Button>("Save", [&] { ++clicks; }), {20, 20, 100, 36});
  EXPECT_TRUE(b->onKey({kKeyEnter, 0, false, false, false}));
  EXPECT_TRUE(b->onKey({kKeySpace, 0, false, false, false}));
  EXPECT_FALSE(b->onKey({kKeyEscape, 0, false, false, false}));
  // A space arriving as a character event is not a key the button accepts; only kKeySpace is.
  EXPECT_FALSE(b->onKey({kKeyCharacter, ' ', false, false, false}));
  EXPECT_EQ(clicks, 2);
  b->onClick = nullptr;
  EXPECT_TRUE(b->onKey({kKeyEnter, 0, false, false, false}));  // handled, though nothing runs
}

// The click travels through the Root, and the action deletes the button during its own release.
// The Root must then hold no focus or capture that still points at the removed button.
TEST_F(StockWidget, ButtonMayRemoveItselfFromItsAction) {
  Button* b = show(std::make_unique<Button>("Close", nullptr), {20, 20, 100, 36});
  b->onClick = [this, b] { root->content->removeChild(b); };
  testing::click(*root, 50, 30);
  EXPECT_TRUE(root->content->children.empty());
  EXPECT_EQ(root->focused, nullptr);
  EXPECT_EQ(root->capture, nullptr);
}

// Alignment 0 is left, 1 centred (260 wide from 20, so centred on 150) and 2 right. Alignment 3
// draws nothing anywhere in the rect.
TEST_F(StockWidget, LabelAlignsItsTextOrDrawsNothing) {
  Label* label = show(std::make_unique<Label>("l", "Ready"), {20, 20, 260, 30});
  const struct {
    int32_t align;
    Rect inked;
    Rect blank;
  } cases[] = {
      {0, {20, 20, 60, 30}, {200, 20, 80, 30}},
      {1, {120, 20, 60, 30}, {20, 20, 60, 30}},
      {2, {220, 20, 60, 30}, {20, 20, 150, 30}},
      {3, {}, {20, 20, 260, 30}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.align);
    label->align = c.align;
    const gfx::Image frame = paint();
    if (c.inked.w > 0) {
      EXPECT_GT(inkIn(frame, c.inked), 0);
    }
    EXPECT_EQ(inkIn(frame, c.blank), 0);
  }
}

// With a source set, changing text changes no pixel, and the source's string is what gets drawn.
TEST_F(StockWidget, LabelSourceWinsOverText) {
  Label* label = show(std::make_unique<Label>("l", ""), {20, 20, 260, 30});
  EXPECT_EQ(inkIn(paint(), {20, 20, 260, 30}), 0);
  label->textSource = [] { return std::string("From the source"); };
  const gfx::Image withSource = paint();
  label->text = "Ignored";
  EXPECT_EQ(testing::differingPixels(paint(), withSource), 0);
  EXPECT_GT(inkIn(withSource, {20, 20, 260, 30}), 0);
}

// Samples the panel's inside at (100, 100), the title near the top-left, and the rule at y = 42.
// The rule needs a title. An unframed group draws neither panel nor title, even when a title is
// set.
TEST_F(StockWidget, GroupDrawsItsPanelTitleAndRuleOnlyWhenFramed) {
  Group* group = show(std::make_unique<Group>("Filter"), {20, 20, 200, 120});
  const Theme& theme = *root->theme;
  gfx::Image frame = paint();
  EXPECT_TRUE(colourNear(pixelAt(frame, 100, 100), theme.surface));
  EXPECT_GT(inkIn(frame, {30, 24, 60, 14}), 0) << "title";
  EXPECT_TRUE(colourNear(pixelAt(frame, 150, 42), theme.line, 40)) << "rule";

  group->title.clear();
  frame = paint();
  EXPECT_TRUE(colourNear(pixelAt(frame, 150, 42), theme.surface)) << "no rule without a title";

  group->title = "Filter";
  group->framed = false;
  EXPECT_EQ(inkIn(paint(), {0, 0, 300, 200}), 0);
}

}  // namespace
}  // namespace vexo
