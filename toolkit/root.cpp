// The Root's life cycle, its sizes and zoom, keyboard focus and the open popup.
#include "toolkit/root.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <utility>

namespace vexo {

// Wires the tree to this Root, sizes it to the whole logical area and marks everything dirty so
// the first paint covers it all; the view starts at the logical size, so the zoom ratio starts at
// 1.
Root::Root(std::unique_ptr<Widget> contentWidget, Size size, std::unique_ptr<Theme> rootTheme,
           float zoomMin, float zoomMax)
    : content(std::move(contentWidget)),
      theme(std::move(rootTheme)),
      layerCache(std::make_unique<LayerCache>()),
      logicalSize(size),
      minZoom(zoomMin),
      maxZoom(zoomMax),
      viewWidth(static_cast<int32_t>(size.w)),
      viewHeight(static_cast<int32_t>(size.h)) {
  content->root = this;
  content->setRect({0.0f, 0.0f, logicalSize.w, logicalSize.h});
  markAllDirty(logicalSize);
}

// Focus is dropped through setFocus so the focused widget still hears focusChanged(false), then
// each listed pointer field for which isInside(content) holds is cleared before the tree is
// destroyed.
Root::~Root() {
  setFocus(nullptr);
  dragTarget = nullptr;
  for (Widget** held : {&capture, &pointerWidget, &hovered}) {
    if (*held != nullptr && (*held)->isInside(content.get())) *held = nullptr;
  }
  // The tree goes first, while the theme, the popup and the rest of the Root still exist.
  content.reset();
}

void Root::viewSize(int& width, int& height) const {
  width = viewWidth;
  height = viewHeight;
}

void Root::sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const {
  // The lower bound is the larger of 1/scale and minZoom, capped at maxZoom. Example: scale 2,
  // minZoom 0.25, maxZoom 3 gives f 0.5, so a 400x300 logical size allows 200x150 up to 1200x900.
  const float f = std::min(std::max(1.0f / scale, minZoom), maxZoom);
  minW = static_cast<int>(std::lround(logicalSize.w * f));
  minH = static_cast<int>(std::lround(f * logicalSize.h));
  maxW = static_cast<int>(std::lround(logicalSize.w * maxZoom));
  maxH = static_cast<int>(std::lround(logicalSize.h * maxZoom));
}

// Host-driven resize: the size is taken as given, without clamping, and everything repaints.
void Root::setViewSize(int width, int height) {
  viewWidth = width;
  viewHeight = height;
  markAllDirty(logicalSize);
}

// Scales below 1 are raised to 1, so 1/scale in the zoom limits never exceeds 1.
void Root::setScale(float s) { scale = s >= 1.0f ? s : 1.0f; }

bool Root::needsPaint() const { return dirtyBounds.w > 0.0f && dirtyBounds.h > 0.0f; }

// Reports the view-unit bounds from the last paint; this and paintedRects always return true.
bool Root::paintedBounds(Rect& bounds) const {
  bounds = lastPaintedBounds;
  return true;
}

bool Root::paintedRects(std::vector<Rect>& rects) const {
  rects = lastPaintedRects;
  return true;
}

float Root::zoomRatio() const {
  // The negated test also catches a NaN width.
  if (!(logicalSize.w > 0.0f)) return 1.0f;
  return static_cast<float>(viewWidth) / logicalSize.w;
}

// Damage is kept in whole units: a 100.5 x 40.2 size gives a 101 x 41 rectangle. The Root's dirty
// list is reset to this one rectangle, while the layer cache merges it into any damage it already
// holds.
void Root::markAllDirty(Size size) {
  const float w = std::ceil(size.w);
  const float h = std::ceil(size.h);
  const Rect whole{0.0f, 0.0f, w, h};
  layerCache->rebuildRoots = true;
  layerCache->damage = layerCache->damage.empty() ? whole : layerCache->damage.united(whole);
  if (w >= 1.0f) layerCache->fullRepaintLayer = true;
  skipLayerOnce = true;
  dirtyRects.assign(1, whole);
  dirtyBounds = whole;
}

void Root::zoomedSize(float z, int& width, int& height) const {
  // Same clamp as sizeLimits: no lower than the larger of 1/scale and minZoom, no higher than
  // maxZoom.
  const float lo = std::max(1.0f / scale, minZoom);
  const float clamped = std::min(std::max(z, lo), maxZoom);
  width = static_cast<int>(std::lround(logicalSize.w * clamped));
  height = static_cast<int>(std::lround(clamped * logicalSize.h));
}

void Root::setZoom(float z) {
  int width = 0;
  int height = 0;
  zoomedSize(z, width, height);
  // A zoom that maps to the current view size costs nothing, not even a repaint.
  if (width == viewWidth && height == viewHeight) return;
  viewWidth = width;
  viewHeight = height;
  markAllDirty(logicalSize);
}

void Root::requestZoom(float z) {
  int width = 0;
  int height = 0;
  zoomedSize(z, width, height);
  if (width == viewWidth && height == viewHeight) return;
  if (requestResize) {
    // The host answers with setViewSize, possibly later.
    requestResize(width, height);
    return;
  }
  setZoom(z);
}

void Root::setFocus(Widget* widget) {
  // Setting the same widget again does nothing, so no redundant focusChanged pair is sent.
  if (widget == focused) return;
  if (Widget* old = focused) {
    // The old ring is damaged first, and focus is cleared before focusChanged(false) runs, so the
    // old widget is no longer focused inside its handler.
    invalidate(focusRingRect(*old), nullptr);
    focused = nullptr;
    old->focusChanged(false);
    old->repaint();
  }
  focused = widget;
  if (widget == nullptr) return;
  widget->focusChanged(true);
  // The handler may have moved the focus on; the ring belongs to whoever holds it now.
  if (Widget* now = focused) {
    now->repaint();
    invalidate(focusRingRect(*now), nullptr);
  }
}

Widget* Root::activeFocus() const {
  // Walks up to the top of the tree; one hidden or disabled widget on the way is enough to return
  // null.
  for (const Widget* w = focused; w != nullptr; w = w->parent) {
    if (!w->visible || !w->enabled) return nullptr;
  }
  return focused;
}

void Root::forgetWidgetsInside(const Widget* gone) {
  if (focused != nullptr && focused->isInside(gone)) focused = nullptr;
  for (Widget** held : {&capture, &pointerWidget, &dragTarget, &hovered, &touchTarget}) {
    if (*held != nullptr && (*held)->isInside(gone)) *held = nullptr;
  }
}

void Root::showPopup(std::unique_ptr<PopupBase> newPopup, const Rect& anchor) {
  // A null popup is ignored and leaves any open one in place.
  if (newPopup == nullptr) return;
  if (tooltipShown) {
    tooltipShown = false;
    markAllDirty(logicalSize);
  }
  // The new popup is installed before the old one is destroyed, and pointers into the old one are
  // cleared first so none of them outlive it.
  std::unique_ptr<PopupBase> old = std::move(popup);
  popup = std::move(newPopup);
  if (old != nullptr) {
    forgetWidgetsInside(old.get());
    old.reset();
  }
  popup->root = this;
  popup->theme = theme.get();
  // Width is the largest of the popup's measure, the anchor width and 80. It prefers below and
  // left-aligned, slides left past the right edge, flips above past the bottom, clamped at 0.
  // Example: logical 300x200, anchor {250,150,40,20}, width 80, height 60: x 220, y 90.
  const float width = std::max(popup->measureWidth(*theme), std::max(80.0f, anchor.w));
  const float height = popup->levelHeight(0);
  float x = anchor.x;
  if (x + width > logicalSize.w) x = logicalSize.w - width > 0.0f ? logicalSize.w - width : 0.0f;
  float y = anchor.y + anchor.h;
  if (y + height > logicalSize.h) y = anchor.y - height > 0.0f ? anchor.y - height : 0.0f;
  popupRect = {x, y, width, height};
  popup->setRect({0.0f, 0.0f, width, height});
  // The Root's area in popup coordinates, so the popup can keep its panels inside the window.
  popup->setBounds({-x, -y, logicalSize.w, logicalSize.h});
  markAllDirty(logicalSize);
}

void Root::closePopup() {
  if (popup == nullptr) return;
  // The Root holds no popup while the old one's widgets are forgotten and destroyed.
  std::unique_ptr<PopupBase> old = std::move(popup);
  forgetWidgetsInside(old.get());
  old.reset();
  markAllDirty(logicalSize);
}

}  // namespace vexo
