// Fingers: one finger becomes pointer events on a target found with a generous radius;
// two fingers pinch, zooming the Root or stepping the application's zoom.
#include "toolkit/root.h"

#include <algorithm>
#include <cmath>

namespace vexo {

namespace {

constexpr float kDragThreshold = 6.0f;
constexpr double kTapMs = 400.0;
constexpr double kDoubleTapMs = 350.0;
constexpr float kDoubleTapDistance = 30.0f;
constexpr float kOutside = -10000.0f;  // a release here lands on no widget
constexpr float kTouchRadius = 22.0f;  // view units
constexpr float kWidestTouchRadius = 88.0f;

float distance(Point a, Point b) { return std::hypot(a.x - b.x, a.y - b.y); }

bool interactive(const Widget& w) { return w.focusable || !w.bindings.empty(); }

// The interactive widget nearest to (x, y) whose centre lies within `radius` (or within
// its own half-size) on each axis. Disabled branches take no fingers.
void searchNear(const Widget& parent, float x, float y, float radius, float& best,
                const Widget*& choice) {
  for (const auto& child : parent.children) {
    const Widget& w = *child;
    if (!w.visible || !w.enabled) continue;
    if (!interactive(w)) {
      searchNear(w, x, y, radius, best, choice);
      continue;
    }
    const Rect g = w.globalRect();
    const float dx = x - (g.x + g.w * 0.5f);
    const float dy = y - (g.y + g.h * 0.5f);
    if (std::fabs(dx) > std::max(radius, g.w * 0.5f) || std::fabs(dy) > std::max(radius, g.h * 0.5f)) {
      continue;
    }
    const float d2 = dx * dx + dy * dy;
    if (d2 < best) {
      best = d2;
      choice = &w;
    }
  }
}

}  // namespace

Widget* Root::touchHit(float x, float y) const {
  Widget* h = hitTestWidget(content.get(), x, y, 0.0f, 0.0f);
  for (const Widget* w = h; w != nullptr; w = w->parent) {
    if (interactive(*w)) return h;
  }
  // 22 view units, however small the view shows the content, up to 88 units.
  float radius = kTouchRadius;
  if (logicalSize.w > 0.0f) radius = zoomRatio() > 0.25f ? kTouchRadius / zoomRatio() : kWidestTouchRadius;
  float best = 1e30f;
  const Widget* choice = nullptr;
  searchNear(*content, x, y, radius, best, choice);
  return choice != nullptr ? const_cast<Widget*>(choice) : h;
}

void Root::handleTouch(int phase, int32_t id, float x, float y, double now) {
  auto finger = std::find_if(touches.begin(), touches.end(),
                             [id](const TouchPoint& t) { return t.id == id; });
  auto dispatch = [this](int32_t kind, float px, float py) {
    fromTouch = true;
    dispatchPointer(kind, px, py, 0, 0.0f, false, false, false);
    fromTouch = false;
  };

  if (phase == 0) {
    if (finger != touches.end()) return;
    touches.push_back({id, {x, y}, {x, y}, now, false});
    if (touches.size() == 1) {
      pinching = false;
      ignoreTouches = false;
      const bool doubleTap = now - lastTapMs <= kDoubleTapMs &&
                             std::fabs(x - lastTapPos.x) <= kDoubleTapDistance &&
                             std::fabs(y - lastTapPos.y) <= kDoubleTapDistance;
      lastTapMs = -1e9;  // a tap pairs only once
      touchTarget = popup != nullptr ? nullptr : touchHit(x, y);
      dispatch(doubleTap ? kPointerDoubleClick : kPointerPress, x, y);
      touchTarget = nullptr;
    } else if (touches.size() == 2 && !ignoreTouches) {
      // The first finger's press becomes a release outside everything: no click.
      dispatch(kPointerRelease, kOutside, kOutside);
      pinching = true;
      pinchStartDistance = std::max(distance(touches[0].pos, touches[1].pos), 1.0f);
      pinchStartScale = zoomRatio();
    }
    return;
  }

  if (phase == 1) {
    if (finger == touches.end()) return;
    finger->pos = {x, y};
    if (pinching && touches.size() >= 2) {
      const float d = std::max(distance(touches[0].pos, touches[1].pos), 1.0f);
      const float r = d / pinchStartDistance;
      if (zoomable()) {
        requestZoom(r * pinchStartScale);
      } else if (r >= 1.25f) {
        if (zoomStepHook) zoomStepHook(+1);
        pinchStartDistance = d;
      } else if (r <= 0.8f) {
        if (zoomStepHook) zoomStepHook(-1);
        pinchStartDistance = d;
      }
      return;
    }
    if (ignoreTouches || touches.size() > 1) return;
    if (!finger->moved && distance(finger->pos, finger->start) < kDragThreshold) return;
    finger->moved = true;
    dispatch(kPointerMove, x, y);
    return;
  }

  if (finger == touches.end()) return;
  const double startMs = finger->startMs;
  const bool moved = finger->moved;
  touches.erase(finger);
  if (pinching && touches.size() <= 1) {
    pinching = false;
    ignoreTouches = !touches.empty();  // the finger left behind is ignored until it lifts
    return;
  }
  if (!touches.empty()) return;
  if (ignoreTouches) {
    ignoreTouches = false;
    return;
  }
  if (phase == 3) {
    dispatch(kPointerRelease, kOutside, kOutside);
  } else {
    dispatch(kPointerRelease, x, y);
  }
  if (phase == 2 && !moved && now - startMs <= kTapMs) {
    lastTapMs = now;
    lastTapPos = {x, y};
  }
  ignoreTouches = false;
}

}  // namespace vexo
