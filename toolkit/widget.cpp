// Tree bookkeeping of the widget base: rectangles, damage, focus and child removal.
#include "toolkit/widget.h"

#include "toolkit/root.h"

#include <algorithm>
#include <initializer_list>

namespace vexo {

Widget::Widget(std::string id) : id(std::move(id)) {}

Widget::~Widget() {
  // Children go first child first, each through its own destructor, while this widget
  // (which they point to as parent) still exists.
  for (auto& child : children) child.reset();
}

void Widget::setRect(const Rect& r) {
  // NaN compares unequal, so a rect with a NaN anywhere always counts as a change.
  const bool same = r.x == rect.x && r.y == rect.y && r.w == rect.w && r.h == rect.h;
  rect = r;
  if (!same) layout();
  repaint();
}

void Widget::tick(double dtMs) {
  for (auto& child : children) child->tick(dtMs);
}

bool Widget::hitTest(Point local) const {
  return local.x >= 0.0f && local.x < rect.w && local.y >= 0.0f && local.y < rect.h;
}

Rect Widget::globalRect() const {
  Rect global = rect;
  for (const Widget* up = parent; up != nullptr; up = up->parent) {
    global.x += up->rect.x;
    global.y += up->rect.y;
  }
  return global;
}

Root* Widget::findRoot() const {
  for (const Widget* w = this; w != nullptr; w = w->parent) {
    if (w->root != nullptr) return w->root;
  }
  return nullptr;
}

bool Widget::isInside(const Widget* ancestor) const {
  for (const Widget* w = this; w != nullptr; w = w->parent) {
    if (w == ancestor) return true;
  }
  return false;
}

void Widget::invalidate(const Rect& local) {
  Root* r = findRoot();
  if (r == nullptr) return;
  const Rect global = globalRect();
  r->invalidate({local.x + global.x, local.y + global.y, local.w, local.h}, this);
}

void Widget::repaint() { invalidate({0.0f, 0.0f, rect.w, rect.h}); }

bool Widget::isFocused() const {
  const Root* r = findRoot();
  return r != nullptr && r->focused == this;
}

void Widget::ensureVisible() {
  for (Widget* ancestor = parent; ancestor != nullptr; ancestor = ancestor->parent) {
    // Recomputed for every ancestor: scrolling a nearer one has moved this widget.
    const Rect mine = globalRect();
    const Rect theirs = ancestor->globalRect();
    ancestor->scrollIntoView({mine.x - theirs.x, mine.y - theirs.y, mine.w, mine.h});
  }
}

void Widget::removeChild(Widget* child) {
  auto it = std::find_if(children.begin(), children.end(),
                         [child](const std::unique_ptr<Widget>& c) { return c.get() == child; });
  if (it == children.end()) return;
  if (Root* r = findRoot()) {
    if (r->focused != nullptr && r->focused->isInside(child)) r->setFocus(nullptr);
    for (Widget** held : {&r->dragTarget, &r->capture, &r->pointerWidget, &r->hovered}) {
      if (*held != nullptr && (*held)->isInside(child)) *held = nullptr;
    }
  }
  children.erase(it);
  repaint();
}

void Widget::setVisible(bool value) {
  if (visible == value) return;
  visible = value;
  repaint();
}

void Widget::setEnabled(bool value) {
  if (enabled == value) return;
  enabled = value;
  repaint();
}

}  // namespace vexo
