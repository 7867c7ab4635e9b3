// The popup's two forms, its levels and their geometry: sizes, panel placement beside the
// opening row, and finding the row under a point.
#include "popups/popup.h"

#include "popups/popup_metrics.h"

#include "toolkit/font.h"
#include "toolkit/root.h"
#include "toolkit/theme.h"

#include <algorithm>
#include <utility>

namespace vexo {

namespace {

using namespace popup_metrics;

// Floor for a submenu panel's width, applied both when a theme face measures the labels and when
// their width is only estimated.
constexpr float kSubmenuMinWidth = 100.0f;
// Submenu panels overlap their parent panel by this much.
constexpr float kSubmenuOverlap = 3.0f;

// Bytes that start a UTF-8 sequence: enough for a width guess without a face.
size_t codePointCount(const std::string& text) {
  // Counts every byte that is not a continuation byte (10xxxxxx), so "Größe", 7 bytes, counts as
  // 5.
  return static_cast<size_t>(std::count_if(text.begin(), text.end(), [](char c) {
    return (static_cast<unsigned char>(c) & 0xc0) != 0x80;
  }));
}

// Half-open: the left and top edges are inside, the right and bottom are not, so a point on a
// shared edge belongs to one rectangle only.
bool inside(const Rect& r, Point p) {
  return p.x >= r.x && p.y >= r.y && p.x < r.x + r.w && p.y < r.y + r.h;
}

}  // namespace

Popup::Popup(std::vector<MenuItem> rows, std::function<void(const std::string&)> command)
    : PopupBase("Menu"), items(std::move(rows)), onCommand(std::move(command)) {
  hoverPath.assign(1, -1);
  layout();
  focusable = true;
}

// Row ids are decimal indices, and only the row at `current` is checked; hover starts on
// `selected`. No accessibility rows are needed, since rebuildAccess skips them in list mode.
Popup::Popup(std::vector<std::string> choices, int current, std::function<void(int32_t)> select)
    : PopupBase("Auswahlliste"), listMode(true), selected(current), onSelect(std::move(select)) {
  items.reserve(choices.size());
  for (size_t i = 0; i < choices.size(); ++i) {
    MenuItem row;
    row.label = std::move(choices[i]);
    row.id = std::to_string(i);
    row.checked = static_cast<int64_t>(i) == current;
    items.push_back(std::move(row));
  }
  hoverPath.assign(1, selected);
  layoutPanels();
  focusable = true;
}

Popup::~Popup() = default;

// Follows openPath from the top, each step swapping the rows for the chosen row's submenu; deeper
// levels are clamped to the open ones. With openPath {2}, level 1 and level 5 both give
// items[2].submenu.
const std::vector<MenuItem>& Popup::levelItems(size_t level) const {
  static const std::vector<MenuItem> kNoRows;
  const std::vector<MenuItem>* rows = &items;
  const size_t steps = std::min(level, openPath.size());
  for (size_t k = 0; k < steps; ++k) {
    // The path is public state: a step that names no row leads nowhere rather than astray.
    const int32_t r = openPath[k];
    if (r < 0 || static_cast<size_t>(r) >= rows->size()) return kNoRows;
    rows = &(*rows)[static_cast<size_t>(r)].submenu;
  }
  return *rows;
}

// The height of the first n rows, which is also row n's offset within its panel: for rows [row,
// separator, row] and n = 2 it is 26 + 8 = 34; n of zero or less gives 0.
float Popup::rowsHeight(size_t level, int32_t n) const {
  const std::vector<MenuItem>& rows = levelItems(level);
  float height = 0.0f;
  const size_t count = n > 0 ? std::min(static_cast<size_t>(n), rows.size()) : 0;
  for (size_t i = 0; i < count; ++i) height += rowHeight(rows[i]);
  return height;
}

float Popup::levelHeight(size_t level) const {
  float height = 0.0f;
  for (const MenuItem& row : levelItems(level)) height += rowHeight(row);
  return height;
}

// Label width plus 20 of padding, plus 22 for a submenu's chevron; separators add nothing, and
// without a face only the padding counts.
float Popup::itemsWidth(const std::vector<MenuItem>& rows, const Theme& theme) {
  float widest = 0.0f;
  for (const MenuItem& row : rows) {
    if (row.separator) continue;
    float w = theme.regular != nullptr ? theme.regular->measure(row.label, kLabelSize, 1.0f) : 0.0f;
    w += 20.0f;
    if (!row.submenu.empty()) w += 22.0f;
    widest = std::max(widest, w);
  }
  return widest;
}

float Popup::measureWidth(const Theme& t) const { return std::max(itemsWidth(items, t), minWidth); }

// Without a theme the width is guessed at 8 per code point plus 40, so a 10-code-point label gives
// 120.
float Popup::levelWidth(size_t level) const {
  if (level == 0) return rect.w;
  const std::vector<MenuItem>& rows = levelItems(level);
  if (theme != nullptr) return std::max(itemsWidth(rows, *theme), kSubmenuMinWidth);
  float widest = kSubmenuMinWidth;
  for (const MenuItem& row : rows) {
    widest = std::max(widest, 8.0f * static_cast<float>(codePointCount(row.label)) + 40.0f);
  }
  return widest;
}

// Each submenu panel starts level with its opening row and overlaps the parent's right edge; past
// the right bound it flips to the parent's left, and if that passes the left bound it is pinned to
// the right bound. Parent x 0, w 150, submenu 120, bounds 0 to 200: 147 + 120 passes 200, -117
// passes 0, so x = 80.
void Popup::layoutPanels() {
  panels.assign(openPath.size() + 1, Rect{});
  panels[0] = {0.0f, 0.0f, rect.w, levelHeight(0)};
  const float right = bounds.x + bounds.w;
  const float bottom = bounds.y + bounds.h;
  for (size_t k = 1; k < panels.size(); ++k) {
    const Rect& parentPanel = panels[k - 1];
    const float w = levelWidth(k);
    const float h = levelHeight(k);
    // openPath[k - 1] used as a count gives the height of the rows above the opening row.
    float y = parentPanel.y + rowsHeight(k - 1, openPath[k - 1]);
    float x = parentPanel.x + parentPanel.w - kSubmenuOverlap;
    if (x + w > right) {
      x = parentPanel.x - w + kSubmenuOverlap;
      if (x < bounds.x) x = std::max(right - w, bounds.x);
    }
    if (y + h > bottom) y = std::max(bottom - h, bounds.y);
    panels[k] = {x, y, w, h};
  }
}

Rect Popup::panelRect(size_t level) const { return level < panels.size() ? panels[level] : Rect{}; }

Rect Popup::rowRect(size_t level, int32_t row) const {
  if (level >= panels.size() || level > openPath.size()) return {};
  const std::vector<MenuItem>& rows = levelItems(level);
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return {};
  const Rect& panel = panels[level];
  return {panel.x, panel.y + rowsHeight(level, row), panel.w, rowHeight(rows[static_cast<size_t>(row)])};
}

// Searches the deepest panel first, because submenus are painted over their parents and the
// overlapping strip must go to the one on top. A point on a separator yields that separator's
// index; isSelectable rejects it.
bool Popup::rowAt(Point p, size_t& level, int32_t& row) const {
  for (size_t k = panels.size(); k-- > 0;) {
    const Rect& panel = panels[k];
    if (!inside(panel, p)) continue;
    level = k;
    row = -1;
    float bottom = panel.y;
    const std::vector<MenuItem>& rows = levelItems(k);
    for (size_t i = 0; i < rows.size(); ++i) {
      bottom += rowHeight(rows[i]);
      if (bottom > p.y) {
        row = static_cast<int32_t>(i);
        break;
      }
    }
    return true;
  }
  return false;
}

bool Popup::contains(Point p) const {
  return std::any_of(panels.begin(), panels.end(), [p](const Rect& panel) { return inside(panel, p); });
}

bool Popup::isSelectable(size_t level, int32_t row) const {
  // Without this a level deeper than the open ones would be clamped by levelItems and test a
  // shallower level's rows.
  if (level > openPath.size()) return false;
  const std::vector<MenuItem>& rows = levelItems(level);
  if (row < 0 || static_cast<size_t>(row) >= rows.size()) return false;
  const MenuItem& item = rows[static_cast<size_t>(row)];
  return !item.separator && item.enabled;
}

void Popup::setBounds(const Rect& area) {
  bounds = area;
  layout();
}

void Popup::layout() {
  // Panels first: the accessibility rows take their positions from rowRect, which reads the
  // panels.
  layoutPanels();
  rebuildAccess();
}

void Popup::rebuildAccess() {
  while (!children.empty()) removeChild(children.back().get());
  // Lands at the Root's origin, since a popup has no parent; every change that moves a
  // panel also repaints the whole reach, which covers where the popup really is.
  repaint();
  // The list form has no row children; its access() carries the chosen label as the value instead.
  if (!listMode) buildAccessRows();
}

void Popup::repaintReach() {
  // Until setBounds narrows the default bounds the popup counts as not shown, and only its own
  // area is repainted.
  if (!shown()) {
    repaint();
    return;
  }
  if (Root* r = findRoot()) r->invalidate({0.0f, 0.0f, bounds.w, bounds.h}, nullptr);
}

AccessInfo Popup::access() const {
  AccessInfo info;
  info.name = id;
  if (!listMode) {
    info.role = kRoleMenu;
    return info;
  }
  info.role = kRoleSelectionList;
  // The value stays empty when `selected` names no row, for example -1.
  if (selected >= 0 && static_cast<size_t>(selected) < items.size()) {
    info.value = items[static_cast<size_t>(selected)].label;
  }
  return info;
}

}  // namespace vexo
