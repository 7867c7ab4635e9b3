// How an open popup follows the pointer, the hover delay and the keys: highlighting rows,
// opening and closing submenu levels, and handing the chosen row to its callback.
#include "popups/popup.h"

#include "toolkit/root.h"

#include <functional>
#include <utility>

namespace vexo {

namespace {

// How long the pointer rests before a submenu opens or closes beside it.
constexpr double kHoverDelayMs = 200.0;

}  // namespace

bool Popup::onPointer(const PointerEvent& event) {
  const Point at{event.x, event.y};
  if (event.kind == kPointerMove) {
    hoverAt(at);
  } else if (event.kind == kPointerRelease) {
    size_t level = 0;
    int32_t row = -1;
    if (rowAt(at, level, row) && isSelectable(level, row)) {
      const MenuItem& item = levelItems(level)[static_cast<size_t>(row)];
      if (item.submenu.empty()) {
        activate(item);  // may destroy this popup: nothing after it
      } else {
        openLevel(level, row);
      }
    }
  }
  return true;
}

void Popup::armHover(size_t level, int32_t row) {
  hoverTimer = 0.0;
  hoverLevel = level;
  hoverRow = row;
}

void Popup::hoverAt(Point local) {
  size_t level = 0;
  int32_t row = -1;
  if (!rowAt(local, level, row)) return;  // outside every panel: a pending action keeps running
  if (hoverPath.size() < level + 1) hoverPath.resize(level + 1, -1);
  const bool deeperOpen = openPath.size() > level;
  if (isSelectable(level, row)) {
    if (hoverPath[level] != row) {
      hoverPath[level] = row;
      repaintReach();
    }
    if (listMode) return;
    if (levelItems(level)[static_cast<size_t>(row)].submenu.empty()) {
      if (deeperOpen) {
        armHover(level, -1);
      } else {
        stopHover();
      }
    } else if (deeperOpen && openPath[level] == row) {
      stopHover();
    } else {
      armHover(level, row);
    }
    return;
  }
  if (hoverPath[level] != -1) {
    hoverPath[level] = -1;
    repaintReach();
  }
  if (listMode || !deeperOpen) return;
  armHover(level, -1);
}

void Popup::tick(double dtMs) {
  if (hoverTimer < 0.0) return;
  hoverTimer += dtMs;
  if (hoverTimer < kHoverDelayMs) return;
  stopHover();
  if (hoverRow >= 0) {
    openLevel(hoverLevel, hoverRow);
  } else if (openPath.size() > hoverLevel) {
    closeLevelsFrom(hoverLevel);
  }
}

void Popup::openLevel(size_t level, int32_t row) {
  if (!isSelectable(level, row) || levelItems(level)[static_cast<size_t>(row)].submenu.empty()) return;
  stopHover();
  hoverPath.resize(level + 1, 0);
  hoverPath[level] = row;
  if (openPath.size() > level && openPath[level] == row) {
    openPath.resize(level + 1);
    hoverPath.resize(level + 2, -1);
  } else {
    openPath.resize(level, 0);
    openPath.push_back(row);
    hoverPath.push_back(-1);
  }
  layoutPanels();
  rebuildAccess();
  repaintReach();
}

void Popup::closeLevelsFrom(size_t depth) {
  openPath.resize(depth, 0);
  hoverPath.resize(depth + 1, 0);
  layoutPanels();
  rebuildAccess();
  repaintReach();
}

void Popup::closeDeeperLevels(size_t depth) {
  if (openPath.size() > depth) closeLevelsFrom(depth);
}

void Popup::moveHover(int32_t direction) {
  const size_t deepest = openPath.size();
  if (hoverPath.size() < deepest + 1) hoverPath.resize(deepest + 1, -1);
  const int32_t current = hoverPath[deepest];
  const int32_t count = static_cast<int32_t>(levelItems(deepest).size());
  int32_t next = current;
  if (listMode) {
    next = direction < 0 ? (current - 1 > 0 ? current - 1 : 0)
                         : (current + 1 < count - 1 ? current + 1 : count - 1);
    if (next == current) return;
  } else {
    auto firstSelectable = [&](int32_t from) {
      for (int32_t i = from; i >= 0 && i < count; i += direction) {
        if (isSelectable(deepest, i)) return i;
      }
      return -1;
    };
    next = firstSelectable(current + direction);
    if (next < 0) {
      // No wrap-around from a hovered row; from nothing, Down finds the first and Up the last.
      if (current >= 0) return;
      next = firstSelectable(direction > 0 ? 0 : count - 1);
      if (next < 0) return;
    }
  }
  hoverPath[deepest] = next;
  repaintReach();
}

void Popup::finishWith(const std::function<void()>& callback) {
  // The callback may open, replace or close a popup on this very Root. The popup is held
  // here meanwhile, so it outlives its own callback, and it closes afterwards only when the
  // callback left the Root without a popup; a popup put up by the callback stays open.
  Root* r = findRoot();
  std::unique_ptr<PopupBase> self;
  if (r != nullptr && r->popup.get() == this) self = std::move(r->popup);
  if (callback) callback();
  if (self == nullptr) return;
  // Back into the Root, which closes it the one usual way, forgetting every pointer into it.
  std::unique_ptr<PopupBase> successor = std::exchange(r->popup, std::move(self));
  r->closePopup();
  r->popup = std::move(successor);
}

void Popup::activate(const MenuItem& row) {
  if (listMode) {
    // By identity: a row that merely looks like one of ours is not one of ours.
    const std::less<const MenuItem*> before;
    if (items.empty() || before(&row, items.data()) || !before(&row, items.data() + items.size())) return;
    const int32_t index = static_cast<int32_t>(&row - items.data());
    finishWith(onSelect ? std::function<void()>([this, index] { onSelect(index); }) : nullptr);
    return;
  }
  // A copy: the callback may change the rows.
  const std::string id = row.id;
  finishWith(onCommand ? std::function<void()>([this, &id] { onCommand(id); }) : nullptr);
}

void Popup::selectIndex(int32_t index) {
  const bool names = index >= 0 && static_cast<size_t>(index) < items.size();
  finishWith(names && onSelect ? std::function<void()>([this, index] { onSelect(index); }) : nullptr);
}

void Popup::activateHovered(bool openFirst) {
  const size_t deepest = openPath.size();
  const int32_t current = deepest < hoverPath.size() ? hoverPath[deepest] : -1;
  if (listMode) {
    selectIndex(current);
    return;
  }
  if (!isSelectable(deepest, current)) return;
  const MenuItem& row = levelItems(deepest)[static_cast<size_t>(current)];
  if (row.submenu.empty()) {
    activate(row);
    return;
  }
  openLevel(deepest, current);
  if (!openFirst) return;
  hoverPath[deepest + 1] = -1;
  moveHover(+1);
}

bool Popup::onKey(const KeyEvent& event) {
  stopHover();
  const size_t openSubmenus = openPath.size();
  switch (event.code) {
    case kKeyLeft:
      if (listMode) return false;
      if (openSubmenus > 0) closeLevelsFrom(openSubmenus - 1);
      return true;
    case kKeyRight: {
      if (listMode) return false;
      const int32_t current = openSubmenus < hoverPath.size() ? hoverPath[openSubmenus] : -1;
      if (isSelectable(openSubmenus, current) &&
          !levelItems(openSubmenus)[static_cast<size_t>(current)].submenu.empty()) {
        activateHovered(true);
      }
      return true;
    }
    case kKeyUp:
      moveHover(-1);
      return true;
    case kKeyDown:
      moveHover(+1);
      return true;
    case kKeyEnter:
    case kKeySpace:
      activateHovered(true);  // may destroy this popup: nothing after it
      return true;
    case kKeyEscape:
      if (!listMode && openSubmenus > 0) {
        closeLevelsFrom(openSubmenus - 1);
      } else {
        finishWith(nullptr);
      }
      return true;
    default:
      return false;
  }
}

}  // namespace vexo
