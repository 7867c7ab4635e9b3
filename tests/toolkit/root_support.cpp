// Helpers for driving a Root without a window.
#include "root_support.h"

#include "toolkit/canvas.h"
#include "toolkit/clock.h"
#include "toolkit/env_switch.h"
#include "toolkit/font.h"
#include "toolkit/gfx/context.h"

#include <cstdlib>
#include <cstring>

namespace vexo::testing {

// Sets the colours, metrics and both faces the tests rely on; each call returns a new Theme that
// the Root it is passed to then owns.
std::unique_ptr<Theme> programTheme() {
  auto theme = std::make_unique<Theme>();
  theme->background = 0xff1b1e24;
  theme->surface = 0xff23262e;
  theme->line = 0xff3a3f4b;
  theme->accent = 0xff79c7a3;
  theme->text = 0xffe8e6df;
  theme->mutedText = 0xffb9b6ad;
  theme->focusRing = 0xff79c7a3;
  theme->auxColour = 0x80000000;
  theme->radius = 4.0f;
  theme->auxMetric = 2.0f;
  theme->focusWidth = 2.0f;
  theme->focusGap = 2.0f;
  theme->regular = &regularFont();
  theme->bold = &boldFont();
  return theme;
}

// A null value is passed on as an empty string, which removes the variable; the reread that
// follows makes the toolkit's switch readers see the change at once.
void setSwitch(const char* name, const char* value) {
  // Windows keeps no empty values: an empty assignment removes the variable.
  _putenv_s(name, value != nullptr ? value : "");
  rereadEnvSwitchesForTesting();
}

// The installed hook reads `now` on every call, so advance() moves the toolkit's time immediately
// without installing anything again.
FakeClock::FakeClock(double start) : now(start) {
  setClock([this] { return now; });
}

// Installs an empty hook so that the toolkit stops calling into this object once it is gone.
FakeClock::~FakeClock() { setClock({}); }

// Fields not set here keep the Event's defaults; scrollEvent and touchEvent start from this and
// add their one extra field.
Event pointerEvent(int32_t type, float x, float y, int32_t button) {
  Event e;
  e.type = type;
  e.x = x;
  e.y = y;
  e.button = button;
  return e;
}

Event scrollEvent(float x, float y, float amount) {
  Event e = pointerEvent(kEventScroll, x, y);
  e.scroll = amount;
  return e;
}

Event keyEvent(int32_t type, int32_t hostKey, uint32_t character, bool shift, bool ctrl, bool alt) {
  Event e;
  e.type = type;
  e.key = hostKey;
  e.character = character;
  e.shift = shift;
  e.ctrl = ctrl;
  e.alt = alt;
  return e;
}

Event textEvent(uint32_t character) {
  Event e;
  e.type = kEventText;
  e.character = character;
  return e;
}

Event touchEvent(int32_t type, int32_t id, float x, float y) {
  Event e = pointerEvent(type, x, y);
  e.touchId = id;
  return e;
}

// Both events go through Root::handleEvent, so hit testing, capture and focus act as they do for
// real input; no move is sent between press and release.
void click(Root& root, float x, float y, int32_t button) {
  root.handleEvent(pointerEvent(kEventPress, x, y, button));
  root.handleEvent(pointerEvent(kEventRelease, x, y, button));
}

// Scaling the context lets widgets paint in logical units; end() finishes the drawing before the
// caller reads the frame.
void paintInto(Root& root, gfx::Image& frame, float scale) {
  gfx::Context context(frame);
  context.scale(scale, scale);
  Canvas canvas(context, scale);
  root.paint(canvas);
  context.end();
}

// The frame is the view size times scale, truncated: 900 x 660 at 1.5 gives 1350 x 990.
gfx::Image paintFrame(Root& root, float scale) {
  int w = 0;
  int h = 0;
  root.viewSize(w, h);
  gfx::Image frame(static_cast<int>(w * scale), static_cast<int>(h * scale), gfx::Format::prgb32);
  paintInto(root, frame, scale);
  return frame;
}

// Returns -1 when the sizes differ. Rows are reached through each image's own stride, so any
// padding after a row is never compared; a pixel counts once if any of its 4 bytes differ.
int differingPixels(const gfx::Image& a, const gfx::Image& b) {
  if (a.width() != b.width() || a.height() != b.height()) return -1;
  int count = 0;
  for (int y = 0; y < a.height(); ++y) {
    const uint8_t* rowA = a.data() + static_cast<size_t>(y) * a.stride();
    const uint8_t* rowB = b.data() + static_cast<size_t>(y) * b.stride();
    for (int x = 0; x < a.width(); ++x) {
      if (std::memcmp(rowA + x * 4, rowB + x * 4, 4) != 0) ++count;
    }
  }
  return count;
}

// rect is set in the body because the Widget constructor takes only the id.
Probe::Probe(std::string probeId, Rect r, uint32_t fill) : Widget(std::move(probeId)), colour(fill) {
  rect = r;
}

// The callback runs before the base tick, so it can change the probe before Widget::tick acts on
// it.
void Probe::tick(double dtMs) {
  if (onTick) onTick(*this);
  Widget::tick(dtMs);
}

// paints counts every call, including calls that draw nothing because the colour's top byte is
// zero.
void Probe::paint(Canvas& canvas, const Theme&) {
  ++paints;
  if ((colour >> 24) == 0) return;
  canvas.context().setFillStyle(colour);
  canvas.context().fillRect(canvas.originX, canvas.originY, rect.w, rect.h);
}

// Every event is recorded. Wheel events are claimed according to handlesWheel (false by default),
// and all other events according to handlesPointer (true by default).
bool Probe::onPointer(const PointerEvent& event) {
  pointers.push_back(event);
  return event.kind == kPointerWheel ? handlesWheel : handlesPointer;
}

bool Probe::onKey(const KeyEvent& event) {
  keys.push_back(event);
  return handlesKeys;
}

bool Probe::onKeyUp(const KeyEvent& event) {
  keyUps.push_back(event);
  return handlesKeys;
}

void Probe::focusChanged(bool focused) { focusChanges.push_back(focused); }

// The parent owns the new probe; the returned pointer stays usable while the probe remains its
// child.
Probe* addProbe(Widget& parent, const std::string& id, Rect r, uint32_t colour) {
  return parent.add(std::make_unique<Probe>(id, r, colour));
}

// The raw pointer is taken before ownership moves into the Root, which then sizes the empty-rect
// probe to the view.
std::unique_ptr<Root> probeRoot(Probe** content, float minZoom, float maxZoom, Size size) {
  auto top = std::make_unique<Probe>("content", Rect{});
  if (content != nullptr) *content = top.get();
  return std::make_unique<Root>(std::move(top), size, programTheme(), minZoom, maxZoom);
}

TestPopup::TestPopup(float w, float h, uint32_t fill)
    : PopupBase("Menu"), width(w), height(h), colour(fill) {}

// Half-open: a point at x == width or y == height lies outside.
bool TestPopup::contains(Point local) const {
  return local.x >= 0.0f && local.y >= 0.0f && local.x < width && local.y < height;
}

void TestPopup::paint(Canvas& canvas, const Theme&) {
  canvas.context().setFillStyle(colour);
  canvas.context().fillRect(canvas.originX, canvas.originY, width, height);
}

bool TestPopup::onPointer(const PointerEvent& event) {
  pointers.push_back(event);
  return true;
}

bool TestPopup::onKey(const KeyEvent& event) {
  keys.push_back(event);
  return true;
}

// Unlike onKey, a key release is recorded but never claimed.
bool TestPopup::onKeyUp(const KeyEvent& event) {
  keyUps.push_back(event);
  return false;
}

// The accessible name is the id handed to PopupBase, "Menu".
AccessInfo TestPopup::access() const {
  AccessInfo info;
  info.role = kRoleMenu;
  info.name = id;
  return info;
}

}  // namespace vexo::testing
