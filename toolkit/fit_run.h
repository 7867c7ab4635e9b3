// Placement of consecutive fitted glyphs at small sizes: each gap between inks is the rounded
// exact gap; once an ink strays more than half a pixel from its exact place, its gap brings
// it back as far as a gap within one pixel of the exact one allows. Inks that the exact
// layout keeps apart stay at least one pixel apart.
#pragma once

#include "toolkit/glyph_cache.h"

namespace vexo {

class FitRun {
 public:
  // The whole pixel at which to draw the fitted glyph `g` whose exact pen position is `gx`.
  int place(const Glyph& g, float gx);
  // The next fitted glyph starts a new run at its own rounded ink position.
  void end() { active_ = false; }

 private:
  bool active_ = false;
  long previousFittedRight_ = 0;   // the first whole pixel after the last placed ink
  float previousInkRight_ = 0.0f;  // where that ink ends in the exact layout
};

}  // namespace vexo
