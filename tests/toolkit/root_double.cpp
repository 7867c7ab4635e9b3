// Test definitions of the Root operations that widgets call.
#include "root_double.h"

#include "toolkit/root.h"
#include "toolkit/widget.h"

namespace vexo::testing {

std::vector<Invalidation>& recordedInvalidations() {
  static std::vector<Invalidation> list;
  return list;
}

}  // namespace vexo::testing

namespace vexo {

void Root::invalidate(const Rect& rect, Widget* source) {
  testing::recordedInvalidations().push_back({rect, source});
}

void Root::setFocus(Widget* widget) {
  if (widget == focused) return;
  if (Widget* old = focused) {
    focused = nullptr;
    old->focusChanged(false);
  }
  focused = widget;
  if (widget != nullptr) widget->focusChanged(true);
}

}  // namespace vexo
