// A headless Root for tests: the program's theme, a settable clock, event builders, frames
// painted into images, and a probe widget that records what reaches it.
#pragma once

#include "toolkit/event.h"
#include "toolkit/gfx/image.h"
#include "toolkit/root.h"
#include "toolkit/theme.h"
#include "toolkit/widget.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vexo::testing {

// The wizard's colours and metrics with the embedded faces.
std::unique_ptr<Theme> programTheme();

// Sets or (with null) clears an environment switch and makes every switch read it again.
void setSwitch(const char* name, const char* value);

// The toolkit clock for one test; starts well away from 0 so that "long ago" is long ago.
class FakeClock {
 public:
  explicit FakeClock(double start = 100000.0);
  ~FakeClock();
  void advance(double ms) { now += ms; }
  double now;
};

Event pointerEvent(int32_t type, float x, float y, int32_t button = 0);
Event scrollEvent(float x, float y, float amount);
Event keyEvent(int32_t type, int32_t hostKey, uint32_t character = 0, bool shift = false,
               bool ctrl = false, bool alt = false);
Event textEvent(uint32_t character);
Event touchEvent(int32_t type, int32_t id, float x, float y);

// Press and release at one point.
void click(Root& root, float x, float y, int32_t button = 0);

// Paints into `frame` (view size times `scale` device pixels) with a context scaled by it.
void paintInto(Root& root, gfx::Image& frame, float scale);
gfx::Image paintFrame(Root& root, float scale);
// Number of differing pixels.
int differingPixels(const gfx::Image& a, const gfx::Image& b);

// Records pointer events, keys, focus changes and paints; fills its rectangle when given a
// colour with some alpha.
class Probe : public Widget {
 public:
  Probe(std::string id, Rect r, uint32_t colour = 0);

  void tick(double dtMs) override;
  void paint(Canvas& canvas, const Theme& theme) override;
  bool onPointer(const PointerEvent& event) override;
  bool onKey(const KeyEvent& event) override;
  bool onKeyUp(const KeyEvent& event) override;
  void focusChanged(bool focused) override;
  void scrollIntoView(const Rect& r) override { scrolledTo.push_back(r); }
  AccessInfo access() const override { return {}; }
  std::string tooltip() const override { return tip; }

  uint32_t colour;
  bool handlesPointer = true;
  bool handlesWheel = false;
  bool handlesKeys = false;
  std::string tip;
  std::function<void(Probe&)> onTick;
  std::vector<PointerEvent> pointers;
  std::vector<KeyEvent> keys;
  std::vector<KeyEvent> keyUps;
  std::vector<bool> focusChanges;
  std::vector<Rect> scrolledTo;
  int paints = 0;
};

Probe* addProbe(Widget& parent, const std::string& id, Rect r, uint32_t colour = 0);

// A Root in the program's theme over an empty probe; `content`, when given, receives it.
std::unique_ptr<Root> probeRoot(Probe** content = nullptr, float minZoom = 1.0f, float maxZoom = 1.0f,
                                Size size = {900, 660});

// A one-panel popup of a fixed size that records what the Root hands it.
class TestPopup : public PopupBase {
 public:
  TestPopup(float width, float height, uint32_t colour = 0xff3060a0);

  bool contains(Point local) const override;
  float measureWidth(const Theme&) const override { return width; }
  float levelHeight(size_t) const override { return height; }
  void setBounds(const Rect& r) override { bounds = r; }
  void tick(double dtMs) override { ticks.push_back(dtMs); }
  void paint(Canvas& canvas, const Theme& theme) override;
  bool onPointer(const PointerEvent& event) override;
  bool onKey(const KeyEvent& event) override;
  bool onKeyUp(const KeyEvent& event) override;
  AccessInfo access() const override;

  float width;
  float height;
  uint32_t colour;
  Rect bounds;
  std::vector<double> ticks;
  std::vector<PointerEvent> pointers;
  std::vector<KeyEvent> keys;
  std::vector<KeyEvent> keyUps;
};

}  // namespace vexo::testing
