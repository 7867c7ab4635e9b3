// The keyboard focus order: reading order computed from where widgets are on screen, each
// subtree ordered as one block among its siblings (tab group first, then rows top to
// bottom, then left to right).
#pragma once

#include <cstdint>
#include <vector>

namespace vexo {

class Widget;

struct FocusEntry {
  Widget* widget = nullptr;
  std::vector<Widget*> order;  // the block's focusable widgets in focus order
  float left = 0.0f;           // the block's box, root units
  float top = 0.0f;
  float right = 0.0f;
  float bottom = 0.0f;
  int32_t tabGroup = 0;
  int32_t row = 0;
};

// Hidden and disabled subtrees contribute nothing.
FocusEntry buildFocusOrder(Widget& widget);
void collectFocusable(Widget& widget, std::vector<Widget*>& out);

}  // namespace vexo
