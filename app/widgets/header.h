// The title bar: an emblem, the spaced product title, the maker's logo and a link to the
// maker's web page.
#pragma once

#include "toolkit/widget.h"

namespace vexospende::ui {

class Header : public vexo::Widget {
public:
    Header();

    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    // A press on the logo or the link text opens the maker's web page.
    bool onPointer(const vexo::PointerEvent& event) override;
    vexo::AccessInfo access() const override;

    // The clickable logo and link, recomputed at every paint; empty before the first.
    vexo::Rect linkRect;
};

} // namespace vexospende::ui
