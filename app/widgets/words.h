// A text whose content comes from a callable at every paint, on one line or wrapped to the
// widget's width; also the wrap rule for other widgets' texts.
#pragma once

#include "toolkit/widget.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexo {
class Font;
}

namespace vexospende::ui {

class Words : public vexo::Widget {
public:
    // Tones: 0 text, 1 muted, 2 accent, 3 warning, 4 error; any other value is text.
    Words(std::function<std::string()> source, float size, std::int32_t tone, bool bold, bool wrap);

    void paint(vexo::Canvas& canvas, const vexo::Theme& theme) override;
    vexo::AccessInfo access() const override;

    // Breaks at blanks and line feeds: runs of blanks collapse, a line's leading blanks vanish,
    // words are never split, and a word wider than `width` stands alone on its line. Every line
    // feed ends a line, also an empty one.
    static std::vector<std::string> wrapLines(const vexo::Font& font, const std::string& text, float size,
                                              float width, float canvasScale);

    // Draws `text` wrapped to `width` with the theme's regular face, the first baseline at
    // top + size and each further line 1.4 x size lower; every line is drawn.
    static void wrapInto(vexo::Canvas& canvas, const vexo::Theme& theme, const std::string& text, float size,
                         float top, float left, float width, std::uint32_t colour);

    std::function<std::string()> source;
    float size;
    std::int32_t tone;
    bool bold;
    bool wrap;
};

} // namespace vexospende::ui
