// The Root's offscreen copy of everything but the animated widgets, so that a frame over an
// animation blits the background and repaints only the widgets that move or overlap them.
#pragma once

#include "toolkit/geometry.h"
#include "toolkit/gfx/image.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace vexo {

class Widget;

struct LayerCache {
  gfx::Image image;  // device pixels of the frame
  int32_t pixelWidth = 0;
  int32_t pixelHeight = 0;
  float scaleKey = 0.0f;  // device pixels per logical unit the image was painted at
  bool fullRepaintLayer = true;
  Rect damage;  // logical units
  std::unordered_set<const Widget*> animated;
  std::unordered_set<const Widget*> roots;
  std::vector<const Widget*> rootList;  // tree order
  std::vector<Rect> rootRects;          // global rectangles grown by 3
  bool rebuildRoots = true;
  bool usable = false;
};

// One widget of the walk that finds the layer roots.
struct LayerWalkEntry {
  const Widget* widget = nullptr;
  int32_t parent = -1;
  int32_t subtreeEnd = 0;
  bool visible = false;        // it and every ancestor
  bool inTranslucent = false;  // some ancestor paints below full opacity
  Rect rect;                   // global; zero when not visible
};

}  // namespace vexo
