// The grid of controls found in the current group, one chip per control.
#pragma once

#include "toolkit/widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexospende::ui {

class Chips : public vexo::Widget {
public:
    struct Chip {
        std::string label;
        std::string detail;
    };

    Chips();

    // Fills cells of 104 x 46 on a 112 x 54 pitch row by row; when the entries outnumber the
    // cells, the last cell shows `overflow` instead of a chip.
    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    vexo::AccessInfo access() const override;

    std::vector<Chip> entries;
    std::int32_t highlight = -1;
    std::string overflow;
};

} // namespace vexospende::ui
