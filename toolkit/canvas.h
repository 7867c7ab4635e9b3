// What every paint operation draws on: the frame's context, a stack of offscreen layers that
// temporarily take the drawing, the current clip, the device scale and the paint origin.
#pragma once

#include "toolkit/geometry.h"
#include "toolkit/gfx/context.h"
#include "toolkit/gfx/image.h"
#include "toolkit/gfx/path.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vexo {

class Canvas {
 public:
  struct Layer {
    gfx::Image image;  // premultiplied ARGB, device pixels of `rect`
    std::unique_ptr<gfx::Context> layerContext;
    Rect rect;         // root units, on whole device pixels
    gfx::Path shape;   // empty for rectangle layers
    float opacity = 1.0f;
  };

  // `base` must already map root units to device pixels.
  Canvas(gfx::Context& base, float scale) : base(&base), scale(scale) {}

  // Where drawing goes now; fetch it again after every push and pop.
  gfx::Context& context();

  Rect snapRect(const Rect& r) const;
  Rect clipRect(const Rect& r) const;
  static Rect clipToPixels(float cx, float cy, float cw, float ch, const Rect& r);

  // `r` is relative to the origin; layers must be popped in reverse order of their pushes.
  void pushLayer(const Rect& r, float opacity);
  void popLayer(float opacity);
  void pushShapeLayer(const gfx::Path& path);
  void popShapeLayer();

  void drawShadow(const gfx::Path& path, uint32_t colour, float radius, float dx, float dy);
  void drawCachedPath(const gfx::Path& path, uint64_t key, float pad,
                      const std::function<void(Canvas&)>& painter);
  // One pass over each row (or each column) with a window of 2 * radius + 1.
  static void boxBlur(uint8_t* mask, int w, int h, int radius, bool vertical);

  std::vector<Layer> layers;
  Rect clip;
  bool hasClip = false;
  gfx::Context* base = nullptr;
  float scale = 1.0f;
  float originX = 0.0f;
  float originY = 0.0f;

 private:
  // Shared by both kinds of layer: clip, snap, make the image and its context.
  void pushLayerOver(Rect rect, gfx::Path shape, float opacity);
  // Takes the top layer off and returns it finished; `target` becomes where it composites.
  Layer takeTopLayer();
};

}  // namespace vexo
