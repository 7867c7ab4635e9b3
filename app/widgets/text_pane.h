// A read-only text in a dark panel, wrapped to its width and scrolled with the wheel.
#pragma once

#include "toolkit/widget.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vexo {
class Font;
}

namespace vexospende::ui {

class TextPane : public vexo::Widget {
public:
    TextPane();

    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    // Only the wheel: three lines a notch, within the text.
    bool onPointer(const vexo::PointerEvent& event) override;
    vexo::AccessInfo access() const override;

    // Lines end at line feeds; a line wider than `width` breaks at its last blank (not one at
    // its very start), and a line without one keeps growing. Blanks stay as they are.
    static std::vector<std::string> wrapLines(const vexo::Font& font, const std::string& text, float size,
                                              float width, float canvasScale);

    std::string text;
    float scroll = 0.0f;
    // Lines found by the last paint; bounds the scrolling.
    std::int32_t lineCount = 0;
};

} // namespace vexospende::ui
