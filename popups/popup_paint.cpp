// Drawing the open panels of a popup, shallow to deep so that a submenu covers its parent.
#include "popups/popup.h"

#include "popups/popup_metrics.h"

#include "toolkit/canvas.h"
#include "toolkit/font.h"
#include "toolkit/theme.h"

namespace vexo {

namespace {

using namespace popup_metrics;

// The label's left inset and its baseline within a 26-high row.
constexpr float kLabelInset = 10.0f;
constexpr float kBaseline = 18.4f;

void strokeHairline(gfx::Context& context, uint32_t colour, float x0, float y0, float x1, float y1) {
  // A 1-wide line; callers place it on half-pixel coordinates so that it fills exactly one pixel
  // row or column.
  context.setStrokeWidth(1.0);
  context.setStrokeCaps(gfx::StrokeCap::butt);
  context.setStrokeStyle(colour);
  context.strokeLine(x0, y0, x1, y1);
}

// A chevron pointing right, centred at (cx, cy), 6 wide and 10 high.
void drawChevron(gfx::Context& context, uint32_t colour, float cx, float cy) {
  context.setStrokeWidth(2.0);
  context.setStrokeCaps(gfx::StrokeCap::butt);
  context.setStrokeStyle(colour);
  context.strokeLine(cx - 3.0f, cy - 5.0f, cx + 3.0f, cy);
  context.strokeLine(cx - 3.0f, cy + 5.0f, cx + 3.0f, cy);
}

uint32_t labelColour(const MenuItem& row, const Theme& theme) {
  // Disabled takes precedence: a checked row that is disabled is drawn muted, not in the accent
  // colour.
  if (!row.enabled) return theme.mutedText;
  return row.checked ? theme.accent : theme.text;
}

}  // namespace

void Popup::paint(Canvas& canvas, const Theme& t) {
  gfx::Context& context = canvas.context();
  const float ox = canvas.originX;
  const float oy = canvas.originY;
  for (size_t k = 0; k < panels.size(); ++k) {
    const Rect& p = panels[k];
    const float left = ox + p.x;
    const float top = oy + p.y;
    context.setFillStyle(t.surface);
    context.fillRoundRect(left, top, p.w, p.h, t.radius, t.radius);
    // Only submenu panels get the four-hairline border; the top panel is just the rounded fill.
    if (k > 0) {
      strokeHairline(context, t.line, left, top + 0.5f, left + p.w, top + 0.5f);
      strokeHairline(context, t.line, left, top + p.h - 0.5f, left + p.w, top + p.h - 0.5f);
      strokeHairline(context, t.line, left + 0.5f, top, left + 0.5f, top + p.h);
      strokeHairline(context, t.line, left + p.w - 0.5f, top, left + p.w - 0.5f, top + p.h);
    }
    // hoverPath may be shorter than the panel list; a missing entry means no row is highlighted.
    const int32_t hovered = k < hoverPath.size() ? hoverPath[k] : -1;
    const std::vector<MenuItem>& rows = levelItems(k);
    float y = p.y;
    for (size_t j = 0; j < rows.size(); ++j) {
      const MenuItem& row = rows[j];
      if (row.separator) {
        // Centred in the 8-high separator slot and inset 8 from each side of the panel.
        strokeHairline(context, t.line, left + 8.0f, oy + y + 4.0f, left + p.w - 8.0f, oy + y + 4.0f);
        y += kSeparatorHeight;
        continue;
      }
      if (hovered == static_cast<int32_t>(j)) {
        context.setFillStyle(t.line);
        context.fillRect(left, oy + y, p.w, kRowHeight);
      }
      if (t.regular != nullptr) {
        // The label gets popup coordinates and the canvas, whereas the context calls above add the
        // canvas origin themselves.
        t.regular->draw(canvas, row.label, p.x + kLabelInset, y + kBaseline, kLabelSize, labelColour(row, t));
      }
      // 12 in from the panel's right edge, at half the 26-high row.
      if (!row.submenu.empty()) drawChevron(context, t.mutedText, left + p.w - 12.0f, oy + y + 13.0f);
      y += kRowHeight;
    }
  }
}

}  // namespace vexo
