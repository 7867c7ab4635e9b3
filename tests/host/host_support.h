// Windows around test views: a Root of coloured probes and a view that records what the
// host hands it, plus pumping, pixel reading, environment and standard-error helpers.
#pragma once

#include "host/window.h"
#include "root_support.h"
#include "toolkit/root.h"
#include "toolkit/view.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace vexo::testing {

inline constexpr uint32_t kContentColour = 0xff204060;
inline constexpr uint32_t kLeftColour = 0xffc03020;
inline constexpr uint32_t kRightColour = 0xff20a040;

// A Root whose content is a probe filling it, with two focusable probes inside: `left` at
// (20, 20, 100, 60) and `right` at (width - 120, 20, 100, 60).
struct ProbeWindow {
  std::unique_ptr<Window> window;
  Root* root = nullptr;
  Probe* content = nullptr;
  Probe* left = nullptr;
  Probe* right = nullptr;
};
ProbeWindow makeProbeWindow(int width = 400, int height = 300, float maxZoom = 1.0f);

struct DragCall {
  bool files = true;
  int phase = 0;
  std::vector<std::string> paths;
  std::string text;
  float x = 0.0f;
  float y = 0.0f;
};

// Fills itself with one colour, reports what it painted, and records events and drags.
class RecordingView : public View {
 public:
  RecordingView(int width, int height, uint32_t colour = kContentColour);

  void viewSize(int& width, int& height) const override;
  void paint(Canvas& canvas) override;
  void handleEvent(const Event& event) override { events.push_back(event); }
  bool zoomable() const override { return zoomRange; }
  void sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const override;
  void setViewSize(int width, int height) override;
  void setScale(float s) override { scales.push_back(s); }
  bool dragFiles(int phase, const std::vector<std::string>& paths, float x, float y) override;
  bool dragText(int phase, const std::string& text, float x, float y) override;
  void tick(double nowMs) override { ticks.push_back(nowMs); }
  bool needsPaint() const override { return dirty; }
  void invalidateAll() override { dirty = true; }
  bool paintedBounds(Rect& bounds) const override;

  const Event* last(int32_t type) const;
  size_t count(int32_t type) const;

  int width;
  int height;
  uint32_t colour;
  bool zoomRange = false;
  int minWidth = 0;
  int minHeight = 0;
  int maxWidth = 0;
  int maxHeight = 0;
  bool dirty = true;
  bool acceptDrags = true;
  bool painted = false;
  std::vector<Event> events;
  std::vector<DragCall> drags;
  std::vector<float> scales;
  std::vector<double> ticks;
  std::vector<std::pair<int, int>> viewSizes;
};

// Sizes as pairs, for comparing in one line.
std::pair<int, int> logicalSizeOf(const Window& window);
std::pair<int, int> pixelSizeOf(Window& window);

// The window's update, until `done` or the time runs out.
bool updateUntil(Window& window, const std::function<bool()>& done, int milliseconds = 3000);
void updateFor(Window& window, int milliseconds);

HWND handleOf(const Window& window);
// 0xRRGGBB of the window's client pixel.
uint32_t windowPixel(const Window& window, int x, int y);
// The client area's size and its top-left on the screen.
RECT clientOnScreen(const Window& window);
// Waits until the window shows `colour` at (x, y).
bool showsColour(Window& window, int x, int y, uint32_t colour, int milliseconds = 3000);

// Sets (or with null removes) an environment variable for one scope and makes every
// switch read the environment again.
class ScopedEnv {
 public:
  ScopedEnv(const char* name, const char* value);
  ~ScopedEnv();
  ScopedEnv(const ScopedEnv&) = delete;
  ScopedEnv& operator=(const ScopedEnv&) = delete;

 private:
  std::string name_;
  std::optional<std::string> old_;
};

// Pins what every window reads from the environment: the zoom is automatic, so the base
// scale decides and no settings file is read or written; no work area, monitors or pointer
// are described; no timing lines.
class HostTest : public ::testing::Test {
 protected:
  HostTest();
  ~HostTest() override;

 private:
  ScopedEnv zoom_{"VEXO_ZOOM", "auto"};
  ScopedEnv area_{"VEXO_GUI_WORKAREA", nullptr};
  ScopedEnv monitors_{"VEXO_GUI_MONITORS", nullptr};
  ScopedEnv pointer_{"VEXO_GUI_POINTER", nullptr};
  ScopedEnv timing_{"VEXO_GUI_TIMING", nullptr};
};

// What `action` writes to standard error.
std::string capturedStderr(const std::function<void()>& action);

// An empty folder of its own inside the test output folder (a Windows path).
std::string freshFolder(const std::string& name);
std::string readFile(const std::string& path);

}  // namespace vexo::testing
