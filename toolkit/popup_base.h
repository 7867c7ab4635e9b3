// What the Root needs of an open popup. The popup is a widget without a parent that the
// Root places, paints above the content, ticks and feeds every pointer event and key first;
// menus and selection lists derive from this.
#pragma once

#include "toolkit/widget.h"

#include <cstddef>

namespace vexo {

class PopupBase : public Widget {
 public:
  using Widget::Widget;

  // Whether a point in popup coordinates lies on one of its open panels; a press anywhere
  // else closes the popup.
  virtual bool contains(Point local) const = 0;
  // The width the top level needs with this theme's faces.
  virtual float measureWidth(const Theme& theme) const = 0;
  virtual float levelHeight(size_t level) const = 0;
  // The Root's logical area in popup coordinates, which panels stay inside.
  virtual void setBounds(const Rect& bounds) = 0;

  // The shown popup measures and paints with its Root's theme; it does not own it.
  const Theme* theme = nullptr;
};

}  // namespace vexo
