// A check box with its label.
#pragma once

#include "toolkit/widget.h"

#include <functional>
#include <string>

namespace vexospende::ui {

class Check : public vexo::Widget {
public:
    Check(std::string id, std::string label, bool ticked, std::function<void(bool)> onToggle);

    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    // A press toggles.
    bool onPointer(const vexo::PointerEvent& event) override;
    // Enter and Space toggle.
    bool onKey(const vexo::KeyEvent& event) override;
    vexo::AccessInfo access() const override;

    std::string label;
    bool ticked;
    std::function<void(bool)> onToggle;

private:
    void toggle();
};

} // namespace vexospende::ui
