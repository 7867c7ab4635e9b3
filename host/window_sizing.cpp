// The window's scale and size: size hints for the library, fitting into the work area
// (shrinking a resizable view, then lowering the scale), and the view's resize requests.
#include "host/window_impl.h"

#include "host/host_trace.h"
#include "host/size_rules.h"
#include "host/work_area.h"
#include "prefs/zoom.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace vexo {

namespace {

constexpr float kScaleStep = 0.95f;
constexpr float kSmallestScale = 0.5f;
// 500 % is the largest display scale Windows offers. A larger base scale (the command line
// takes any number) would lay out and paint the view at a size no screen has, and forty 5 %
// steps could not bring it back into the work area.
constexpr float kLargestScale = 5.0f;
constexpr int kMaxScaleSteps = 40;
constexpr int kMaxShrinkRounds = 64;
// Room for the frame and the title bar around the client area of a real work area.
constexpr int kFrameWidth = 8;
constexpr int kFrameHeight = 40;
// A height the constraint rule treats as unlimited, so that the width decides.
constexpr int kUnlimitedHeight = 1048576;

// Reads the view's min and max size and takes the aspect from its current view size; the height is
// clamped to 1 so a zero height cannot divide by zero (800x0 gives aspect 800).
ViewLimits limitsOf(const View& view) {
  ViewLimits limits;
  view.sizeLimits(limits.minWidth, limits.minHeight, limits.maxWidth, limits.maxHeight);
  int width = 0;
  int height = 0;
  view.viewSize(width, height);
  limits.aspect = static_cast<double>(width) / std::max(1, height);
  return limits;
}

// The frame and title bar are subtracted only when the area is real, and each result is at least
// 1; a real 1920x1040 area gives 1912x1000.
void availableSize(const WorkArea& area, int& width, int& height) {
  width = std::max(1, area.real ? area.width - kFrameWidth : area.width);
  height = std::max(1, area.real ? area.height - kFrameHeight : area.height);
}

}  // namespace

// False without a root view, so every sizing path treats a window with no root as fixed-size.
bool Window::Impl::zoomable() const { return root && root->zoomable(); }

void Window::Impl::pixelSizeNow(int& width, int& height) const {
  width = pixelsOf(logicalWidth, scale);
  height = pixelsOf(logicalHeight, scale);
}

// Always publishes the default size; a non-zoomable window gets min = max = its pixel size so it
// cannot be resized, while a zoomable one gets the limits and a fixed aspect. Statuses from
// winlibSetSizeHint are ignored, including refusals during an expose.
void Window::Impl::setSizeHints(bool keepCurrent) {
  if (!view) return;
  int width = 0;
  int height = 0;
  pixelSizeNow(width, height);
  winlibSetSizeHint(view, WINLIB_DEFAULT_SIZE, width, height);
  // Setting the current-size hint resizes the native window, so callers pass keepCurrent to only
  // record the size.
  if (!keepCurrent) winlibSetSizeHint(view, WINLIB_CURRENT_SIZE, width, height);
  if (!zoomable()) {
    winlibSetSizeHint(view, WINLIB_MIN_SIZE, width, height);
    winlibSetSizeHint(view, WINLIB_MAX_SIZE, width, height);
    return;
  }
  int minW = 0;
  int minH = 0;
  int maxW = 0;
  int maxH = 0;
  self->sizeLimits(minW, minH, maxW, maxH);
  winlibSetSizeHint(view, WINLIB_MIN_SIZE, minW, minH);
  winlibSetSizeHint(view, WINLIB_MAX_SIZE, maxW, maxH);
  winlibSetSizeHint(view, WINLIB_FIXED_ASPECT, logicalWidth, logicalHeight);
}

// Returns false and leaves width and height untouched for a non-zoomable window; hostSetSizeNow
// relies on that by pre-filling the current size.
bool Window::Impl::constrainLogical(int pixelWidth, int pixelHeight, int& width, int& height) const {
  if (!zoomable()) return false;
  const LogicalSize size = constrainToView(limitsOf(*root), scale, pixelWidth, pixelHeight);
  width = size.width;
  height = size.height;
  return true;
}

// Does nothing when the window already fits or is not zoomable; otherwise it narrows a target
// width until the view's constrained size fits, and applies the last result even if it still does
// not fit.
bool Window::Impl::shrinkToFitNow(int maxWidth, int maxHeight) {
  int pixelWidth = 0;
  int pixelHeight = 0;
  pixelSizeNow(pixelWidth, pixelHeight);
  if ((pixelWidth <= maxWidth && pixelHeight <= maxHeight) || !zoomable()) return false;

  const ViewLimits limits = limitsOf(*root);
  // The start width also respects the height: aspect 1.5 and maxHeight 700 give 1050, and a
  // maxWidth of 1000 then wins.
  int target = std::min(maxWidth, static_cast<int>(std::floor(limits.aspect * maxHeight)));
  LogicalSize size{logicalWidth, logicalHeight};
  for (int round = 0; round < kMaxShrinkRounds; ++round) {
    // The unlimited height lets the width alone decide the size.
    size = constrainToView(limits, scale, target, kUnlimitedHeight);
    if ((pixelsOf(size.width, scale) <= maxWidth && pixelsOf(size.height, scale) <= maxHeight) || target <= 1) break;
    // Above 399 the step is 0.5 %, otherwise 1 pixel: 1000 becomes 995, then 991.
    target = target > 399 ? std::max(1, target - target / 200) : target - 1;
  }
  // Returning false tells fitScaleToWorkArea that no new hints were published.
  if (size == LogicalSize{logicalWidth, logicalHeight}) return false;
  setSizeNow(size.width, size.height, false);
  return true;
}

// Shrinks, then lowers the scale 5 % at a time; true when anything changed.
bool Window::Impl::fitScaleToWorkArea(int availableWidth, int availableHeight) {
  // Recomputed on every call because the loop changes both scale and logical size.
  const auto fits = [&] {
    int width = 0;
    int height = 0;
    pixelSizeNow(width, height);
    return width <= availableWidth && height <= availableHeight;
  };
  bool changed = shrinkToFitNow(availableWidth, availableHeight);
  for (int step = 0; step < kMaxScaleSteps && !fits() && scale > kSmallestScale; ++step) {
    scale = std::max(scale * kScaleStep, kSmallestScale);
    // The root gets the new scale before the shrink, which reads its limits.
    if (root) root->setScale(scale);
    // When the shrink changes nothing, setSizeNow is not called, so the hints are republished here
    // with the new scale's pixel size.
    if (!shrinkToFitNow(availableWidth, availableHeight)) setSizeHints(false);
    changed = true;
  }
  return changed;
}

// A baseScale equal to the current zoom returns at once, before the children are revisited.
// Otherwise it re-constrains the logical size and clears limited so the work-area limit can run
// again.
void Window::Impl::applyScaleNow(bool requestResize) {
  const float s = zoomFactor(baseScale);
  if (s <= 0.0f || s == scale) return;
  scale = s;
  if (root) root->setScale(s);
  int width = 0;
  int height = 0;
  if (constrainLogical(pixelsOf(logicalWidth, s), pixelsOf(logicalHeight, s), width, height) &&
      (width != logicalWidth || height != logicalHeight)) {
    setSizeNow(width, height, false);
  }
  limited = false;
  setSizeHints(false);
  if (open) {
    if (root) root->invalidateAll();
    paintFrameNow(false);
  }
  for (Window* child : children) {
    // Children copy a positive base scale and work out their own zoom, never requesting a resize
    // themselves.
    if (baseScale > 0.0f) {
      child->impl->baseScale = baseScale;
      child->impl->applyScaleNow(false);
    }
  }
  if (!requestResize) return;
  limitToWorkAreaNow();
  pixelSizeNow(width, height);
  if (resizeHandler) {
    resizeHandler(width, height);
  } else {
    hostSetSizeNow(width, height);
  }
}

// Runs once until limited is cleared, and only for a closed top-level window that is not fitted.
// It leaves a twenty-fifth of the height free: 1000 gives 960.
void Window::Impl::limitToWorkAreaNow() {
  if (open || limited || fitted || parent) return;
  limited = true;
  WorkArea area;
  if (workArea(area)) shrinkToFitNow(std::max(1, area.width), std::max(1, area.height - area.height / 25));
}

// Takes a pixel request and writes back the pixel size actually applied; a non-zoomable window
// keeps its current logical size.
void Window::Impl::hostSetSizeNow(int& width, int& height) {
  if (timingOn()) std::fprintf(stderr, "VEXO_GUI_SRC frame: host set_size %dx%d\n", width, height);
  int newWidth = logicalWidth;
  int newHeight = logicalHeight;
  constrainLogical(width, height, newWidth, newHeight);
  setSizeNow(newWidth, newHeight, false);
  pixelSizeNow(width, height);
}

// Same size is a no-op. A fitted window is refitted after each change; refitting stops the
// recursion through fitScaleToWorkArea, shrinkToFitNow and back here.
void Window::Impl::setSizeNow(int width, int height, bool keepCurrent) {
  if (width == logicalWidth && height == logicalHeight) return;
  if (timingOn()) {
    std::fprintf(stderr, "VEXO_GUI_SRC frame: new size %dx%d (was %dx%d)\n", width, height, logicalWidth,
                 logicalHeight);
  }
  logicalWidth = width;
  logicalHeight = height;
  if (root) root->setViewSize(width, height);
  setSizeHints(keepCurrent);
  if (open) paintFrameNow(false);

  WorkArea area;
  if (!fitted || refitting || !workArea(area)) return;
  refitting = true;
  int availableWidth = 0;
  int availableHeight = 0;
  availableSize(area, availableWidth, availableHeight);
  fitScaleToWorkArea(availableWidth, availableHeight);
  refitting = false;
}

void Window::Impl::resizeRequest(int width, int height) {
  // Logical request to pixels, rounded: 301 at scale 1.25 gives 376.
  int pixelWidth = static_cast<int>(std::lroundf(width * scale));
  int pixelHeight = static_cast<int>(std::lroundf(height * scale));
  if (resizeHandler) {
    resizeHandler(pixelWidth, pixelHeight);
  } else {
    hostSetSizeNow(pixelWidth, pixelHeight);
  }
}

void Window::setScale(float s) {
  // The negated test also rejects NaN.
  if (!(s > 0.0f)) return;
  impl->baseScale = std::min(s, kLargestScale);
  impl->applyScaleNow(false);
}

void Window::applyScale(bool requestResize) { impl->applyScaleNow(requestResize); }

// Only before opening; setting fitted makes later size changes refit too.
bool Window::fitToWorkArea() {
  Impl& d = *impl;
  WorkArea area;
  if (d.open || !workArea(area)) return false;
  d.fitted = true;
  int availableWidth = 0;
  int availableHeight = 0;
  availableSize(area, availableWidth, availableHeight);
  const bool changed = d.fitScaleToWorkArea(availableWidth, availableHeight);

  int width = 0;
  int height = 0;
  d.pixelSizeNow(width, height);
  // A window no more than 1 pixel smaller than the room keeps the area's start; width 1000 in 1920
  // from x 0 gives 460.
  const auto centred = [](int start, int room, int size) { return room - size < 2 ? start : start + (room - size) / 2; };
  const int x = centred(area.x, area.width, width);
  const int y = centred(area.y, area.height, height);
  if (d.view) {
    winlibSetPositionHint(d.view, WINLIB_DEFAULT_POSITION, x, y);
    winlibSetPositionHint(d.view, WINLIB_CURRENT_POSITION, x, y);
  }
  return changed;
}

void Window::limitToWorkArea() { impl->limitToWorkAreaNow(); }

// The first query may shrink the window, since the work-area limit runs before the size is read.
void Window::pixelSize(int& width, int& height) {
  impl->limitToWorkAreaNow();
  impl->pixelSizeNow(width, height);
}

void Window::hostSetSize(int& width, int& height) { impl->hostSetSizeNow(width, height); }

// Pixel request to logical and back; a non-zoomable window ignores the request and reports its
// current pixel size.
void Window::constrainSize(int& width, int& height) const {
  int logicalW = 0;
  int logicalH = 0;
  if (impl->constrainLogical(width, height, logicalW, logicalH)) {
    width = pixelsOf(logicalW, impl->scale);
    height = pixelsOf(logicalH, impl->scale);
    return;
  }
  impl->pixelSizeNow(width, height);
}

bool Window::shrinkToFit(int maxWidth, int maxHeight) { return impl->shrinkToFitNow(maxWidth, maxHeight); }

void Window::setSize(int width, int height, bool keepCurrent) { impl->setSizeNow(width, height, keepCurrent); }

}  // namespace vexo
