// A push button with a text label: a press and a release inside it, or Enter or Space while
// it has the focus, run its action. A disabled button does nothing at all.
#pragma once

#include "toolkit/widget.h"

#include <functional>
#include <string>

namespace vexo {

class Button : public Widget {
 public:
  // The label is also the id, the tooltip and the accessible name.
  Button(std::string label, std::function<void()> onClick);
  ~Button() override = default;

  void paint(Canvas& canvas, const Theme& theme) override;
  bool onPointer(const PointerEvent& event) override;
  bool onKey(const KeyEvent& event) override;
  AccessInfo access() const override;
  std::string tooltip() const override { return label; }

  std::string label;
  std::function<void()> onClick;
  bool pressed = false;

 private:
  void click();
};

}  // namespace vexo
