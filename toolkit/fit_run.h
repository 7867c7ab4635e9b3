// Placement of consecutive fitted glyphs at small sizes: inks stay at least one pixel apart
// and each gap is the rounded exact gap, corrected by at most one pixel toward the exact
// position.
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
  float previousFittedRight_ = 0.0f;
  float previousInkRight_ = 0.0f;
};

}  // namespace vexo
