// The content of an alert: a bold title, the message wrapped into lines and a right-aligned
// row of buttons, each closing the dialog with its own result; and the alerts' own theme.
#pragma once

#include "popups/dialog_button.h"
#include "prefs/text.h"
#include "toolkit/button.h"
#include "toolkit/group.h"
#include "toolkit/theme.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace vexo {

class AlertPanel : public Group {
 public:
  // `close` receives the result of the button that was clicked.
  AlertPanel(std::function<void(int32_t)> close, const Theme& theme, const Text& title,
             const Text& message, const std::vector<DialogButton>& buttons);
  ~AlertPanel() override = default;

  void paint(Canvas& canvas, const Theme& theme) override;
  AccessInfo access() const override;

  // Words between single blanks, paragraphs between line feeds; a line grows while it
  // measures no more than `wrapWidth`. A word wider than that stands alone, unbroken.
  static std::vector<std::string> layoutMessage(const std::string& message, float wrapWidth,
                                                const std::function<float(const std::string&)>& measure);

  float width = 0.0f;
  float height = 0.0f;
  std::string title;
  Button* defaultButton = nullptr;
};

// The colours and metrics an alert paints with unless it is given a theme of its own.
Theme defaultAlertTheme();

}  // namespace vexo
