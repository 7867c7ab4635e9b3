/*
 * Tests for how Root routes host input to widgets. The Input fixture builds a Root over a Probe
 * content widget that records the pointer and key events it receives; tests add buttons, groups
 * and probes under it and send events through handleEvent. The tests cover pointer capture, focus,
 * wheel bubbling, the double-click rules timed by the fake clock, and the mapping of host keys to
 * KeyEvents. They also cover keys climbing to ancestors and the key hook, focus on hidden pages,
 * popups taking all input first, grip-resize of a zoomable root and right-press binding handlers.
 */
#include "toolkit/root.h"

#include "pixel_support.h"
#include "root_support.h"
#include "toolkit/button.h"
#include "toolkit/group.h"
#include "toolkit/label.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace vexo {
namespace {

using testing::addProbe;
using testing::click;
using testing::keyEvent;
using testing::pointerEvent;
using testing::Probe;
using testing::TestPopup;

// The fake clock is what the double-click rules read; tests advance it between clicks that must
// stay single.
class Input : public ::testing::Test {
 protected:
  void SetUp() override { makeRoot(1.0f, 1.0f); }

  // Replaces the root and its content probe, so a test may call this again to change the zoom
  // range.
  void makeRoot(float minZoom, float maxZoom) {
    root = testing::probeRoot(&content, minZoom, maxZoom);
    content->handlesPointer = false;
  }

  // The button's action counts into *clicks; its rect is in the parent's coordinates.
  Button* addButton(Widget& parent, const std::string& label, Rect r, int* clicks) {
    auto* b = parent.add(std::make_unique<Button>(label, [clicks] { ++*clicks; }));
    b->rect = r;
    return b;
  }

  void send(const Event& e) { root->handleEvent(e); }

  testing::FakeClock clock;
  std::unique_ptr<Root> root;
  Probe* content = nullptr;
};

// A press only captures and focuses; the click is counted on the release over the button.
TEST_F(Input, ClickingAButtonRunsItsActionAndFocusesIt) {
  int clicks = 0;
  Button* start = addButton(*content, "Start", {100, 100, 120, 36}, &clicks);
  send(pointerEvent(kEventPress, 150, 110));
  EXPECT_TRUE(start->pressed);
  EXPECT_EQ(root->capture, start);
  EXPECT_EQ(root->focused, start);
  EXPECT_EQ(clicks, 0);
  send(pointerEvent(kEventRelease, 150, 110));
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(start->pressed);
  EXPECT_EQ(root->capture, nullptr);
}

// While captured, the move and release go to the pressed button, not to the probe under the
// pointer. After the release frees the capture, the next move reaches the probe in its local
// coordinates: 450 - 400 = 50.
TEST_F(Input, CapturedPointerFollowsTheWidgetThatWasPressed) {
  int clicks = 0;
  Button* start = addButton(*content, "Start", {100, 100, 120, 36}, &clicks);
  Probe* elsewhere = addProbe(*content, "elsewhere", {400, 100, 100, 100});
  send(pointerEvent(kEventPress, 150, 110));
  send(pointerEvent(kEventMove, 450, 150));
  send(pointerEvent(kEventRelease, 450, 150));
  EXPECT_EQ(clicks, 0);  // released outside: no click
  EXPECT_FALSE(start->pressed);
  EXPECT_TRUE(elsewhere->pointers.empty());
  EXPECT_EQ(root->capture, nullptr);
  send(pointerEvent(kEventMove, 450, 150));
  ASSERT_EQ(elsewhere->pointers.size(), 1u);
  EXPECT_FLOAT_EQ(elsewhere->pointers[0].x, 50);
}

// Focus-out ends the capture, so the next move goes to the widget under the pointer, b, and a
// keeps only its press.
TEST_F(Input, LosingTheWindowFocusDropsTheCapture) {
  Probe* a = addProbe(*content, "a", {0, 0, 100, 100});
  Probe* b = addProbe(*content, "b", {200, 0, 100, 100});
  send(pointerEvent(kEventPress, 50, 50));
  send(pointerEvent(kEventFocusOut, 0, 0));
  send(pointerEvent(kEventMove, 250, 50));
  EXPECT_EQ(a->pointers.size(), 1u);
  ASSERT_EQ(b->pointers.size(), 1u);
  EXPECT_EQ(b->pointers[0].kind, kPointerMove);
}

// One double-click case: delay before the second press, its offset from the first, its button, and
// the pointer kind the target should see.
struct DoubleClickCase {
  const char* name;
  double gapMs;
  float dx;
  float dy;
  int32_t secondButton;
  int32_t kind;
};

void PrintTo(const DoubleClickCase& c, std::ostream* os) { *os << c.name; }

// The cases bracket the limits: up to 350 ms and 4 units on each axis with the same button is a
// double click; 351 ms, 5 units or another button makes a plain press.
const DoubleClickCase kDoubleClickCases[] = {
    {"Within300MsAnd3Units", 300, 3, 0, 0, kPointerDoubleClick},
    {"At350MsStill", 350, 0, 0, 0, kPointerDoubleClick},
    {"FourUnitsOnBothAxes", 300, -4, 4, 0, kPointerDoubleClick},
    {"At351MsTooLate", 351, 3, 0, 0, kPointerPress},
    {"FiveUnitsRightTooFar", 300, 5, 0, 0, kPointerPress},
    {"FiveUnitsLeftTooFar", 300, -5, 0, 0, kPointerPress},
    {"FiveUnitsDownTooFar", 300, 0, 5, 0, kPointerPress},
    {"FiveUnitsUpTooFar", 300, 0, -5, 0, kPointerPress},
    {"AnotherButton", 300, 0, 0, 1, kPointerPress},
};

class DoubleClick : public Input, public ::testing::WithParamInterface<DoubleClickCase> {};

TEST_P(DoubleClick, SecondPressKind) {
  const DoubleClickCase& c = GetParam();
  Probe* target = addProbe(*content, "target", {0, 0, 200, 200});
  click(*root, 100, 100);
  clock.advance(c.gapMs);
  send(pointerEvent(kEventPress, 100 + c.dx, 100 + c.dy, c.secondButton));
  // click sends a press and a release, so the second press is the third recorded event.
  ASSERT_EQ(target->pointers.size(), 3u);
  EXPECT_EQ(target->pointers[2].kind, c.kind);
}

INSTANTIATE_TEST_SUITE_P(Table, DoubleClick, ::testing::ValuesIn(kDoubleClickCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Presses 100 ms apart: the second and third arrive as double clicks, which the button ignores.
TEST_F(Input, AThirdQuickClickIsAgainADoubleClickAndButtonsIgnoreThem) {
  int clicks = 0;
  Button* b = addButton(*content, "Again", {0, 0, 200, 200}, &clicks);
  for (int i = 0; i < 3; ++i) {
    click(*root, 100, 100);
    clock.advance(100);
  }
  // The second and third presses were double clicks: the button clicked only once.
  EXPECT_EQ(clicks, 1);
  EXPECT_FALSE(b->pressed);
}

// The wheel goes to leaf, then inner, then panel, which takes it, so content never sees it. Each
// widget gets local coordinates: 130 - 100 = 30 for panel and 30 - 10 = 20 for inner.
TEST_F(Input, WheelBubblesToTheFirstAncestorThatTakesIt) {
  Probe* panel = addProbe(*content, "panel", {100, 100, 300, 300});
  panel->handlesWheel = true;
  Probe* inner = addProbe(*panel, "inner", {10, 10, 100, 100});
  Probe* leaf = addProbe(*inner, "leaf", {10, 10, 50, 50});
  send(testing::scrollEvent(130, 130, -2.0f));
  ASSERT_EQ(leaf->pointers.size(), 1u);
  ASSERT_EQ(inner->pointers.size(), 1u);
  ASSERT_EQ(panel->pointers.size(), 1u);
  EXPECT_TRUE(content->pointers.empty());
  const PointerEvent& e = panel->pointers[0];
  EXPECT_EQ(e.kind, kPointerWheel);
  EXPECT_FLOAT_EQ(e.wheel, -2.0f);
  EXPECT_FLOAT_EQ(e.x, 30);
  EXPECT_FLOAT_EQ(e.y, 30);
  EXPECT_FLOAT_EQ(inner->pointers[0].x, 20);
}

// A view twice the content size in each axis halves positions: (100, 50) becomes (50, 25).
TEST_F(Input, PositionsAreConvertedFromViewUnitsByTheZoomRatio) {
  Probe* p = addProbe(*content, "p", {0, 0, 900, 660});
  root->setViewSize(1800, 1320);
  send(pointerEvent(kEventMove, 100, 50));
  ASSERT_EQ(p->pointers.size(), 1u);
  EXPECT_FLOAT_EQ(p->pointers[0].x, 50);
  EXPECT_FLOAT_EQ(p->pointers[0].y, 25);
}

TEST_F(Input, PressesFocusFocusableWidgetsKeepFocusOnOthersAndClearItOnTheContent) {
  int clicks = 0;
  Button* b = addButton(*content, "OK", {10, 10, 80, 30}, &clicks);
  Group* panel = content->add(std::make_unique<Group>("Panel"));
  panel->rect = {200, 200, 300, 200};
  Label* label = panel->add(std::make_unique<Label>("note", "Note"));
  label->rect = {10, 30, 100, 20};
  click(*root, 20, 20);
  EXPECT_EQ(root->focused, b);
  clock.advance(1000);
  click(*root, 220, 240);  // the label
  EXPECT_EQ(root->focused, b);
  clock.advance(1000);
  click(*root, 700, 600);  // bare content
  EXPECT_EQ(root->focused, nullptr);
}

// A disabled widget is skipped by hit testing, so the button beneath it gets the click.
TEST_F(Input, ADisabledWidgetLetsThePressThroughToWhatLiesBehind) {
  int clicks = 0;
  addButton(*content, "Behind", {100, 100, 100, 40}, &clicks);
  Probe* cover = addProbe(*content, "cover", {80, 80, 200, 100});
  cover->enabled = false;
  click(*root, 150, 120);
  EXPECT_EQ(clicks, 1);
  EXPECT_TRUE(cover->pointers.empty());
}

// Tab with nothing focused goes to the first focusable widget, and Shift+Tab from there wraps to
// the last. Neither the key downs nor the key up of Tab reach any widget as keys.
TEST_F(Input, TabMovesTheFocusAndReachesNoWidget) {
  Probe* a = addProbe(*content, "a", {10, 10, 50, 20});
  Probe* b = addProbe(*content, "b", {100, 10, 50, 20});
  a->focusable = b->focusable = true;
  send(keyEvent(kEventKeyDown, kHostKeyTab));
  EXPECT_EQ(root->focused, a);
  send(keyEvent(kEventKeyDown, kHostKeyTab, 0, /*shift=*/true));
  EXPECT_EQ(root->focused, b);
  send(keyEvent(kEventKeyUp, kHostKeyTab));
  EXPECT_TRUE(a->keys.empty() && b->keys.empty() && a->keyUps.empty() && b->keyUps.empty());
  EXPECT_TRUE(content->keys.empty() && content->keyUps.empty());
}

// expected lists code, character, shift, alt and ctrl, in the order KeyEvent is built with below.
struct KeyCase {
  const char* name;
  Event event;
  bool delivered;
  KeyEvent expected;
};

void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

// Sets both modifiers on an already built event.
Event withCtrlAlt(Event e, bool ctrl, bool alt) {
  e.ctrl = ctrl;
  e.alt = alt;
  return e;
}

// Ctrl with a letter becomes a shortcut carrying the letter, but Ctrl+Alt with a letter becomes
// nothing. Text events for code points 1, 3, 13, 22, 24, 0x1f, 127 and 0x9f are dropped, while
// space, 0xa0 and 0x20ac arrive as characters.
const KeyCase kKeyCases[] = {
    {"EnterKeepsItsCode", keyEvent(kEventKeyDown, kHostKeyEnter), true, {kKeyEnter, 0, false, false, false}},
    {"SpaceAndEscapeSwap", keyEvent(kEventKeyDown, kHostKeySpace), true, {kKeySpace, 0, false, false, false}},
    {"EscapeIsNine", keyEvent(kEventKeyDown, kHostKeyEscape), true, {kKeyEscape, 0, false, false, false}},
    {"F1IsSixteen", keyEvent(kEventKeyDown, kHostKeyF1), true, {16, 0, false, false, false}},
    {"InsertIs28", keyEvent(kEventKeyDown, kHostKeyInsert), true, {kKeyInsert, 0, false, false, false}},
    {"UnknownIndexIsZero", keyEvent(kEventKeyDown, 28), true, {kKeyNone, 0, false, false, false}},
    {"CtrlLetterIsAShortcut", keyEvent(kEventKeyDown, 0, 'c', false, true), true, {kKeyShortcut, 'c', false, false, true}},
    {"CtrlAltLetterIsNothing", withCtrlAlt(keyEvent(kEventKeyDown, 0, 'c'), true, true), true, {kKeyNone, 0, false, true, true}},
    {"CtrlWithoutCharacter", keyEvent(kEventKeyDown, 0, 0, true, true), true, {kKeyNone, 0, true, false, true}},
    {"ShiftArrow", keyEvent(kEventKeyDown, kHostKeyLeft, 0, true), true, {kKeyLeft, 0, true, false, false}},
    {"TypedLetter", testing::textEvent('a'), true, {kKeyCharacter, 'a', false, false, false}},
    {"TypedSpace", testing::textEvent(' '), true, {kKeyCharacter, ' ', false, false, false}},
    {"TypedNoBreakSpace", testing::textEvent(0xa0), true, {kKeyCharacter, 0xa0, false, false, false}},
    {"TypedEuro", testing::textEvent(0x20ac), true, {kKeyCharacter, 0x20ac, false, false, false}},
    {"ReturnIsNoText", testing::textEvent(13), false, {}},
    {"DeleteIsNoText", testing::textEvent(127), false, {}},
    {"C1ControlIsNoText", testing::textEvent(0x9f), false, {}},
    {"CtrlAIsNoText", testing::textEvent(1), false, {}},
    {"CtrlCIsNoText", testing::textEvent(3), false, {}},
    {"CtrlVIsNoText", testing::textEvent(22), false, {}},
    {"CtrlXIsNoText", testing::textEvent(24), false, {}},
    {"UnitSeparatorIsNoText", testing::textEvent(0x1f), false, {}},
};

class KeyMapping : public Input, public ::testing::WithParamInterface<KeyCase> {};

TEST_P(KeyMapping, ReachesTheFocusedWidgetAs) {
  const KeyCase& c = GetParam();
  Probe* field = addProbe(*content, "field", {10, 10, 100, 20});
  field->focusable = true;
  root->setFocus(field);
  send(c.event);
  // Dropped events must leave the focused field without any key.
  if (!c.delivered) {
    EXPECT_TRUE(field->keys.empty());
    return;
  }
  ASSERT_EQ(field->keys.size(), 1u);
  const KeyEvent& k = field->keys[0];
  EXPECT_EQ(k.code, c.expected.code);
  EXPECT_EQ(k.character, c.expected.character);
  EXPECT_EQ(k.shift, c.expected.shift);
  EXPECT_EQ(k.alt, c.expected.alt);
  EXPECT_EQ(k.ctrl, c.expected.ctrl);
}

INSTANTIATE_TEST_SUITE_P(Table, KeyMapping, ::testing::ValuesIn(kKeyCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(Input, KeyUpsCarryTheCodeOrTheCharacter) {
  Probe* field = addProbe(*content, "field", {10, 10, 100, 20});
  root->setFocus(field);
  send(keyEvent(kEventKeyUp, kHostKeyEscape));
  send(keyEvent(kEventKeyUp, 0, 'x'));
  // A key-up with neither a key code nor a character is dropped.
  send(keyEvent(kEventKeyUp, 0, 0));  // nothing to say: dropped
  ASSERT_EQ(field->keyUps.size(), 2u);
  EXPECT_EQ(field->keyUps[0].code, kKeyEscape);
  EXPECT_EQ(field->keyUps[1].code, kKeyCharacter);
  EXPECT_EQ(field->keyUps[1].character, static_cast<uint32_t>('x'));
}

// An unhandled key passes from the focused field up through panel and content, then to keyHook.
// Once panel handles keys, the climb stops there. With no focus, keys start at content.
TEST_F(Input, UnhandledKeysClimbToTheAncestorsAndThenTheKeyHook) {
  Probe* panel = addProbe(*content, "panel", {0, 0, 400, 400});
  Probe* field = addProbe(*panel, "field", {10, 10, 100, 20});
  std::vector<int32_t> hooked;
  root->keyHook = [&](const KeyEvent& k) { hooked.push_back(k.code); };
  root->setFocus(field);
  send(keyEvent(kEventKeyDown, kHostKeyDown));
  EXPECT_EQ(field->keys.size(), 1u);
  EXPECT_EQ(panel->keys.size(), 1u);
  EXPECT_EQ(content->keys.size(), 1u);
  EXPECT_EQ(hooked, std::vector<int32_t>{kKeyDown});
  panel->handlesKeys = true;
  send(keyEvent(kEventKeyDown, kHostKeyUp));
  EXPECT_EQ(content->keys.size(), 1u);
  EXPECT_EQ(hooked.size(), 1u);
  root->setFocus(nullptr);
  send(keyEvent(kEventKeyDown, kHostKeyHome));
  EXPECT_EQ(content->keys.size(), 2u);
  EXPECT_EQ(hooked.size(), 2u);
}

// The wizard's pages in miniature: "Start" on the first page hides it and shows the second.
class HiddenFocus : public Input {
 protected:
  // Both pages cover the same area with the capture page hidden. Start's action hides the device
  // page and shows the capture page, so after one click Start keeps the focus on a page that is no
  // longer visible.
  void SetUp() override {
    Input::SetUp();
    device = content->add(std::make_unique<Group>("Device"));
    device->rect = {0, 0, 900, 600};
    capture = content->add(std::make_unique<Group>("Capture"));
    capture->rect = {0, 0, 900, 600};
    capture->visible = false;
    start = device->add(std::make_unique<Button>("Start", [this] {
      ++starts;
      device->setVisible(false);
      capture->setVisible(true);
    }));
    start->rect = {700, 540, 160, 40};
    skip = addButton(*capture, "Skip", {40, 540, 160, 40}, &skips);
  }

  Group* device = nullptr;
  Group* capture = nullptr;
  Button* start = nullptr;
  Button* skip = nullptr;
  int starts = 0;
  int skips = 0;
};

TEST_F(HiddenFocus, KeysDoNotReachAFocusedButtonOnAHiddenPage) {
  click(*root, 750, 560);
  ASSERT_EQ(starts, 1);
  EXPECT_EQ(root->focused, start);  // still holds the focus on its hidden page
  // focused still names Start, but activeFocus reports none because its page is hidden.
  EXPECT_EQ(root->activeFocus(), nullptr);
  // ... and shows no ring over the page now in front.
  const gfx::Image frame = testing::paintFrame(*root, 1.0f);
  // (740, 537) lies just above Start's top edge at 540, where a focus ring would be drawn; it must
  // show plain surface colour.
  EXPECT_TRUE(testing::colourNear(testing::pixelAt(frame, 740, 537), root->theme->surface));
  send(keyEvent(kEventKeyDown, kHostKeyEnter));
  send(keyEvent(kEventKeyDown, kHostKeySpace));
  send(keyEvent(kEventKeyUp, kHostKeySpace));
  EXPECT_EQ(starts, 1);
  // The keys went where they would with nothing focused.
  EXPECT_EQ(content->keys.size(), 2u);
  EXPECT_EQ(content->keyUps.size(), 1u);
  // Tab starts over at the first widget that can take the focus.
  send(keyEvent(kEventKeyDown, kHostKeyTab));
  EXPECT_EQ(root->focused, skip);
  send(keyEvent(kEventKeyDown, kHostKeyEnter));
  EXPECT_EQ(skips, 1);
}

// A disabled button ignores Enter, onKey, onPointer and its accessibility actions. Disabling it
// between press and release also cancels the click and clears pressed.
TEST_F(HiddenFocus, ADisabledButtonIgnoresKeysPressesAndItsPressAction) {
  root->setFocus(start);
  start->setEnabled(false);
  send(keyEvent(kEventKeyDown, kHostKeyEnter));
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(start->onKey({kKeySpace, 0, false, false, false}));
  EXPECT_FALSE(start->onPointer({kPointerPress, 5, 5, 0, 0, false, false, false, false}));
  EXPECT_FALSE(start->pressed);
  for (const AccessAction& a : start->access().actions) a.invoke();
  EXPECT_EQ(starts, 0);
  // Disabled in the middle of a press: the release does not click either.
  start->setEnabled(true);
  send(pointerEvent(kEventPress, 750, 560));
  start->setEnabled(false);
  send(pointerEvent(kEventRelease, 750, 560));
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(start->pressed);
}

TEST_F(Input, WithAPopupOpenItGetsEveryPointerEventAndKeyFirst) {
  Probe* under = addProbe(*content, "under", {0, 0, 900, 660});
  under->focusable = true;
  root->setFocus(under);
  auto menu = std::make_unique<TestPopup>(100, 60);
  TestPopup* popup = menu.get();
  // The popup opens below the anchor rect, at (100, 120), so a press at (110, 130) is (10, 10) in
  // popup coordinates.
  root->showPopup(std::move(menu), {100, 100, 50, 20});  // at (100, 120)
  send(pointerEvent(kEventPress, 110, 130));
  send(pointerEvent(kEventMove, 400, 400));
  // All three pointer events go to the popup even far outside it, and no capture is taken.
  send(pointerEvent(kEventRelease, 400, 400));
  send(keyEvent(kEventKeyDown, kHostKeyDown));
  send(keyEvent(kEventKeyUp, kHostKeyDown));
  ASSERT_EQ(popup->pointers.size(), 3u);
  EXPECT_FLOAT_EQ(popup->pointers[0].x, 10);
  EXPECT_FLOAT_EQ(popup->pointers[0].y, 10);
  EXPECT_EQ(popup->keys.size(), 1u);
  EXPECT_EQ(popup->keyUps.size(), 1u);
  EXPECT_EQ(root->capture, nullptr);
  EXPECT_TRUE(under->pointers.empty());
  EXPECT_TRUE(under->keys.empty());
  // A press outside every panel only closes it.
  send(pointerEvent(kEventPress, 500, 500));
  EXPECT_EQ(root->popup, nullptr);
  EXPECT_TRUE(under->pointers.empty());
  EXPECT_TRUE(root->needsPaint());
}

// With zoom 1 to 2, a press 5 units inside the bottom-right corner of the 900 by 660 content
// starts a grip drag. Moving to (1345, 985) asks once for 1350 by 990, 1.5 times the size, keeping
// the 5-unit offset; content sees none of these events.
TEST_F(Input, GripDragOfAZoomableRootAsksForAZoomedSize) {
  makeRoot(1.0f, 2.0f);
  std::vector<std::pair<int, int>> asked;
  root->requestResize = [&](int w, int h) { asked.emplace_back(w, h); };
  Probe* top = static_cast<Probe*>(root->content.get());
  send(pointerEvent(kEventPress, 895, 655));
  EXPECT_TRUE(root->gripDragging);
  EXPECT_TRUE(top->pointers.empty());
  send(pointerEvent(kEventMove, 1345, 985));  // half as big again on both axes
  send(pointerEvent(kEventRelease, 1345, 985));
  EXPECT_FALSE(root->gripDragging);
  ASSERT_EQ(asked.size(), 1u);
  EXPECT_EQ(asked[0], std::make_pair(1350, 990));
  EXPECT_TRUE(top->pointers.empty());
}

// A right press on a knob that does not handle pointers goes to the nearest bindingHandler, here
// content's, with the knob and its binding. A left press a second later, not a double click, does
// not call the handler.
TEST_F(Input, AnUnhandledRightPressGoesToTheNearestBindingHandler) {
  Binding gain{"gain"};
  Probe* knob = addProbe(*content, "knob", {10, 10, 40, 40});
  knob->handlesPointer = false;
  knob->bindings.push_back(&gain);
  Widget* handledFor = nullptr;
  Binding* handledBinding = nullptr;
  content->bindingHandler = [&](Widget& w, Binding& b) {
    handledFor = &w;
    handledBinding = &b;
    return true;
  };
  send(pointerEvent(kEventPress, 20, 20, /*button=*/1));
  EXPECT_EQ(handledFor, knob);
  EXPECT_EQ(handledBinding, &gain);
  handledFor = nullptr;
  send(pointerEvent(kEventRelease, 20, 20, 1));
  clock.advance(1000);
  send(pointerEvent(kEventPress, 20, 20, /*button=*/0));
  EXPECT_EQ(handledFor, nullptr);
}

}  // namespace
}  // namespace vexo
