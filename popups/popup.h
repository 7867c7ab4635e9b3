// The toolkit's popup: a cascading menu (rows with ids, submenus opening beside their row)
// or a single-level selection list (rows with an index). The Root shows it above the
// content; it closes itself through the Root once a choice is made.
#pragma once

#include "popups/menu_item.h"
#include "toolkit/popup_base.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexo {

class Popup : public PopupBase {
 public:
  // Menu form, id "Menu".
  Popup(std::vector<MenuItem> rows, std::function<void(const std::string&)> command);
  // List form, id "Auswahlliste": one row per choice, the row at `current` checked.
  Popup(std::vector<std::string> choices, int current, std::function<void(int32_t)> select);
  ~Popup() override;

  // Widget operations.
  void layout() override;
  void tick(double dtMs) override;
  void paint(Canvas& canvas, const Theme& theme) override;
  bool onPointer(const PointerEvent& event) override;
  bool onKey(const KeyEvent& event) override;
  AccessInfo access() const override;

  // What the Root asks of a popup.
  bool contains(Point local) const override;
  float measureWidth(const Theme& theme) const override;
  float levelHeight(size_t level) const override;
  void setBounds(const Rect& area) override;

  // Geometry; levels count from 0 (the top), rows from 0 within their level.
  const std::vector<MenuItem>& levelItems(size_t level) const;
  float rowsHeight(size_t level, int32_t n) const;
  static float itemsWidth(const std::vector<MenuItem>& rows, const Theme& theme);
  float levelWidth(size_t level) const;
  void layoutPanels();
  Rect panelRect(size_t level) const;
  Rect rowRect(size_t level, int32_t row) const;
  // False, leaving both untouched, when no open panel contains the point; row -1 below
  // the last row.
  bool rowAt(Point local, size_t& level, int32_t& row) const;
  // The row exists in an open level, is not a separator and is enabled.
  bool isSelectable(size_t level, int32_t row) const;

  // Navigation.
  void hoverAt(Point local);
  void moveHover(int32_t direction);
  void activate(const MenuItem& row);
  void activateHovered(bool openFirst);
  void selectIndex(int32_t index);
  void openLevel(size_t level, int32_t row);
  void closeLevelsFrom(size_t depth);
  void closeDeeperLevels(size_t depth);
  void rebuildAccess();

  float minWidth = 0.0f;
  std::vector<MenuItem> items;
  bool listMode = false;
  int32_t selected = -1;
  std::function<void(int32_t)> onSelect;
  std::function<void(const std::string&)> onCommand;
  std::vector<int32_t> openPath;   // entry k: the row of level k whose submenu is level k + 1
  std::vector<int32_t> hoverPath;  // hovered row per level, -1 for none
  std::vector<Rect> panels;        // one per open level, popup coordinates
  Rect bounds{-100000.0f, -100000.0f, 200000.0f, 200000.0f};
  double hoverTimer = -1.0;  // ms since the pending hover action was armed; below 0 idle
  uint64_t hoverLevel = 0;
  int32_t hoverRow = -1;     // -1: close the levels below `hoverLevel`

  // Expires when the popup is destroyed: what holds a raw pointer to the popup beyond one
  // call (the rows' accessibility actions) checks this first.
  std::weak_ptr<const bool> lifetime() const { return alive_; }

 private:
  bool shown() const { return bounds.w < 100000.0f; }
  // Repaints every place a panel can be: the whole logical area once shown.
  void repaintReach();
  void armHover(size_t level, int32_t row);
  void stopHover() { hoverTimer = -1.0; }
  // Runs a choice's callback, then closes the popup through its Root.
  void finishWith(const std::function<void()>& callback);
  void buildAccessRows();

  std::shared_ptr<const bool> alive_ = std::make_shared<const bool>(true);
};

}  // namespace vexo
