// Label drawing and description.
#include "toolkit/label.h"

#include "toolkit/canvas.h"
#include "toolkit/font.h"
#include "toolkit/theme.h"

#include <utility>

namespace vexo {

Label::Label(std::string labelId, std::string labelText)
    : Widget(std::move(labelId)), text(std::move(labelText)) {}

// The source is called anew on every use, so the text can change between calls.
std::string Label::currentText() const { return textSource ? textSource() : text; }

void Label::paint(Canvas& canvas, const Theme& theme) {
  const std::string shown = currentText();
  Font* face = bold && theme.bold != nullptr ? theme.bold : theme.regular;
  if (face == nullptr) return;
  // Vertical centre plus a third of the size; rect.h = 24 and size = 16 give 12 + 5.28 = 17.28.
  const float baseline = rect.h * 0.5f + 0.33f * size;
  switch (align) {
    case 0: face->draw(canvas, shown, 0.0f, baseline, size, theme.text); break;
    case 1: face->drawCentered(canvas, shown, rect.w * 0.5f, baseline, size, theme.text); break;
    case 2: face->drawRight(canvas, shown, rect.w, baseline, size, theme.text); break;
    default: break;
  }
}

// currentText runs twice, so a set source is called twice per description.
AccessInfo Label::access() const {
  AccessInfo info;
  info.role = kRoleStaticText;
  info.name = currentText();
  info.value = currentText();
  return info;
}

}  // namespace vexo
