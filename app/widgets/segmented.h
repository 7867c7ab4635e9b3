// A row of mutually exclusive options, chosen by pointer or with Left and Right.
#pragma once

#include "toolkit/widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexospende::ui {

class Segmented : public vexo::Widget {
public:
    Segmented();

    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    bool onPointer(const vexo::PointerEvent& event) override;
    bool onKey(const vexo::KeyEvent& event) override;
    vexo::AccessInfo access() const override;

    std::vector<std::string> options;
    std::int32_t selected = 0;
    std::function<void(int)> onChange;

private:
    void choose(std::int64_t index);
};

} // namespace vexospende::ui
