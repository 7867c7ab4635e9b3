// Layout and drawing of the alert panel, and the default alert theme.
#include "popups/alert_panel.h"

#include "toolkit/canvas.h"
#include "toolkit/font.h"
#include "toolkit/label.h"

#include <memory>
#include <utility>

namespace vexo {

namespace {

// Layout metrics for the constructor; the panel's width and height come out in the same units.
constexpr float kMargin = 20.0f;
constexpr float kMinWidth = 340.0f;
constexpr float kTextSize = 14.0f;
constexpr float kTitleSize = 16.0f;
constexpr float kLineHeight = 20.0f;
constexpr float kButtonHeight = 32.0f;
constexpr float kButtonGap = 10.0f;
constexpr float kButtonPadding = 32.0f;
constexpr float kMinButtonWidth = 80.0f;

// Always yields at least one piece: empty text gives one empty string, and adjacent or trailing
// separators give empty pieces, as "a  b" split at blanks gives "a", "", "b".
std::vector<std::string> splitAt(const std::string& text, char separator) {
  std::vector<std::string> pieces;
  size_t start = 0;
  for (;;) {
    const size_t end = text.find(separator, start);
    if (end == std::string::npos) {
      pieces.push_back(text.substr(start));
      return pieces;
    }
    pieces.push_back(text.substr(start, end - start));
    start = end + 1;
  }
}

template <class W>
W* place(Widget& parent, std::unique_ptr<W> child, const Rect& r) {
  // The parent takes ownership; the returned pointer stays valid only while the parent holds the
  // child.
  W* raw = parent.add(std::move(child));
  raw->setRect(r);
  return raw;
}

}  // namespace

// Greedy wrapping. With measure giving 10 per character and wrapWidth 50, "aa bb cc" gives "aa bb"
// (50, which fits) and then "cc", because "aa bb cc" measures 80. An empty paragraph still yields
// one empty line, so blank lines in the message keep their height.
std::vector<std::string> AlertPanel::layoutMessage(const std::string& message, float wrapWidth,
                                                   const std::function<float(const std::string&)>& measure) {
  std::vector<std::string> lines;
  for (const std::string& paragraph : splitAt(message, '\n')) {
    std::string line;
    for (const std::string& word : splitAt(paragraph, ' ')) {
      if (line.empty()) {
        line = word;
        continue;
      }
      std::string candidate = line + " " + word;
      // The test is strict, so a candidate exactly as wide as wrapWidth stays on the line.
      if (measure(candidate) > wrapWidth) {
        lines.push_back(std::move(line));
        line = word;
      } else {
        line = std::move(candidate);
      }
    }
    lines.push_back(std::move(line));
  }
  return lines;
}

AlertPanel::AlertPanel(std::function<void(int32_t)> close, const Theme& theme, const Text& titleText,
                       const Text& message, const std::vector<DialogButton>& buttons)
    : Group(""), title(titleText.str()) {
  // Without a regular face every text measures zero, so each button gets the minimum width and
  // each paragraph stays on one line.
  const Font* face = theme.regular;
  const auto measure = [face](const std::string& text) {
    return face != nullptr ? face->measure(text, kTextSize, 1.0f) : 0.0f;
  };

  std::vector<float> widths;
  float row = 0.0f;
  for (const DialogButton& button : buttons) {
    float w = measure(button.label) + kButtonPadding;
    // A label measuring 30 gives 62, which is raised to 80.
    if (!(w >= kMinButtonWidth)) w = kMinButtonWidth;  // also when not a number
    widths.push_back(w);
    row += w;
  }
  // Two buttons of 80 and 100 give a row of 190. With the margins that makes 230, so the panel
  // takes the minimum width of 340 and the text width is 300.
  if (!buttons.empty()) row += kButtonGap * static_cast<float>(buttons.size() - 1);
  width = row + 2.0f * kMargin > kMinWidth ? row + 2.0f * kMargin : kMinWidth;
  const float textWidth = width - 2.0f * kMargin;

  float y = kMargin;
  if (!title.empty()) {
    auto label = std::make_unique<Label>(title, title);
    label->size = kTitleSize;
    label->bold = true;
    place(*this, std::move(label), {kMargin, kMargin, textWidth, 24.0f});
    // The title sits 24 high from y 20, so the message starts 6 below it.
    y = 50.0f;
  }
  for (const std::string& line : layoutMessage(message.str(), textWidth, measure)) {
    auto label = std::make_unique<Label>(line, line);
    label->size = kTextSize;
    place(*this, std::move(label), {kMargin, y, textWidth, kLineHeight});
    y += kLineHeight;
  }

  const float buttonTop = y + 14.0f;
  // Starting here makes the row end one margin before the right edge. With a width of 340 and a
  // row of 190, the first button starts at 130.
  float x = width - kMargin - row;
  for (size_t i = 0; i < buttons.size(); ++i) {
    const int32_t result = buttons[i].result;
    // Each lambda captures its own copy of close and of result, so every button reports its own
    // value; an empty close is skipped.
    auto button = std::make_unique<Button>(buttons[i].label, [close, result] {
      if (close) close(result);
    });
    Button* made = place(*this, std::move(button), {x, buttonTop, widths[i], kButtonHeight});
    // The first button is taken until a default one is met; of several defaults, the last one
    // wins.
    if (buttons[i].isDefault || defaultButton == nullptr) defaultButton = made;
    x += widths[i] + kButtonGap;
  }
  height = buttonTop + kButtonHeight + kMargin;
}

void AlertPanel::paint(Canvas& canvas, const Theme& theme) {
  gfx::Context& context = canvas.context();
  const float ox = canvas.originX;
  const float oy = canvas.originY;
  context.setFillStyle(theme.background);
  context.fillRect(ox, oy, width, height);
  context.setStrokeWidth(1.0);
  context.setStrokeCaps(gfx::StrokeCap::butt);
  context.setStrokeStyle(theme.line);
  // The half-unit inset keeps each 1-wide stroke wholly inside the panel's rectangle.
  const float left = ox + 0.5f;
  const float top = oy + 0.5f;
  const float right = ox + width - 0.5f;
  const float bottom = oy + height - 0.5f;
  context.strokeLine(left, top, right, top);
  context.strokeLine(left, bottom, right, bottom);
  context.strokeLine(left, top, left, bottom);
  context.strokeLine(right, top, right, bottom);
}

AccessInfo AlertPanel::access() const {
  AccessInfo info;
  info.role = kRoleGroup;
  // Screen readers see the panel as a group named by the title, which may be empty.
  info.name = title;
  return info;
}

Theme defaultAlertTheme() {
  Theme theme;
  theme.background = 0xff1b1e24;
  theme.surface = 0xff23262e;
  theme.line = 0xff3a3f4b;
  theme.accent = 0xff79c7a3;
  theme.text = 0xffe8e6df;
  theme.mutedText = 0xffb9b6ad;
  theme.focusRing = 0xff79c7a3;
  theme.auxColour = 0x80000000;
  theme.radius = 4.0f;
  theme.auxMetric = 2.0f;
  theme.focusWidth = 2.0f;
  theme.focusGap = 2.0f;
  // The bold face is asked for first.
  theme.bold = &boldFont();
  theme.regular = &regularFont();
  return theme;
}

}  // namespace vexo
