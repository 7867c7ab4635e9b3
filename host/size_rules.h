// How a requested window size becomes a logical size that a resizable view accepts: its
// limits and its aspect ratio, at the window's scale.
#pragma once

namespace vexo {

struct ViewLimits {
  int minWidth = 1;
  int minHeight = 1;
  int maxWidth = 1;
  int maxHeight = 1;
  double aspect = 1.0;  // view width over view height
};

struct LogicalSize {
  int width = 0;
  int height = 0;
  bool operator==(const LogicalSize&) const = default;
};

// Logical units times the scale, rounded, at least one pixel.
int pixelsOf(int logical, float scale);

// The logical size for a requested pixel size: the width that fits at the aspect ratio
// within the limits, then the height that goes with it, narrowed while it is too tall.
LogicalSize constrainToView(const ViewLimits& limits, float scale, int pixelWidth, int pixelHeight);

}  // namespace vexo
