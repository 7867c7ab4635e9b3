// Group panel drawing and description.
#include "toolkit/group.h"

#include "toolkit/canvas.h"
#include "toolkit/font.h"
#include "toolkit/theme.h"

#include <utility>

namespace vexo {

// The base is built before title, so the id copy is taken before the string is moved.
Group::Group(std::string groupTitle) : Widget(groupTitle), title(std::move(groupTitle)) {}

// An unframed group draws nothing, not even its title. The title uses bold when the theme has it,
// else regular; the separator at y = 22 spans the width less 10 on each side and is drawn even
// without a font.
void Group::paint(Canvas& canvas, const Theme& theme) {
  if (!framed) return;
  gfx::Context& context = canvas.context();
  const float ox = canvas.originX;
  const float oy = canvas.originY;
  context.setFillStyle(theme.surface);
  context.fillRoundRect(ox, oy, rect.w, rect.h, theme.radius, theme.radius);
  if (title.empty()) return;
  Font* face = theme.bold != nullptr ? theme.bold : theme.regular;
  if (face != nullptr) face->draw(canvas, title, 10.0f, 16.0f, 13.0f, theme.mutedText);
  context.setStrokeWidth(1.0);
  context.setStrokeCaps(gfx::StrokeCap::butt);
  context.setStrokeStyle(theme.line);
  context.strokeLine(ox + 10.0f, oy + 22.0f, ox + rect.w - 10.0f, oy + 22.0f);
}

AccessInfo Group::access() const {
  AccessInfo info;
  info.role = kRoleGroup;
  info.name = title;
  return info;
}

}  // namespace vexo
