// Invisible child widgets that describe a menu's rows to the accessibility walk: one per
// row of every open level, nested under the row whose submenu they belong to.
#include "popups/popup.h"

#include <algorithm>
#include <utility>

namespace vexo {

namespace {

class MenuRow : public Widget {
 public:
  explicit MenuRow(AccessInfo description) : Widget(description.name), info(std::move(description)) {}
  ~MenuRow() override = default;

  void paint(Canvas& /*canvas*/, const Theme& /*theme*/) override {}
  AccessInfo access() const override { return info; }

  AccessInfo info;
};

// The "press" action of one row. It may be invoked long after it was handed out: it acts
// only while its popup lives and still shows the level it was made for.
std::function<void()> pressAction(Popup& popup, size_t level, int32_t index) {
  std::vector<int32_t> pathToLevel(popup.openPath.begin(),
                                   popup.openPath.begin() + static_cast<ptrdiff_t>(level));
  return [alive = popup.lifetime(), target = &popup, level, index, pathToLevel = std::move(pathToLevel)] {
    if (alive.expired()) return;
    const std::vector<int32_t>& path = target->openPath;
    if (path.size() < level || !std::equal(pathToLevel.begin(), pathToLevel.end(), path.begin())) return;
    const std::vector<MenuItem>& rows = target->levelItems(level);
    if (index < 0 || static_cast<size_t>(index) >= rows.size()) return;
    const MenuItem& row = rows[static_cast<size_t>(index)];
    if (row.separator || !row.enabled) return;
    if (row.submenu.empty()) {
      target->activate(row);  // may destroy the popup
    } else {
      target->openLevel(level, index);
    }
  };
}

}  // namespace

void Popup::buildAccessRows() {
  struct Build {
    Popup* popup;

    void run(uint64_t depth, Widget& parentWidget, Point origin) const {
      const std::vector<MenuItem>& rows = popup->levelItems(depth);
      for (size_t i = 0; i < rows.size(); ++i) {
        const MenuItem& row = rows[i];
        if (row.separator) continue;
        const int32_t index = static_cast<int32_t>(i);
        AccessInfo info;
        info.role = row.submenu.empty() ? kRoleMenuItem : kRoleSubmenuItem;
        info.name = row.label;
        info.expandable = !row.submenu.empty();
        info.expanded = depth < popup->openPath.size() && popup->openPath[depth] == index;
        if (row.enabled) info.actions.push_back({"press", pressAction(*popup, depth, index)});
        const bool expanded = info.expanded;
        Widget* made = parentWidget.add(std::make_unique<MenuRow>(std::move(info)));
        const Rect r = popup->rowRect(depth, index);
        made->setRect({r.x - origin.x, r.y - origin.y, r.w, r.h});
        if (expanded) run(depth + 1, *made, {r.x, r.y});
      }
    }
  };
  Build{this}.run(0, *this, {0.0f, 0.0f});
}

}  // namespace vexo
