// The title is fixed English, like the reports: it is the product's name, not an interface
// text, so it is not translated.
#include "app/widgets/header.h"

#include "app/addresses.h"
#include "app/brand/logo.h"
#include "app/brand/logo_path.h"
#include "app/shell_open.h"
#include "app/widgets/widget_paint.h"

#include <algorithm>
#include <string>

namespace vexospende::ui {

namespace {

constexpr char kTitle[] = "VEXO CONTROLLER DONATION";
constexpr float kTitleSize = 17.0f;
constexpr float kLetterSpacing = 4.0f;
constexpr float kLinkSize = 14.0f;
constexpr float kRightMargin = 16.0f;
constexpr float kLogoGap = 10.0f;

struct EmblemRing {
    float radius;
    std::uint32_t colour;
};

// A knob seen from above: bezel, face, dark well, a glowing cap and its highlight.
constexpr EmblemRing kEmblem[] = {
    {20.0f, 0xff9aa1a6}, {18.0f, 0xff4a5054}, {16.0f, kDarkWell}, {9.0f, 0x407dffa8}, {5.5f, kBrightMark},
};
constexpr std::uint32_t kEmblemHighlight = 0xffe8fff0;

} // namespace

Header::Header() : vexo::Widget(std::string()) {}

void Header::paint(vexo::Canvas& canvas, const vexo::Theme& theme) {
    const float w = rect.w;
    const float h = rect.h;
    fillRect(canvas, 0.0f, h - 1.0f, w, 1.0f, theme.line);

    const float emblemX = 38.0f;
    for (const EmblemRing& ring : kEmblem) {
        fillCircle(canvas, emblemX, h / 2.0f, ring.radius, ring.colour);
    }
    fillCircle(canvas, emblemX - 2.0f, h / 2.0f - 2.0f, 1.6f, kEmblemHighlight);

    vexo::Font& bold = boldFace(theme);
    float x = 72.0f;
    for (const char c : std::string(kTitle)) {
        const std::string letter(1, c);
        bold.draw(canvas, letter, x, h / 2.0f + 6.0f, kTitleSize, theme.text);
        x += bold.measure(letter, kTitleSize, canvas.scale) + kLetterSpacing;
    }

    const float logoHeight = std::min(h - 12.0f, 34.0f);
    const float logoWidth = kLogoAspect * logoHeight;
    vexo::Font& regular = *theme.regular;
    const float linkWidth = regular.measure(kMakerWebDomain, kLinkSize, canvas.scale);
    linkRect = {w - kRightMargin - logoWidth - kLogoGap - linkWidth, 0.0f, logoWidth + kLogoGap + linkWidth, h};
    drawLogo(canvas, w - kRightMargin - logoWidth, (h - logoHeight) / 2.0f, logoHeight, theme.text);
    regular.draw(canvas, kMakerWebDomain, linkRect.x, h / 2.0f + 5.0f, kLinkSize, theme.mutedText);
    fillRect(canvas, linkRect.x, h / 2.0f + 8.0f, linkWidth, 1.0f, theme.mutedText);
}

bool Header::onPointer(const vexo::PointerEvent& event) {
    const bool inside = event.x >= linkRect.x && event.y >= linkRect.y && event.x < linkRect.x + linkRect.w &&
                        event.y < linkRect.y + linkRect.h;
    if (event.kind != vexo::kPointerPress || !inside) {
        return false;
    }
    // Nothing to tell the user when no browser takes the page: the link simply does nothing.
    shellOpen(kMakerWebPage);
    return true;
}

vexo::AccessInfo Header::access() const {
    vexo::AccessInfo info;
    info.role = vexo::kRoleStaticText;
    info.name = "Vexo Controller Donation";
    info.value = info.name;
    return info;
}

} // namespace vexospende::ui
