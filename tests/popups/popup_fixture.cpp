// Helpers for driving popups on a headless Root.
#include "popup_fixture.h"

#include <utility>

namespace vexo::testing {

MenuItem plainRow(std::string label, std::string id) {
  MenuItem item;
  // The id is decided before `label` is moved on the next line. An empty id falls back to a copy
  // of the label, so plainRow("Open") has id "Open".
  item.id = id.empty() ? label : std::move(id);
  item.label = std::move(label);
  return item;
}

MenuItem separatorRow() {
  MenuItem item;
  item.separator = true;
  return item;
}

MenuItem disabledRow(std::string label) {
  // Built on plainRow with no id, so disabled and submenu rows also take their label as id.
  MenuItem item = plainRow(std::move(label));
  item.enabled = false;
  return item;
}

MenuItem checkedRow(std::string label, std::string id) {
  MenuItem item = plainRow(std::move(label), std::move(id));
  item.checked = true;
  return item;
}

MenuItem submenuRow(std::string label, std::vector<MenuItem> rows) {
  MenuItem item = plainRow(std::move(label));
  item.submenu = std::move(rows);
  return item;
}

std::vector<MenuItem> sampleMenu() {
  return {plainRow("Open"), separatorRow(),
          submenuRow("Recent", {plainRow("a.txt"), submenuRow("More", {plainRow("x"), plainRow("y")}), disabledRow("gone")}),
          disabledRow("Disabled"), plainRow("Quit")};
}

PopupTest::PopupTest() {
  // The raw pointer is kept before ownership moves into the Root, which owns the content for the
  // rest of the test.
  auto probe = std::make_unique<Probe>("content", Rect{}, 0xff1b1e24);
  content = probe.get();
  root = std::make_unique<Root>(std::move(probe), Size{900.0f, 660.0f}, programTheme(), 1.0f, 1.0f);
  // One tick at the fake clock's start time, so later elapse calls measure from it.
  root->tick(clock.now);
}

Popup* PopupTest::showMenu(std::vector<MenuItem> rows, Rect anchor) {
  // Every command the menu runs is appended to `commands` in order.
  auto menu = std::make_unique<Popup>(std::move(rows), [this](const std::string& id) { commands.push_back(id); });
  Popup* raw = menu.get();
  root->showPopup(std::move(menu), anchor);
  return raw;
}

Popup* PopupTest::showList(std::vector<std::string> choices, int current, Rect anchor) {
  auto list = std::make_unique<Popup>(std::move(choices), current, [this](int32_t i) { selections.push_back(i); });
  Popup* raw = list.get();
  root->showPopup(std::move(list), anchor);
  return raw;
}

// Null when no popup is shown, or when the Root's popup is not a Popup.
Popup* PopupTest::open() const { return dynamic_cast<Popup*>(root->popup.get()); }

Point PopupTest::rowCentre(size_t level, int32_t index) const {
  const Rect r = open()->rowRect(level, index);
  // rowRect is relative to the popup, so the popup's origin is added. For example, popupRect.x 10
  // with a row at x 0 and width 100 gives x 60.
  return {root->popupRect.x + r.x + r.w * 0.5f, root->popupRect.y + r.y + r.h * 0.5f};
}

void PopupTest::moveTo(Point p) { root->handleEvent(pointerEvent(kEventMove, p.x, p.y)); }

void PopupTest::press(Point p) {
  // Pushes the previous release far into the past, so this press is never paired with it as a
  // double click.
  root->lastReleaseMs = -1e9;  // never a double click
  root->handleEvent(pointerEvent(kEventPress, p.x, p.y));
}

void PopupTest::release(Point p) { root->handleEvent(pointerEvent(kEventRelease, p.x, p.y)); }

void PopupTest::clickRow(size_t level, int32_t index) {
  const Point p = rowCentre(level, index);
  press(p);
  release(p);
}

void PopupTest::key(int32_t hostKey) { root->handleEvent(keyEvent(kEventKeyDown, hostKey)); }

void PopupTest::typeCharacter(uint32_t c) { root->handleEvent(textEvent(c)); }

void PopupTest::elapse(double ms) {
  // The clock advances first, so the Root's tick sees the new time and passes the elapsed span on.
  clock.advance(ms);
  root->tick(clock.now);
}

}  // namespace vexo::testing
