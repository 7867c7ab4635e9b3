// Canvas snapping, clipping and the offscreen layer stack.
#include "toolkit/canvas.h"

#include "toolkit/gfx/pattern.h"

#include <algorithm>
#include <cmath>
#include <utility>

namespace vexo {

namespace {

// NaN fails both comparisons and becomes 0.
float clampUnit(float v) { return v >= 1.0f ? 1.0f : v > 0.0f ? v : 0.0f; }

}  // namespace

gfx::Context& Canvas::context() {
  // With no layers open, drawing goes to the base context.
  return layers.empty() ? *base : *layers.back().layerContext;
}

Rect Canvas::snapRect(const Rect& r) const {
  const double d = scale;
  // A zero, negative or NaN scale leaves the rect unsnapped.
  if (!(d > 0.0)) return r;
  // The tolerance keeps edges that already sit on a pixel from growing by one.
  const double x0 = std::floor(r.x * d + 0.001);
  const double y0 = std::floor(r.y * d + 0.001);
  const double x1 = std::ceil((r.x + r.w) * d - 0.001);
  const double y1 = std::ceil((r.y + r.h) * d - 0.001);
  // At scale 2 with x 0.3 and w 1: x0 = floor(0.601) = 0 and x1 = ceil(2.599) = 3, giving x 0 and
  // w 1.5. Each side is at least one device pixel.
  return {static_cast<float>(x0 / d), static_cast<float>(y0 / d),
          static_cast<float>(std::max(1.0 / d, x1 / d - x0 / d)),
          static_cast<float>(std::max(1.0 / d, y1 / d - y0 / d))};
}

Rect Canvas::clipRect(const Rect& r) const {
  return hasClip ? clipToPixels(clip.x, clip.y, clip.w, clip.h, r) : r;
}

Rect Canvas::clipToPixels(float cx, float cy, float cw, float ch, const Rect& r) {
  // The clip is widened to whole units plus one unit of margin on every side.
  const float left = std::floor(cx) - 1.0f;
  const float top = std::floor(cy) - 1.0f;
  const float right = std::ceil(cx + cw) + 1.0f;
  const float bottom = std::ceil(cy + ch) + 1.0f;
  const float x = std::max(left, r.x);
  const float w = std::min(right, r.x + r.w) - x;
  const float y = std::max(top, r.y);
  const float h = std::min(bottom, r.y + r.h) - y;
  // An empty or NaN overlap falls back to a 1x1 rect at the clip's floored corner.
  if (!(w >= 1.0f) || !(h >= 1.0f)) return {std::floor(cx), std::floor(cy), 1.0f, 1.0f};
  return {x, y, w, h};
}

void Canvas::pushLayerOver(Rect rect, gfx::Path shape, float opacity) {
  if (hasClip) rect = clipToPixels(clip.x, clip.y, clip.w, clip.h, rect);
  rect = snapRect(rect);
  Layer layer;
  // Device-pixel size is rounded and kept at least 1 per side, then capped at 2^30.
  const long width = std::max(1L, std::lroundf(rect.w * scale));
  const long height = std::max(1L, std::lroundf(rect.h * scale));
  // A refused size leaves the image empty; the layer then swallows what is drawn into it.
  layer.image.create(static_cast<int>(std::min(width, 1L << 30)),
                     static_cast<int>(std::min(height, 1L << 30)), gfx::Format::prgb32);
  layer.layerContext = std::make_unique<gfx::Context>(layer.image);
  // Scales root units to device pixels and shifts so that rect's corner lands at image pixel (0,
  // 0).
  layer.layerContext->setTransform(
      {scale, 0.0, 0.0, scale, -rect.x * static_cast<double>(scale), -rect.y * static_cast<double>(scale)});
  // New images start fully transparent, so there is nothing to clear.
  layer.rect = rect;
  layer.shape = std::move(shape);
  layer.opacity = opacity;
  layers.push_back(std::move(layer));
}

void Canvas::pushLayer(const Rect& r, float opacity) {
  // Converts the origin-relative rect to root units with a size of at least 1. popLayer composites
  // with its own opacity argument.
  pushLayerOver({r.x + originX, r.y + originY, std::max(1.0f, r.w), std::max(1.0f, r.h)}, {},
                clampUnit(opacity));
}

void Canvas::pushShapeLayer(const gfx::Path& path) {
  // A path without a bounding box gets a 4x4 layer centred on the origin.
  Rect rect{originX - 2.0f, originY - 2.0f, 4.0f, 4.0f};
  if (const auto box = path.boundingBox()) {
    // The box is padded by 2 units on every side, so a shape layer keeps its edges inside the
    // image.
    rect = {originX + static_cast<float>(box->x0) - 2.0f, originY + static_cast<float>(box->y0) - 2.0f,
            std::max(1.0f, static_cast<float>(box->width()) + 4.0f),
            std::max(1.0f, static_cast<float>(box->height()) + 4.0f)};
  }
  pushLayerOver(rect, path, 1.0f);
}

Canvas::Layer Canvas::takeTopLayer() {
  Layer top = std::move(layers.back());
  layers.pop_back();
  top.layerContext->end();
  return top;
}

void Canvas::popLayer(float opacity) {
  if (layers.empty()) return;
  const Layer top = takeTopLayer();
  // Fetched after the pop, so it is the next layer down or the base.
  gfx::Context& target = context();
  gfx::Path area;
  // Made origin-relative because fillPath adds originX and originY back.
  area.addRect(top.rect.x - originX, top.rect.y - originY, top.rect.w, top.rect.h);
  // Maps image pixels back to root units, placed at the layer's corner.
  const gfx::Pattern pixels(top.image, {1.0 / scale, 0.0, 0.0, 1.0 / scale, top.rect.x, top.rect.y});
  gfx::StateGuard guard(target);
  target.setFillStyle(pixels);
  target.setGlobalAlpha(clampUnit(opacity));
  target.fillPath(originX, originY, area);
}

void Canvas::popShapeLayer() {
  if (layers.empty()) return;
  const Layer top = takeTopLayer();
  gfx::Context& target = context();
  const gfx::Pattern pixels(top.image, {1.0 / scale, 0.0, 0.0, 1.0 / scale, top.rect.x, top.rect.y});
  gfx::StateGuard guard(target);
  target.setFillStyle(pixels);
  // Composites through the saved path's outline, with no opacity applied.
  target.fillPath(originX, originY, top.shape);
}

}  // namespace vexo
