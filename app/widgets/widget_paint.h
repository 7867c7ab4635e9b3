// Drawing helpers shared by the wizard's widgets: shapes in the widget's local coordinates
// (the canvas origin is added here), the wizard's fixed colours and the theme's faces.
#pragma once

#include "toolkit/canvas.h"
#include "toolkit/font.h"
#include "toolkit/gfx/context.h"
#include "toolkit/theme.h"

#include <cstdint>

namespace vexospende::ui {

// Fixed colours that do not follow the theme; words.cpp uses the warning and error ones for tones
// 3 and 4.
inline constexpr std::uint32_t kRaisedFace = 0xff2c3a33;
inline constexpr std::uint32_t kDarkWell = 0xff0c1210;
inline constexpr std::uint32_t kBrightMark = 0xff7dffa8;
inline constexpr std::uint32_t kWarningText = 0xffe3b45a;
inline constexpr std::uint32_t kErrorColour = 0xffe58b7a;

// Sets the fill style before every fill, so a call never depends on the colour a previous draw
// left. x and y are widget-local and shifted by the canvas origin; w and h pass through unchanged.
inline void fillRect(vexo::Canvas& canvas, float x, float y, float w, float h, std::uint32_t colour) {
    vexo::gfx::Context& context = canvas.context();
    context.setFillStyle(colour);
    context.fillRect(canvas.originX + x, canvas.originY + y, w, h);
}

inline void fillRoundRect(vexo::Canvas& canvas, float x, float y, float w, float h, float r, std::uint32_t colour) {
    vexo::gfx::Context& context = canvas.context();
    context.setFillStyle(colour);
    // The one radius is passed for both axes, so the corners are circular.
    context.fillRoundRect(canvas.originX + x, canvas.originY + y, w, h, r, r);
}

inline void fillCircle(vexo::Canvas& canvas, float cx, float cy, float r, std::uint32_t colour) {
    vexo::gfx::Context& context = canvas.context();
    context.setFillStyle(colour);
    context.fillCircle(canvas.originX + cx, canvas.originY + cy, r);
}

inline void clipLocal(vexo::Canvas& canvas, float x, float y, float w, float h) {
    // Only the rectangle's corner is shifted by the origin; nothing here undoes the clip.
    canvas.context().clipToRect(canvas.originX + x, canvas.originY + y, w, h);
}

inline vexo::Font& boldFace(const vexo::Theme& theme) {
    // Falls back to the regular face when the theme has no bold one. theme.regular is dereferenced
    // unchecked, so it must be set.
    return theme.bold != nullptr ? *theme.bold : *theme.regular;
}

} // namespace vexospende::ui
