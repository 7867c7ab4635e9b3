// Pictures of open popups painted through the Root: a cascading menu with a hovered row in
// each of its two levels, checked and disabled rows, separators and a chevron, and a list.
#include "pixel_support.h"
#include "popup_fixture.h"

#include "popups/alert_panel.h"
#include "toolkit/button.h"
#include "toolkit/group.h"

#include <gtest/gtest.h>

#include <functional>

namespace vexo::testing {
namespace {

constexpr float kScale = 2.0f;

struct Window {
  std::unique_ptr<Root> root;
  Button* anchor = nullptr;
};

Window smallWindow() {
  auto content = std::make_unique<Group>("");
  content->framed = false;
  Window window;
  window.anchor = content->add(std::make_unique<Button>("Edit", nullptr));
  window.anchor->setRect({20, 16, 80, 30});
  window.root = std::make_unique<Root>(std::move(content), Size{420, 300}, programTheme(), 1.0f, 1.0f);
  return window;
}

// Rows 0 Undo, 1 Redo (disabled), 2 separator, 3 Cut, 4 Copy, 5 Paste special (submenu),
// 6 separator, 7 Show grid (checked).
std::vector<MenuItem> editMenu() {
  return {plainRow("Undo"),
          disabledRow("Redo"),
          separatorRow(),
          plainRow("Cut"),
          plainRow("Copy"),
          submenuRow("Paste special", {plainRow("Plain text"), checkedRow("Keep formatting"), separatorRow(),
                                       disabledRow("As picture"), submenuRow("More formats", {plainRow("HTML")})}),
          separatorRow(),
          checkedRow("Show grid")};
}

uint32_t framePixel(const gfx::Image& frame, float x, float y) {
  return pixelAt(frame, static_cast<int>(x * kScale), static_cast<int>(y * kScale));
}

// Whether any pixel of a rectangle (root units) is within a few levels of `colour`.
bool anyPixelNear(const gfx::Image& frame, const Rect& r, uint32_t colour) {
  for (int y = static_cast<int>(r.y * kScale); y < static_cast<int>((r.y + r.h) * kScale); ++y) {
    for (int x = static_cast<int>(r.x * kScale); x < static_cast<int>((r.x + r.w) * kScale); ++x) {
      if (colourNear(pixelAt(frame, x, y), colour, 6)) return true;
    }
  }
  return false;
}

TEST(PopupPicture, CascadingMenuWithHoverCheckedDisabledAndSeparators) {
  FakeClock clock;
  Window window = smallWindow();
  Root& root = *window.root;
  root.tick(clock.now);
  auto owned = std::make_unique<Popup>(editMenu(), nullptr);
  Popup* menu = owned.get();
  root.showPopup(std::move(owned), window.anchor->globalRect());
  menu->openLevel(0, 5);
  const Rect plain = menu->rowRect(1, 0);
  root.handleEvent(pointerEvent(kEventMove, root.popupRect.x + plain.x + 30, root.popupRect.y + plain.y + 10));
  ASSERT_EQ(menu->hoverPath, (std::vector<int32_t>{5, 0}));

  const gfx::Image frame = paintFrame(root, kScale);
  writePng(frame, outputPath("popup_menu.png"));
  EXPECT_TRUE(matchesReference(frame, "popup_menu"));

  const Theme& theme = *root.theme;
  const Point o{root.popupRect.x, root.popupRect.y};
  auto inRoot = [&](const Rect& r) { return Rect{o.x + r.x, o.y + r.y, r.w, r.h}; };
  const Rect hovered0 = inRoot(menu->rowRect(0, 5));
  const Rect hovered1 = inRoot(menu->rowRect(1, 0));
  const Rect panel1 = inRoot(menu->panelRect(1));
  const Rect cut = inRoot(menu->rowRect(0, 3));
  // Hover fills, away from the labels.
  EXPECT_TRUE(colourNear(framePixel(frame, hovered0.x + 4, hovered0.y + 3), theme.line));
  EXPECT_TRUE(colourNear(framePixel(frame, hovered1.x + hovered1.w - 30, hovered1.y + 3), theme.line));
  EXPECT_TRUE(colourNear(framePixel(frame, cut.x + cut.w - 10, cut.y + 3), theme.surface));
  // The submenu's border, and none on the top level (which lies on the window background).
  EXPECT_TRUE(colourNear(framePixel(frame, panel1.x + panel1.w - 0.5f, panel1.y + panel1.h * 0.5f), theme.line));
  EXPECT_TRUE(colourNear(framePixel(frame, o.x + 0.5f, o.y + 0.5f + 26 * 3), theme.surface));
  // The chevron of "Paste special", 12 left of the right edge, on the hover fill.
  EXPECT_TRUE(anyPixelNear(frame, {hovered0.x + hovered0.w - 15, hovered0.y + 8, 6, 10}, theme.mutedText));
  // Label colours: checked in accent, disabled in muted text, plain in text.
  EXPECT_TRUE(anyPixelNear(frame, inRoot(menu->rowRect(0, 7)), theme.accent));
  EXPECT_TRUE(anyPixelNear(frame, inRoot(menu->rowRect(1, 1)), theme.accent));
  EXPECT_TRUE(anyPixelNear(frame, inRoot(menu->rowRect(0, 1)), theme.mutedText));
  EXPECT_FALSE(anyPixelNear(frame, inRoot(menu->rowRect(0, 1)), theme.text));
  EXPECT_TRUE(anyPixelNear(frame, cut, theme.text));
  EXPECT_FALSE(anyPixelNear(frame, cut, theme.accent));
}

TEST(PopupPicture, SelectionListShowsTheCurrentChoiceHoveredInAccent) {
  FakeClock clock;
  Window window = smallWindow();
  Root& root = *window.root;
  root.tick(clock.now);
  auto owned = std::make_unique<Popup>(std::vector<std::string>{"Knobs", "Faders", "Pads", "Buttons"}, 2, nullptr);
  Popup* list = owned.get();
  root.showPopup(std::move(owned), window.anchor->globalRect());

  const gfx::Image frame = paintFrame(root, kScale);
  writePng(frame, outputPath("popup_list.png"));
  const Theme& theme = *root.theme;
  const Rect pads = list->rowRect(0, 2);
  const Rect faders = list->rowRect(0, 1);
  const Point o{root.popupRect.x, root.popupRect.y};
  EXPECT_TRUE(colourNear(framePixel(frame, o.x + pads.x + pads.w - 4, o.y + pads.y + 3), theme.line));
  EXPECT_TRUE(colourNear(framePixel(frame, o.x + faders.x + faders.w - 4, o.y + faders.y + 3), theme.surface));
  EXPECT_TRUE(anyPixelNear(frame, {o.x + pads.x, o.y + pads.y, pads.w, pads.h}, theme.accent));
  EXPECT_FALSE(anyPixelNear(frame, {o.x + faders.x, o.y + faders.y, faders.w, faders.h}, theme.accent));
}

// An alert with a title, a message wrapped over two lines and three buttons, the default one
// focused, as its dialog's Root paints it.
TEST(PopupPicture, AlertWithThreeButtons) {
  FakeClock clock;
  const std::vector<DialogButton> buttons = {
      {"Cancel", 0, false, true}, {"Don't save", 1, false, false}, {"Save", 2, true, false}};
  auto owned = std::make_unique<AlertPanel>(nullptr, defaultAlertTheme(), Text("Save the report?"),
                                            Text("The capture holds 24 controls. Save the report before "
                                                 "the window closes, or they are gone."),
                                            buttons);
  AlertPanel* panel = owned.get();
  const Size size{panel->width, panel->height};
  Root root(std::move(owned), size, std::make_unique<Theme>(defaultAlertTheme()), 1.0f, 1.0f);
  root.setFocus(panel->defaultButton);
  root.tick(clock.now);

  const gfx::Image frame = paintFrame(root, kScale);
  writePng(frame, outputPath("popup_alert.png"));
  EXPECT_TRUE(matchesReference(frame, "popup_alert"));

  const Theme& theme = *root.theme;
  EXPECT_TRUE(colourNear(framePixel(frame, 0.25f, size.h * 0.5f), theme.line));           // border
  EXPECT_TRUE(colourNear(framePixel(frame, size.w - 0.25f, size.h * 0.5f), theme.line));
  EXPECT_TRUE(colourNear(framePixel(frame, 6, 6), theme.background));
  const Rect save = panel->defaultButton->globalRect();
  EXPECT_TRUE(colourNear(framePixel(frame, save.x + 4, save.y + 4), theme.surface));
  EXPECT_TRUE(colourNear(framePixel(frame, save.x + save.w * 0.5f, save.y - 3), theme.focusRing));
  EXPECT_FLOAT_EQ(save.x + save.w, size.w - 20);
}

}  // namespace
}  // namespace vexo::testing
