// The wizard's push button: a raised face with a bright mark, a caption the owner may change,
// and an outlined look while disabled.
#pragma once

#include "toolkit/button.h"

#include <functional>
#include <string>

namespace vexospende::ui {

class Act : public vexo::Button {
public:
    Act(std::string label, std::function<void()> onClick);

    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    // The button's own handling (press, click on release); repaints after every event.
    bool onPointer(const vexo::PointerEvent& event) override;

    // What the face shows; `label`, the tooltip and accessible name, keeps the first text.
    std::string caption;
};

} // namespace vexospende::ui
