// The program's dark theme.
#include "app/program_theme.h"

#include "toolkit/font.h"

namespace vexospende {

// Builds a new dark theme on each call, filling its colours, corner radius and focus-ring metrics,
// and holds the regular and bold faces by the addresses that vexo::regularFont and vexo::boldFont
// return.
std::unique_ptr<vexo::Theme> programTheme() {
    auto theme = std::make_unique<vexo::Theme>();
    theme->background = 0xFF1B1E24;
    theme->surface = 0xFF23262E;
    theme->line = 0xFF3A3F4B;
    theme->accent = 0xFF79C7A3;
    theme->text = 0xFFE8E6DF;
    theme->mutedText = 0xFFB9B6AD;
    theme->focusRing = 0xFF79C7A3;
    theme->auxColour = 0x80000000;
    theme->radius = 4.0f;
    theme->auxMetric = 2.0f;
    theme->focusWidth = 2.0f;
    theme->focusGap = 2.0f;
    theme->regular = &vexo::regularFont();
    theme->bold = &vexo::boldFont();
    return theme;
}

}  // namespace vexospende
