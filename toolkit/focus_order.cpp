// Reading-order focus blocks and Tab navigation through them.
#include "toolkit/focus_order.h"

#include "toolkit/root.h"
#include "toolkit/widget.h"

#include <algorithm>

namespace vexo {

namespace {

// Within this distance of a row's top a block still reads as part of that row.
constexpr float kRowSlack = 24.0f;
constexpr float kMinRowSlack = 8.0f;
// Tall blocks only pull in blocks whose centre lies this far below the row's top.
constexpr float kTallRowReach = 120.0f;

bool joinsRow(const FocusEntry& b, float rowTop, float rowBottom) {
  const float h = rowBottom - rowTop;
  const float centre = (b.top + b.bottom) * 0.5f;
  if (h * 0.5f > kRowSlack) return b.top - rowTop <= kRowSlack || rowTop + std::min(h, kTallRowReach) >= centre;
  return b.top - rowTop <= std::max(h * 0.5f, kMinRowSlack) || rowTop + h >= centre;
}

void assignRows(std::vector<FocusEntry>& blocks) {
  int32_t row = 0;
  float rowTop = blocks[0].top;
  float rowBottom = blocks[0].bottom;
  int32_t rowGroup = blocks[0].tabGroup;
  blocks[0].row = 0;
  for (size_t i = 1; i < blocks.size(); ++i) {
    FocusEntry& b = blocks[i];
    if (b.tabGroup == rowGroup && joinsRow(b, rowTop, rowBottom)) {
      b.row = row;
      continue;
    }
    // A row keeps the extent of its first block; later members do not widen it.
    b.row = ++row;
    rowTop = b.top;
    rowBottom = b.bottom;
    rowGroup = b.tabGroup;
  }
}

}  // namespace

FocusEntry buildFocusOrder(Widget& widget) {
  FocusEntry block;
  block.widget = &widget;
  block.tabGroup = widget.tabGroup;
  if (!widget.visible || !widget.enabled) return block;

  bool hasBox = false;
  auto addBox = [&](float l, float t, float r, float b) {
    if (!hasBox) {
      block.left = l;
      block.top = t;
      block.right = r;
      block.bottom = b;
      hasBox = true;
      return;
    }
    block.left = std::min(block.left, l);
    block.top = std::min(block.top, t);
    block.right = std::max(block.right, r);
    block.bottom = std::max(block.bottom, b);
  };

  const Rect own = widget.globalRect();
  if (widget.focusable) {
    block.order.push_back(&widget);
    addBox(own.x, own.y, own.x + own.w, own.y + own.h);
  }

  std::vector<FocusEntry> blocks;
  for (auto& child : widget.children) {
    FocusEntry childBlock = buildFocusOrder(*child);
    if (!childBlock.order.empty()) blocks.push_back(std::move(childBlock));
  }
  if (blocks.size() >= 2) {
    std::stable_sort(blocks.begin(), blocks.end(), [](const FocusEntry& a, const FocusEntry& b) {
      return a.tabGroup != b.tabGroup ? a.tabGroup < b.tabGroup : a.top < b.top;
    });
    assignRows(blocks);
    std::stable_sort(blocks.begin(), blocks.end(), [](const FocusEntry& a, const FocusEntry& b) {
      return a.row != b.row ? a.row < b.row : a.left < b.left;
    });
  }
  for (const FocusEntry& b : blocks) {
    block.order.insert(block.order.end(), b.order.begin(), b.order.end());
    addBox(b.left, b.top, b.right, b.bottom);
  }
  // Below the top, a block is placed by its widget's own rectangle when it has one.
  if (!block.order.empty() && widget.parent != nullptr && own.w > 0.0f && own.h > 0.0f) {
    block.left = own.x;
    block.top = own.y;
    block.right = own.x + own.w;
    block.bottom = own.y + own.h;
  }
  return block;
}

void collectFocusable(Widget& widget, std::vector<Widget*>& out) {
  const FocusEntry block = buildFocusOrder(widget);
  out.insert(out.end(), block.order.begin(), block.order.end());
}

void Root::focusNext(bool backwards) {
  const std::vector<Widget*> order = buildFocusOrder(*content).order;
  if (order.empty()) {
    setFocus(nullptr);
    return;
  }
  const size_t n = order.size();
  const auto it = focused != nullptr ? std::find(order.begin(), order.end(), focused) : order.end();
  if (it != order.end()) {
    const size_t i = static_cast<size_t>(it - order.begin());
    setFocus(order[backwards ? (i + n - 1) % n : (i + 1) % n]);
  } else if (focused != nullptr) {
    setFocus(order.front());  // the focused widget left the order
  } else {
    setFocus(backwards ? order.back() : order.front());
  }
  if (focused != nullptr) focused->ensureVisible();
}

}  // namespace vexo
