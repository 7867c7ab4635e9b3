// A headless 900 x 660 Root with the program's theme for popup tests, menu-building helpers
// and pointer and key helpers that speak in rows rather than coordinates.
#pragma once

#include "popups/popup.h"
#include "root_support.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vexo::testing {

MenuItem plainRow(std::string label, std::string id = {});
MenuItem separatorRow();
MenuItem disabledRow(std::string label);
MenuItem checkedRow(std::string label, std::string id = {});
MenuItem submenuRow(std::string label, std::vector<MenuItem> rows);

// Rows 0 "Open", 1 separator, 2 "Recent" (submenu: 0 "a.txt", 1 "More" (submenu "x", "y"),
// 2 disabled "gone"), 3 disabled "Disabled", 4 "Quit"; row tops 0, 26, 34, 60, 86.
std::vector<MenuItem> sampleMenu();

class PopupTest : public ::testing::Test {
 protected:
  PopupTest();

  // Shows a menu at (10, 10, 50, 20) whose commands land in `commands`.
  Popup* showMenu(std::vector<MenuItem> rows, Rect anchor = {10.0f, 10.0f, 50.0f, 20.0f});
  Popup* showList(std::vector<std::string> choices, int current, Rect anchor = {10.0f, 10.0f, 50.0f, 20.0f});
  // The open popup, or null.
  Popup* open() const;

  // Root coordinates of the middle of a row of the open popup.
  Point rowCentre(size_t level, int32_t index) const;
  void moveTo(Point p);
  void moveToRow(size_t level, int32_t index) { moveTo(rowCentre(level, index)); }
  void press(Point p);
  void release(Point p);
  void clickRow(size_t level, int32_t index);
  void key(int32_t hostKey);
  void typeCharacter(uint32_t c);
  // Milliseconds for the open popup's hover timer, through the Root's tick.
  void elapse(double ms);

  FakeClock clock;
  std::unique_ptr<Root> root;
  Probe* content = nullptr;
  std::vector<std::string> commands;
  std::vector<int32_t> selections;
};

}  // namespace vexo::testing
