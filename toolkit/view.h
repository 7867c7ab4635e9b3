// The contract between a host window and what it shows: the host hands over size, scale,
// input and frame time and asks what to paint; the view reaches the host through five hooks.
#pragma once

#include "toolkit/event.h"
#include "toolkit/geometry.h"

#include <functional>
#include <string>
#include <vector>

namespace vexo {

class Canvas;
class Window;

class View {
 public:
  View() = default;
  virtual ~View() = default;
  View(const View&) = delete;
  View& operator=(const View&) = delete;

  // Sizes are in view units: window pixels divided by the window scale.
  virtual void viewSize(int& width, int& height) const = 0;
  virtual void paint(Canvas& canvas) = 0;
  virtual void handleEvent(const Event& /*event*/) {}
  virtual bool zoomable() const { return false; }
  virtual void sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const {
    viewSize(minW, minH);
    viewSize(maxW, maxH);
  }
  virtual void setViewSize(int /*width*/, int /*height*/) {}
  virtual void setScale(float /*scale*/) {}
  // Phases: 0 enter, 1 over, 2 leave, 3 drop; positions in view units.
  virtual bool dragFiles(int /*phase*/, const std::vector<std::string>& /*paths*/, float /*x*/,
                         float /*y*/) {
    return false;
  }
  virtual bool dragText(int /*phase*/, const std::string& /*text*/, float /*x*/, float /*y*/) {
    return false;
  }
  virtual void tick(double /*nowMs*/) {}
  virtual bool needsPaint() const { return false; }
  virtual void invalidateAll() {}
  virtual bool paintedBounds(Rect& /*bounds*/) const { return false; }
  virtual bool paintedRects(std::vector<Rect>& /*rects*/) const { return false; }
  virtual std::string paintSource() const { return {}; }

  // Set by the host that adopts the view; an unset hook is never called.
  std::function<void(int width, int height)> requestResize;
  // `done` learns whether the files were dropped somewhere.
  std::function<bool(std::vector<std::string> paths, std::function<void(bool)> done)> startFileDrag;
  std::function<Window*()> window;
  std::function<std::string()> clipboardText;
  // True only when the text reached the clipboard.
  std::function<bool(const std::string& text)> setClipboardText;
};

}  // namespace vexo
