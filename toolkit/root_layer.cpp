// The background layer: which widgets stay out of it (the animated ones and whatever they
// overlap), keeping it up to date, and painting a dirty rectangle from it.
#include "toolkit/root.h"

#include "toolkit/canvas.h"
#include "toolkit/device_snap.h"
#include "toolkit/gui_switches.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vexo {

namespace {

// Logical units added on every side of each root's rectangle and of the layer damage before it is
// repainted.
constexpr float kRootMargin = 3.0f;

// Edges that only touch do not count: {0,0,10,10} and {10,0,5,5} give 10 < 10, false, so they do
// not overlap.
bool overlapsStrictly(const Rect& a, const Rect& b) {
  return a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
}

// {10,20,30,40} grown by 3 gives {7,17,36,46}; a side never goes below zero.
Rect grownBy(const Rect& r, float m) {
  return {r.x - m, r.y - m, std::max(r.w + 2.0f * m, 0.0f), std::max(r.h + 2.0f * m, 0.0f)};
}

// An empty Rect comes back when there is no positive overlap, a NaN side included; {0,0,10,10}
// with {5,5,10,10} gives {5,5,5,5}.
Rect intersected(const Rect& a, const Rect& b) {
  const float x = std::max(a.x, b.x);
  const float y = std::max(a.y, b.y);
  const float w = std::min(a.x + a.w, b.x + b.w) - x;
  const float h = std::min(a.y + a.h, b.y + b.h) - y;
  if (!(w > 0.0f) || !(h > 0.0f)) return {};
  return {x, y, w, h};
}

void growDamage(Rect& damage, const Rect& r) { damage = damage.empty() ? r : damage.united(r); }

// Flattens the tree in paint order, so entries [i, subtreeEnd) are widget i and its descendants.
// Visibility is inherited, and inTranslucent means that an ancestor, not the widget itself, has
// opacity below 1.
void walkTree(const Widget& widget, int32_t parent, bool parentVisible, bool parentTranslucent,
              std::vector<LayerWalkEntry>& entries) {
  const int32_t index = static_cast<int32_t>(entries.size());
  LayerWalkEntry entry;
  entry.widget = &widget;
  entry.parent = parent;
  entry.visible = parentVisible && widget.visible;
  entry.inTranslucent = parentTranslucent;
  if (entry.visible) entry.rect = widget.globalRect();
  entries.push_back(entry);
  const bool translucent = parentTranslucent || widget.opacity * widget.opacityScale < 1.0f;
  for (const auto& child : widget.children) {
    walkTree(*child, index, entries[static_cast<size_t>(index)].visible, translucent, entries);
  }
  // Indexed anew because the children's push_back calls may have reallocated the vector; a parent
  // at 0 with two leaf children gets 3.
  entries[static_cast<size_t>(index)].subtreeEnd = static_cast<int32_t>(entries.size());
}

}  // namespace

// During a tick the source joins the animated set. Only its first report rebuilds the roots and
// damages its rect, because an animated root is painted over the layer, not into it.
void Root::trackLayerDamage(Widget* source, const Rect& rect) {
  LayerCache& layer = *layerCache;
  if (source != nullptr && inTick) {
    if (layer.animated.insert(source).second) {
      layer.rebuildRoots = true;
      growDamage(layer.damage, source->globalRect());
    }
    return;
  }
  // The roots are trusted only when no rebuild is pending.
  if (source != nullptr && !layer.rebuildRoots) {
    for (const Widget* w = source; w != nullptr; w = w->parent) {
      if (layer.roots.count(w) != 0) return;  // the layer does not hold it
    }
  }
  layer.rebuildRoots = true;
  growDamage(layer.damage, rect);
  // A damage with no source that reaches the origin makes paintViaLayer repaint the whole layer
  // instead of only the damage.
  if (source == nullptr && rect.w >= 1.0f && rect.x <= 0.0f && rect.y <= 0.0f) {
    layer.fullRepaintLayer = true;
  }
}

void Root::rebuildLayerRoots() {
  LayerCache& layer = *layerCache;
  std::vector<LayerWalkEntry> entries;
  walkTree(*content, -1, true, false, entries);
  WidgetSet walked;
  for (const LayerWalkEntry& e : entries) walked.insert(e.widget);
  // Animated widgets the walk no longer reaches are dropped; hidden ones stay, since the walk
  // lists every widget.
  for (auto it = layer.animated.begin(); it != layer.animated.end();) {
    it = walked.count(*it) == 0 ? layer.animated.erase(it) : std::next(it);
  }

  const WidgetSet oldRoots = std::move(layer.roots);
  const std::vector<Rect> oldRects = std::move(layer.rootRects);
  // clear() puts the moved-from containers into a known empty state.
  layer.roots.clear();
  layer.rootList.clear();
  layer.rootRects.clear();
  bool ok = true;
  float animatedArea = 0.0f;
  // The scan follows paint order. A widget is a root when it is animated or when its grown rect
  // overlaps an earlier root, which it would cover; its subtree goes with it and is skipped.
  // Widgets painted before an animated one stay in the layer, and a plain widget advances by one
  // so its children are examined.
  for (size_t i = 0; i < entries.size();) {
    const LayerWalkEntry& e = entries[i];
    if (!e.visible) {
      i = static_cast<size_t>(e.subtreeEnd);
      continue;
    }
    const Rect g = grownBy(e.rect, kRootMargin);
    const bool animated = layer.animated.count(e.widget) != 0;
    const bool overlapsRoot = std::any_of(layer.rootRects.begin(), layer.rootRects.end(),
                                          [&](const Rect& r) { return overlapsStrictly(g, r); });
    if (!animated && !overlapsRoot) {
      ++i;
      continue;
    }
    // paintLayered paints a root without its ancestors' opacity layers, so a root under a
    // translucent ancestor rules the layer out.
    if (e.inTranslucent) ok = false;
    layer.roots.insert(e.widget);
    layer.rootList.push_back(e.widget);
    layer.rootRects.push_back(g);
    if (animated) animatedArea += e.rect.w * e.rect.h;
    i = static_cast<size_t>(e.subtreeEnd);
  }
  // At 800 by 600 the animated area may reach 240000, so two animated 400 by 400 roots (320000)
  // turn the layer off.
  layer.usable = ok && animatedArea <= logicalSize.w * 0.5f * logicalSize.h && !layer.rootList.empty();
  layer.rebuildRoots = false;
  // A widget that joins the roots leaves stale pixels of itself in the layer, and one
  // that leaves them was never painted into it: both areas are painted afresh.
  if (layer.roots != oldRoots) {
    for (const Rect& r : oldRects) growDamage(layer.damage, r);
    for (const Rect& r : layer.rootRects) growDamage(layer.damage, r);
  }
}

// Returns true when the layer image is current and paintLayered may be used; false sends the
// caller to a full tree paint. The blit in paintLayered copies device pixels one to one, hence the
// transform checks.
bool Root::paintViaLayer(Canvas& canvas, gfx::Context& context, float ratio, float hostScale,
                         const std::vector<Rect>& snappedRects) {
  LayerCache& layer = *layerCache;
  if (skipLayerOnce) {
    skipLayerOnce = false;
    return false;
  }
  if (noLayerSwitch().isSet()) return false;
  if (layer.animated.empty() || snappedRects.empty()) return false;
  if (!context.metaTransform().isIdentity() || !context.finalTransform().isAxisAlignedScale()) {
    return false;
  }

  if (layer.rebuildRoots) rebuildLayerRoots();

  if (debugRectsSwitch().isSet()) {
    std::fprintf(stderr, "LAYER usable=%d roots=%zu animated=%zu\n", layer.usable ? 1 : 0,
                 layer.rootList.size(), layer.animated.size());
  }
  if (!layer.usable) return false;

  const int width = context.targetWidth();
  const int height = context.targetHeight();
  if (width < 1 || height < 1) return false;
  const float key = canvas.scale * ratio;
  if (layer.image.empty() || width != layer.pixelWidth || height != layer.pixelHeight ||
      std::fabs(key - layer.scaleKey) > 0.0001f) {
    if (!layer.image.create(width, height, gfx::Format::prgb32)) return false;
    layer.pixelWidth = width;
    layer.pixelHeight = height;
    layer.scaleKey = key;
    layer.fullRepaintLayer = true;
  }

  // Without a full repaint, empty damage means the image is already current. Damage wholly outside
  // the view intersects to empty and is simply cleared below.
  const Rect whole{0.0f, 0.0f, std::ceil(logicalSize.w), std::ceil(logicalSize.h)};
  Rect area;
  if (layer.fullRepaintLayer) {
    area = whole;
  } else if (layer.damage.empty()) {
    return true;
  } else {
    area = intersected(grownBy(layer.damage, kRootMargin), whole);
  }

  gfx::Context layerContext(layer.image);
  layerContext.scale(hostScale, hostScale);
  Canvas layerCanvas(layerContext, hostScale);
  if (std::fabs(ratio - 1.0f) > 0.0001f) {
    layerContext.scale(ratio, ratio);
    layerCanvas.scale = ratio * hostScale;
  }
  const Rect snapped = snapToPixels(area, layerCanvas.scale);
  if (!area.empty()) {
    clipToUnitRect(layerContext, snapped);
    layerCanvas.clip = snapped;
    layerCanvas.hasClip = true;
    layerContext.setFillStyle(theme->background);
    layerContext.fillAll();
    // Roots and their subtrees are left out; paintLayered paints them over the blitted image every
    // frame.
    paintTreeUnlessSkipped(*content, layerCanvas, layer.roots);
    layerCanvas.hasClip = false;
  }
  layerContext.end();
  layer.fullRepaintLayer = false;
  layer.damage = {};
  return true;
}

void Root::paintLayered(Canvas& canvas, gfx::Context& context, const Rect& clipRect) {
  const LayerCache& layer = *layerCache;
  const gfx::RectI device = deviceRect(context.finalTransform(), clipRect);
  const int x0 = std::max(device.x, 0);
  const int y0 = std::max(device.y, 0);
  // Clamped to the image: a device rect {-2,5,100,50} on an 80-pixel-wide image copies columns 0
  // to 80.
  const int x1 = std::min(device.x + device.w, layer.pixelWidth);
  const int y1 = std::min(device.y + device.h, layer.pixelHeight);
  if (x0 < x1 && y0 < y1) {
    gfx::StateGuard guard(context);
    context.resetTransform();
    context.setCompOp(gfx::CompOp::srcCopy);
    context.blitImage(x0, y0, layer.image, {x0, y0, x1 - x0, y1 - y0});
  }

  for (size_t i = 0; i < layer.rootList.size(); ++i) {
    if (!overlapsStrictly(layer.rootRects[i], clipRect)) continue;
    Widget* rootWidget = const_cast<Widget*>(layer.rootList[i]);
    std::vector<const Widget*> clippers;
    for (const Widget* up = rootWidget->parent; up != nullptr; up = up->parent) {
      if (up->clipsChildren()) clippers.push_back(up);
    }
    // From the content inwards, as the tree walk would have clipped.
    for (auto it = clippers.rbegin(); it != clippers.rend(); ++it) {
      context.save();
      context.clipToRect((*it)->globalRect());
    }
    if (rootWidget->visible) paintTree(*rootWidget, canvas);
    for (size_t k = 0; k < clippers.size(); ++k) context.restore();
    // paintTreeSkipping leaves the origin at the root's rect.
    canvas.originX = 0.0f;
    canvas.originY = 0.0f;
  }
}

}  // namespace vexo
