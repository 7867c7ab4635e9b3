// Damage: invalidations merged into a few whole-unit rectangles, animation damage deferred
// to at most one flush every 12.5 ms, and the per-frame tick with the tooltip timer.
#include "toolkit/root.h"

#include "toolkit/gui_switches.h"
#include "toolkit/update_dispatcher.h"

#include <cxxabi.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <typeinfo>

namespace vexo {

namespace {

// pendingRects holds at most 256 deferred rectangles; further damage goes straight to the dirty
// list.
constexpr size_t kMaxPendingRects = 256;
// The dirty list is merged down to at most 6 rectangles, or 1 under the single-rect switch.
constexpr size_t kMaxDirtyRects = 6;
// 80 flushes a second at most, with room for a clock that ticks at exactly 12.5 ms.
constexpr double kFlushIntervalMs = 12.499999999;

float area(const Rect& r) { return r.w * r.h; }

// Shared edges count as contact, so adjacent rectangles merge.
bool touchesOrOverlaps(const Rect& a, const Rect& b) {
  return a.x <= b.x + b.w && b.x <= a.x + a.w && a.y <= b.y + b.h && b.y <= a.y + a.h;
}

// Needs a positive-area overlap; rectangles that only touch do not count.
bool overlapsWithArea(const Rect& a, const Rect& b) {
  const float w = std::min(a.x + a.w, b.x + b.w) - std::max(a.x, b.x);
  const float h = std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y);
  return w > 0.0f && h > 0.0f;
}

// A readable class name for debug text; a leading '*' is skipped before demangling, and the raw
// name is kept if demangling fails.
std::string typeName(const Widget& widget) {
  const char* raw = typeid(widget).name();
  if (*raw == '*') ++raw;
  int status = 0;
  char* readable = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
  std::string name = status == 0 && readable != nullptr ? readable : raw;
  std::free(readable);
  return name;
}

// "<type> <w>x<h> at <x>,<y> '<id>'", naming who caused a repaint.
std::string damageText(const Widget& source, const Rect& rect) {
  char where[64];
  std::snprintf(where, sizeof where, " %.0fx%.0f at %.0f,%.0f", rect.w, rect.h, rect.x, rect.y);
  return typeName(source) + where + " '" + source.id + "'";
}

}  // namespace

// With timing or debug rects on, the source of the largest damage so far becomes the pending paint
// source; with debug rects on, each distinct description is also collected once.
void Root::invalidate(const Rect& rect, Widget* source) {
  if (source != nullptr) {
    const bool recordSource = timingSwitch().isSet() || debugRectsSwitch().isSet();
    const bool collect = debugRectsSwitch().isSet();
    if (recordSource && area(rect) >= largestDamageArea) {
      pendingPaintSource = damageText(*source, rect);
      largestDamageArea = area(rect);
    }
    if (collect) {
      std::string text = damageText(*source, rect);
      if (std::find(debugSources.begin(), debugSources.end(), text) == debugSources.end()) {
        debugSources.push_back(std::move(text));
      }
    }
  }
  Rect damage = rect;
  // Damage next to the focused widget repaints its ring whole.
  if (focused != nullptr && focused->visible) {
    const Rect ring = focusRingRect(*focused);
    if (overlapsWithArea(damage, ring)) damage = damage.united(ring);
  }
  // The layer sees the damage after it has grown to cover the focus ring.
  trackLayerDamage(source, damage);
  // Inside a tick that is not due to flush, damage waits in pendingRects; once 256 are queued, the
  // rest is applied at once.
  if (deferDamage && pendingRects.size() < kMaxPendingRects) {
    pendingRects.push_back(damage);
  } else {
    addDirtyRect(damage);
  }
}

void Root::addDirtyRect(const Rect& rect) {
  // Empty, negative or NaN rectangles are dropped.
  if (!(rect.w > 0.0f) || !(rect.h > 0.0f)) return;
  // Grown by 2 on each side and snapped outward: {10.5,10,5,5} spans x 8..18, y 8..17 and becomes
  // {8,8,10,9}.
  const float x0 = std::floor(rect.x - 2.0f);
  const float y0 = std::floor(rect.y - 2.0f);
  const float x1 = std::ceil(rect.x + rect.w + 2.0f);
  const float y1 = std::ceil(rect.y + rect.h + 2.0f);
  Rect r{x0, y0, x1 - x0 > 0.0f ? x1 - x0 : 1.0f, y1 - y0 > 0.0f ? y1 - y0 : 1.0f};

  // Merging restarts from the front after each union, since the larger rectangle may now touch
  // ones already passed.
  for (size_t i = 0; i < dirtyRects.size();) {
    if (touchesOrOverlaps(r, dirtyRects[i])) {
      r = r.united(dirtyRects[i]);
      dirtyRects.erase(dirtyRects.begin() + static_cast<ptrdiff_t>(i));
      i = 0;
    } else {
      ++i;
    }
  }
  dirtyRects.push_back(r);

  const size_t cap = singleRectSwitch().isSet() ? 1 : kMaxDirtyRects;
  // While over the cap, the pair whose union adds the least uncovered area is merged; that waste
  // is negative when the pair overlaps.
  while (dirtyRects.size() > cap) {
    size_t bestI = 0;
    size_t bestJ = 1;
    float bestWaste = 0.0f;
    bool found = false;
    for (size_t i = 0; i < dirtyRects.size(); ++i) {
      for (size_t j = i + 1; j < dirtyRects.size(); ++j) {
        const Rect& a = dirtyRects[i];
        const Rect& b = dirtyRects[j];
        const float waste = area(a.united(b)) - area(a) - area(b);
        if (!found || waste < bestWaste) {
          bestI = i;
          bestJ = j;
          bestWaste = waste;
          found = true;
        }
      }
    }
    dirtyRects[bestI] = dirtyRects[bestI].united(dirtyRects[bestJ]);
    dirtyRects.erase(dirtyRects.begin() + static_cast<ptrdiff_t>(bestJ));
  }

  Rect bounds;
  float sum = 0.0f;
  for (const Rect& d : dirtyRects) {
    bounds = bounds.united(d);
    sum += area(d);
  }
  // Several rectangles that nearly fill their bounding box are cheaper painted as one.
  if (dirtyRects.size() > 1 && 1.25f * sum >= area(bounds)) dirtyRects.assign(1, bounds);
  // needsPaint reads dirtyBounds.
  dirtyBounds = bounds;
}

// Queued updates are flushed first, then any due deferred damage is applied, then the widgets tick
// with damage deferred if no flush is due, and last the tooltip timer runs.
void Root::tick(double now) {
  flushPendingUpdates();
  if (now < lastFlushMs) lastFlushMs = -1e9;  // the clock went back
  double dt = 0.0;
  bool flush = true;
  // The first tick gets dt 0 and always flushes.
  if (lastTickMs >= 0.0) {
    dt = now - lastTickMs;
    // Example: last flush at 100 ms and now 110 ms gives 10 < 12.5, so damage from this tick is
    // deferred; at 112.5 ms it flushes.
    flush = now - lastFlushMs >= kFlushIntervalMs;
  }
  if (flush) {
    lastFlushMs = now;
    std::vector<Rect> queued;
    queued.swap(pendingRects);
    for (const Rect& r : queued) addDirtyRect(r);
  } else {
    deferDamage = true;
  }

  inTick = true;
  lastTickMs = now;
  content->tick(dt);
  if (popup != nullptr) popup->tick(dt);
  inTick = false;
  // Deferral spans only the widgets' ticks; damage after this goes straight to the dirty list.
  deferDamage = false;

  // The hovered widget counts as shown only if it and every ancestor are visible.
  bool hoveredShown = hovered != nullptr;
  for (const Widget* w = hovered; w != nullptr; w = w->parent) {
    if (!w->visible) hoveredShown = false;
  }
  if (popup != nullptr || !hoveredShown) {
    if (tooltipShown) hideTooltip();
    // Hover time spent under a popup does not count once it closes.
    if (popup != nullptr) hoverStartMs = now;
    return;
  }
  // The tooltip shows once the hover has lasted tooltipDelayMs and the widget gives text, and
  // showing it repaints everything.
  if (tooltipShown || now - hoverStartMs < tooltipDelayMs) return;
  std::string text = hovered->tooltip();
  if (text.empty()) return;
  tooltipText = std::move(text);
  tooltipShown = true;
  markAllDirty(logicalSize);
}

}  // namespace vexo
