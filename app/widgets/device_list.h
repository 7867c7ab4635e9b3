// The list of MIDI inputs to pick the controller from, with a hint strip at its foot.
#pragma once

#include "toolkit/widget.h"

#include <functional>
#include <string>
#include <vector>

namespace vexospende::ui {

class DeviceList : public vexo::Widget {
public:
    DeviceList();

    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    // A press picks the row under it; the wheel scrolls a row a notch.
    bool onPointer(const vexo::PointerEvent& event) override;
    // Up and Down pick the neighbouring name; from no selection both pick the last.
    bool onKey(const vexo::KeyEvent& event) override;
    vexo::AccessInfo access() const override;

    std::vector<std::string> names;
    // One flag per name; an unavailable name is drawn muted.
    std::vector<bool> available;
    // Empty, or a name not listed, means none.
    std::string selected;
    std::string emptyText;
    // Empty hides the strip.
    std::string hint;
    std::function<void(const std::string&)> onSelect;
    // Row i lies at y = 30 i - scroll.
    float scroll = 0.0f;

private:
    void pick(const std::string& name);
};

} // namespace vexospende::ui
