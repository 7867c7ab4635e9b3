// Test windows and the helpers around them.
#include "host_support.h"

#include "pixel_support.h"
#include "prefs/test_hooks.h"
#include "toolkit/canvas.h"
#include "toolkit/env_switch.h"

#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace vexo::testing {

// A content probe fills the view, with two focusable, key-handling probes 100 by 60 at y 20: the
// left one at x 20 and the right one 120 units in from the right edge (x 280 at width 400). The
// returned raw pointers point into the tree that made.window owns, so they stay valid only while
// that window exists.
ProbeWindow makeProbeWindow(int width, int height, float maxZoom) {
  const float w = static_cast<float>(width);
  const float h = static_cast<float>(height);
  auto content = std::make_unique<Probe>("content", Rect{0.0f, 0.0f, w, h}, kContentColour);
  Probe* contentProbe = content.get();
  Probe* left = addProbe(*content, "left", {20.0f, 20.0f, 100.0f, 60.0f}, kLeftColour);
  Probe* right = addProbe(*content, "right", {w - 120.0f, 20.0f, 100.0f, 60.0f}, kRightColour);
  left->focusable = right->focusable = true;
  left->handlesKeys = right->handlesKeys = true;
  auto root = std::make_unique<Root>(std::move(content), Size{w, h}, programTheme(), 1.0f, maxZoom);
  ProbeWindow made;
  made.root = root.get();
  made.content = contentProbe;
  made.left = left;
  made.right = right;
  made.window = std::make_unique<Window>(std::move(root));
  return made;
}

RecordingView::RecordingView(int w, int h, uint32_t fill) : width(w), height(h), colour(fill) {}

void RecordingView::viewSize(int& w, int& h) const {
  w = width;
  h = height;
}

// painted records whether this call drew anything, which paintedBounds reports later. Drawing
// clears dirty, so later calls draw nothing until setViewSize marks the view dirty again.
void RecordingView::paint(Canvas& canvas) {
  painted = dirty;
  if (!dirty) return;
  dirty = false;
  canvas.context().setFillStyle(colour);
  canvas.context().fillRect(0.0, 0.0, width, height);
}

void RecordingView::sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const {
  // Without zoomRange the base View's limits apply.
  if (!zoomRange) return View::sizeLimits(minW, minH, maxW, maxH);
  minW = minWidth;
  minH = minHeight;
  maxW = maxWidth;
  maxH = maxHeight;
}

void RecordingView::setViewSize(int w, int h) {
  width = w;
  height = h;
  viewSizes.emplace_back(w, h);
  dirty = true;
}

// Every call is recorded with its phase and data. The return value is acceptDrags, so a test
// decides whether an offer is taken.
bool RecordingView::dragFiles(int phase, const std::vector<std::string>& paths, float x, float y) {
  drags.push_back({true, phase, paths, {}, x, y});
  return acceptDrags;
}

bool RecordingView::dragText(int phase, const std::string& text, float x, float y) {
  drags.push_back({false, phase, {}, text, x, y});
  return acceptDrags;
}

bool RecordingView::paintedBounds(Rect& bounds) const {
  // Reports the whole view if the last paint drew and an empty rect otherwise, and always returns
  // true.
  bounds = painted ? Rect{0.0f, 0.0f, static_cast<float>(width), static_cast<float>(height)} : Rect{};
  return true;
}

const Event* RecordingView::last(int32_t type) const {
  // Searches from the newest event back to the oldest.
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->type == type) return &*it;
  }
  return nullptr;
}

size_t RecordingView::count(int32_t type) const {
  size_t found = 0;
  for (const Event& e : events) found += e.type == type;
  return found;
}

std::pair<int, int> logicalSizeOf(const Window& window) {
  std::pair<int, int> size;
  window.logicalSize(size.first, size.second);
  return size;
}

std::pair<int, int> pixelSizeOf(Window& window) {
  std::pair<int, int> size;
  window.pixelSize(size.first, size.second);
  return size;
}

// update runs before every check, so a condition that is already true returns after one update.
// Polling continues every 5 ms, and the deadline can be passed by up to one update and one sleep.
bool updateUntil(Window& window, const std::function<bool()>& done, int milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (;;) {
    window.update();
    if (done()) return true;
    if (GetTickCount64() > deadline) return false;
    Sleep(5);
  }
}

void updateFor(Window& window, int milliseconds) {
  // The condition never holds, so update runs for the whole time.
  updateUntil(window, [] { return false; }, milliseconds);
}

HWND handleOf(const Window& window) { return static_cast<HWND>(window.nativeHandle()); }

uint32_t windowPixel(const Window& window, int x, int y) {
  const HWND handle = handleOf(window);
  const HDC dc = GetDC(handle);
  const COLORREF colour = GetPixel(dc, x, y);
  ReleaseDC(handle, dc);
  // GetPixel gives red in the low byte, so the channels are reordered to 0xRRGGBB. Pure red,
  // 0x0000FF as a COLORREF, becomes 0xFF0000.
  return (GetRValue(colour) << 16) | (GetGValue(colour) << 8) | GetBValue(colour);
}

RECT clientOnScreen(const Window& window) {
  RECT rect{};
  GetClientRect(handleOf(window), &rect);
  // Treating the RECT as two POINTs maps both corners from client coordinates to screen
  // coordinates.
  MapWindowPoints(handleOf(window), nullptr, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

bool showsColour(Window& window, int x, int y, uint32_t colour, int milliseconds) {
  // The top byte of the expected colour is masked off because the read pixel has none.
  return updateUntil(window, [&] { return windowPixel(window, x, y) == (colour & 0xffffff); }, milliseconds);
}

// A variable that was unset leaves old_ empty, so the destructor removes it again. Switches are
// reread so that values cached by the code under test follow the change.
ScopedEnv::ScopedEnv(const char* name, const char* value) : name_(name) {
  if (const char* old = std::getenv(name)) old_ = old;
  // An empty value removes the variable on Windows.
  _putenv_s(name, value ? value : "");
  rereadEnvSwitchesForTesting();
}

ScopedEnv::~ScopedEnv() {
  _putenv_s(name_.c_str(), old_ ? old_->c_str() : "");
  rereadEnvSwitchesForTesting();
}

// The zoom state is reset both before and after each test, so a zoom set in one test never carries
// into the next.
HostTest::HostTest() { resetZoomForTesting(); }

HostTest::~HostTest() { resetZoomForTesting(); }

std::string capturedStderr(const std::function<void()>& action) {
  // Test processes run side by side in one output folder.
  const std::string path = outputPath("stderr-" + std::to_string(GetCurrentProcessId()) + ".txt");
  // Flushing before the swap sends earlier output to the real stderr. The flush after the action
  // puts everything it wrote into the file before descriptor 2 is restored.
  std::fflush(stderr);
  const int saved = _dup(2);
  const int file = _open(path.c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY, 0666);
  _dup2(file, 2);
  action();
  std::fflush(stderr);
  _dup2(saved, 2);
  _close(file);
  _close(saved);
  std::string text = readFile(path);
  std::error_code error;
  std::filesystem::remove(path, error);
  return text;
}

std::string freshFolder(const std::string& name) {
  const std::string path = outputPath(name);
  std::error_code error;
  // Errors are ignored through error_code, so an absent folder is no failure.
  std::filesystem::remove_all(path, error);
  std::filesystem::create_directories(path, error);
  return path;
}

std::string readFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened gives an empty string.
  text << in.rdbuf();
  return text.str();
}

}  // namespace vexo::testing
