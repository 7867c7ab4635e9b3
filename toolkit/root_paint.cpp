// Painting a frame: the merged dirty rectangles, snapped to device pixels, each repainted
// from the background up (or from the layer), with the popup, the resize grip, the focus
// ring and the tooltip on top.
#include "toolkit/root.h"

#include "toolkit/canvas.h"
#include "toolkit/device_snap.h"
#include "toolkit/gui_switches.h"
#include "toolkit/font.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vexo {

namespace {

// With ratio 2, {1,1,3,3} becomes {2,2,6,6}; the lastPainted rectangles are kept in these units.
Rect scaled(const Rect& r, float f) { return {r.x * f, r.y * f, r.w * f, r.h * f}; }

// Below this a translucent widget would be hard to read; only "fully gone" goes fainter.
constexpr float kFaintestOpacity = 0.8f;

}  // namespace

// The per-frame records are reset even when nothing is painted. With empty dirty bounds only a
// pending full repaint paints, and either way a full repaint dirties the whole logical size.
void Root::paint(Canvas& canvas) {
  lastPaintSource = std::move(pendingPaintSource);
  pendingPaintSource.clear();
  largestDamageArea = 0.0f;
  lastPaintedBounds = {};
  lastPaintedRects.clear();

  if (dirtyBounds.empty()) {
    if (!fullRepaint) return;
    markAllDirty(logicalSize);
  } else if (fullRepaint) {
    markAllDirty(logicalSize);
  }
  fullRepaint = false;

  gfx::Context& context = canvas.context();
  context.save();
  const float hostScale = canvas.scale;
  const float ratio = zoomRatio();
  // The zoom is applied once to both the context and the canvas scale. The tolerance leaves ratio
  // 1 unscaled, and hostScale restores the canvas at the end.
  if (std::fabs(ratio - 1.0f) > 0.0001f) {
    context.scale(ratio, ratio);
    canvas.scale *= ratio;
  }
  const double d = canvas.scale;

  std::vector<Rect> snapped;
  snapped.reserve(dirtyRects.size());
  // Every dirty rect is snapped at the zoomed scale d, which each clip below then uses.
  for (const Rect& r : dirtyRects) snapped.push_back(snapToPixels(r, d));
  lastPaintedBounds = scaled(snapToPixels(dirtyBounds, d), ratio);
  for (const Rect& s : snapped) lastPaintedRects.push_back(scaled(s, ratio));

  if (debugRectsSwitch().isSet()) {
    std::fprintf(stderr, "PAINT");
    for (const Rect& s : snapped) std::fprintf(stderr, " [%.2f,%.2f %.2fx%.2f]", s.x, s.y, s.w, s.h);
    std::fprintf(stderr, "\n");
    for (const std::string& text : debugSources) std::fprintf(stderr, "    src %s\n", text.c_str());
    debugSources.clear();
  }

  // Decided once per frame, before the loop; the call also brings the layer image up to date.
  const bool layered = paintViaLayer(canvas, context, ratio, hostScale, snapped);
  for (const Rect& s : snapped) {
    // Restores the clip after each rect, so clips never accumulate across rects.
    gfx::StateGuard perRect(context);
    clipToUnitRect(context, s);
    canvas.clip = s;
    canvas.hasClip = true;
    if (layered) {
      paintLayered(canvas, context, s);
    } else {
      context.setFillStyle(theme->background);
      context.fillAll();
      if (content->visible) paintTree(*content, canvas);
    }
    // The overlays are repainted in every rect after the tree so they stay on top. The popup
    // paints at its own origin, the rest at the root's.
    if (popup != nullptr) {
      canvas.originX = popupRect.x;
      canvas.originY = popupRect.y;
      popup->paint(canvas, *theme);
    }
    canvas.originX = 0.0f;
    canvas.originY = 0.0f;
    if (zoomable()) paintGrip(canvas);
    paintFocusRing(canvas);
    if (tooltipShown) paintTooltip(canvas);
  }

  canvas.hasClip = false;
  context.restore();
  canvas.scale = hostScale;
  // Cleared so the next paint returns early unless new damage arrives.
  dirtyBounds = {};
  dirtyRects.clear();
}

void Root::paintTree(Widget& widget, Canvas& canvas) { paintTreeSkipping(widget, canvas, nullptr); }

// Checks the widget itself; paintTreeSkipping checks only the children.
void Root::paintTreeUnlessSkipped(Widget& widget, Canvas& canvas, const WidgetSet& skip) {
  if (!widget.visible || skip.count(&widget) != 0) return;
  paintTreeSkipping(widget, canvas, &skip);
}

// Opacity below 1 paints the subtree into a canvas layer at the global rect, with the origin
// zeroed while it is pushed and popped. A value between 0 and 0.8 is raised to 0.8, so 0.5 paints
// at 0.8 while 0 stays 0. The origin is put back after clipped children, since each child leaves
// it at its own rect.
void Root::paintTreeSkipping(Widget& widget, Canvas& canvas, const WidgetSet* skip) {
  const Rect r = widget.globalRect();
  float o = widget.opacity * widget.opacityScale;
  const bool layer = o < 1.0f;
  if (o > 0.0f && o < kFaintestOpacity) o = kFaintestOpacity;
  if (layer) {
    canvas.originX = 0.0f;
    canvas.originY = 0.0f;
    canvas.pushLayer(r, o);
  }
  canvas.originX = r.x;
  canvas.originY = r.y;
  widget.paint(canvas, *theme);

  const bool clipped = widget.clipsChildren();
  gfx::Context* clippedContext = nullptr;
  if (clipped) {
    clippedContext = &canvas.context();
    clippedContext->save();
    clippedContext->clipToRect(canvas.originX, canvas.originY, r.w, r.h);
  }
  for (auto& child : widget.children) {
    if (!child->visible || (skip != nullptr && skip->count(child.get()) != 0)) continue;
    paintTreeSkipping(*child, canvas, skip);
  }
  if (clipped) {
    clippedContext->restore();
    canvas.originX = r.x;
    canvas.originY = r.y;
  }
  if (layer) {
    canvas.originX = 0.0f;
    canvas.originY = 0.0f;
    canvas.popLayer(o);
  }
}

// The outset covers half the stroke, the gap and one more unit: width 2 and gap 3 give 5, so
// {10,10,20,20} becomes {5,5,30,30}.
Rect Root::focusRingRect(const Widget& widget) const {
  const Rect r = widget.globalRect();
  const float g = theme->focusWidth * 0.5f + theme->focusGap + 1.0f;
  return {r.x - g, r.y - g, std::max(r.w + 2.0f * g, 0.0f), std::max(r.h + 2.0f * g, 0.0f)};
}

void Root::paintFocusRing(Canvas& canvas) {
  const Widget* target = activeFocus();
  if (target == nullptr) return;
  const Rect g = target->globalRect();
  const float gap = theme->focusGap;
  const Rect ring{g.x - gap, g.y - gap, std::max(g.w + 2.0f * gap, 0.0f),
                  std::max(g.h + 2.0f * gap, 0.0f)};
  gfx::Context& context = canvas.context();
  context.setStrokeWidth(theme->focusWidth);
  context.setStrokeStyle(theme->focusRing);
  // Adding the gap to the corner radius keeps the ring's corners the same distance from the
  // widget's own corners.
  context.strokeRoundRect(ring, theme->radius + gap);
}

void Root::paintTooltip(Canvas& canvas) {
  canvas.originX = 0.0f;
  canvas.originY = 0.0f;
  // An installed tooltip painter takes over entirely.
  if (tooltipPainter) {
    tooltipPainter(canvas, tooltipText, pointerPos, logicalSize);
    return;
  }
  constexpr float kTextSize = 13.0f;
  constexpr float kHeight = 23.0f;
  constexpr float kPadding = 8.0f;
  Font* font = theme->regular;
  const float textWidth = font != nullptr ? font->measure(tooltipText, kTextSize, canvas.scale) : 0.0f;
  const float width = textWidth + 2.0f * kPadding;
  // Below and to the right of the pointer, kept inside the view.
  const float maxX = logicalSize.w - width;
  const float maxY = logicalSize.h - kHeight;
  // In a view 300 wide, a box 116 wide with the pointer at x 250 gives 264, which is clamped to
  // 184. A box wider than the view starts at 0.
  const float x = maxX > 0.0f ? std::clamp(pointerPos.x + 14.0f, 0.0f, maxX) : 0.0f;
  const float y = maxY > 0.0f ? std::clamp(pointerPos.y + 20.0f, 0.0f, maxY) : 0.0f;
  gfx::Context& context = canvas.context();
  context.setFillStyle(theme->surface);
  context.fillRoundRect(x, y, width, kHeight, 3.0, 3.0);
  context.setStrokeWidth(1.0);
  context.setStrokeStyle(theme->line);
  context.strokeRoundRect(x, y, width, kHeight, 3.0, 3.0);
  // Without a regular face the box is drawn 16 units wide with no text.
  if (font != nullptr) font->draw(canvas, tooltipText, x + kPadding, y + 16.0f, kTextSize, theme->text);
}

// Three diagonal rows of 2 by 2 dots, 6 in all, fill the bottom-right corner. For i 0, j 0 the dot
// sits at (w-4, h-4), and i 2 spans from (w-12, h-4) to (w-4, h-12). Each dot has a light copy one
// unit down and to the right, drawn first.
void Root::paintGrip(Canvas& canvas) {
  gfx::Context& context = canvas.context();
  const float w = logicalSize.w;
  const float h = logicalSize.h;
  for (int i = 0; i < 3; ++i) {
    for (int j = 0; j <= i; ++j) {
      const float x = w - 4.0f - 4.0f * static_cast<float>(i - j);
      const float y = h - 4.0f - 4.0f * static_cast<float>(j);
      context.setFillStyle(0x90ffffffu);
      context.fillRect(x + 1.0f, y + 1.0f, 2.0f, 2.0f);
      context.setFillStyle(gripDragging ? 0xff202020u : 0xd0505050u);
      context.fillRect(x, y, 2.0f, 2.0f);
    }
  }
}

}  // namespace vexo
