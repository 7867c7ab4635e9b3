// The Root: owner of a widget tree and of its per-window interaction state. Widgets reach it
// to report damage and to keep focus, capture and hover pointers valid when they leave the
// tree; the rest of the Root (view contract, painting, input routing) is built on these.
#pragma once

#include "toolkit/geometry.h"

namespace vexo {

class Widget;

class Root {
 public:
  // Records damage in root units; `source` names the widget that caused it (may be null).
  void invalidate(const Rect& rect, Widget* source);
  // Moves keyboard focus; null clears it.
  void setFocus(Widget* widget);

  Widget* focused = nullptr;
  Widget* capture = nullptr;
  Widget* pointerWidget = nullptr;
  Widget* dragTarget = nullptr;
  Widget* hovered = nullptr;
};

}  // namespace vexo
