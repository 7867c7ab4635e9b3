// The alert panel's layout with the embedded faces: widths, wrapped lines, the button row,
// the default button, its description, and clicks that report each button's result.
#include "pixel_support.h"
#include "popups/alert_panel.h"
#include "root_support.h"
#include "tests/theme_values.h"

#include "toolkit/font.h"
#include "toolkit/label.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace vexo::testing {
namespace {

// Width of text in the regular face at size 14, used by the tests both to predict button widths
// and as the measure passed to layoutMessage.
float measure14(const std::string& text) { return regularFont().measure(text, 14.0f, 1.0f); }

// Buttons are neither default nor cancel unless asked.
DialogButton button(std::string label, int32_t result, bool isDefault = false, bool isCancel = false) {
  return {std::move(label), result, isDefault, isCancel};
}

// The callback adds each result to results only when a vector is given; with nullptr clicks are
// dropped.
std::unique_ptr<AlertPanel> makePanel(const std::string& title, const std::string& message,
                                      const std::vector<DialogButton>& buttons,
                                      std::vector<int32_t>* results = nullptr) {
  const Theme theme = defaultAlertTheme();
  return std::make_unique<AlertPanel>([results](int32_t r) { if (results) results->push_back(r); },
                                      theme, Text(title), Text(message), buttons);
}

void expectRect(const Widget& w, const Rect& expected) {
  EXPECT_FLOAT_EQ(w.rect.x, expected.x);
  EXPECT_FLOAT_EQ(w.rect.y, expected.y);
  EXPECT_FLOAT_EQ(w.rect.w, expected.w);
  EXPECT_FLOAT_EQ(w.rect.h, expected.h);
}

// Collects the text of every Label child in order: the title if there is one, then one per message
// line; buttons are not Labels and are skipped.
std::vector<std::string> labelTexts(const AlertPanel& panel) {
  std::vector<std::string> texts;
  for (const auto& child : panel.children) {
    if (const auto* label = dynamic_cast<const Label*>(child.get())) texts.push_back(label->text);
  }
  return texts;
}

// Vertical layout traced: title at 20 with height 24, message line at 50 with height 20, button
// row at 50+20+14 = 84 with height 32, and 84+32+20 = 136 for the panel; 340 wide leaves 300 for
// text, and the 80-wide button ends 20 from the right at x 240.
TEST(AlertPanel, TitleOneLineAndOkMakeTheSmallestPanel) {
  auto panel = makePanel("Saved", "The report was saved.", {button("OK", 0, true, true)});
  EXPECT_FLOAT_EQ(panel->width, 340);
  EXPECT_FLOAT_EQ(panel->height, 136);
  ASSERT_EQ(panel->children.size(), 3u);
  const auto* title = dynamic_cast<const Label*>(panel->children[0].get());
  ASSERT_NE(title, nullptr);
  EXPECT_EQ(title->text, "Saved");
  EXPECT_EQ(title->id, "Saved");
  EXPECT_TRUE(title->bold);
  EXPECT_FLOAT_EQ(title->size, 16);
  EXPECT_EQ(title->align, 0);
  expectRect(*title, {20, 20, 300, 24});
  const auto* line = dynamic_cast<const Label*>(panel->children[1].get());
  ASSERT_NE(line, nullptr);
  EXPECT_FALSE(line->bold);
  EXPECT_FLOAT_EQ(line->size, 14);
  expectRect(*line, {20, 50, 300, 20});
  expectRect(*panel->children[2], {240, 84, 80, 32});
  EXPECT_EQ(panel->defaultButton, panel->children[2].get());
  const AccessInfo info = panel->access();
  EXPECT_EQ(info.role, kRoleGroup);
  EXPECT_EQ(info.name, "Saved");
  // The panel reports a group named by its title and offers no actions of its own.
  EXPECT_TRUE(info.actions.empty());
}

TEST(AlertPanel, ButtonsTakeTheirMeasuredWidthsAndEndTwentyFromTheRight) {
  struct Case {
    std::vector<std::string> labels;
  };
  const Case cases[] = {{{"Retry", "Cancel"}}, {{"Cancel", "Don't save", "Save as copy"}}, {{"OK"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.labels.back());
    std::vector<DialogButton> buttons;
    std::vector<float> widths;
    // Starting at -10 makes the sum count one gap fewer than buttons: widths 80 and 90 give
    // -10+90+100 = 180 = 80+10+90.
    float row = -10.0f;
    for (size_t i = 0; i < c.labels.size(); ++i) {
      buttons.push_back(button(c.labels[i], static_cast<int32_t>(i)));
      // A button is its label's width plus 32, but never narrower than 80.
      widths.push_back(std::max(80.0f, measure14(c.labels[i]) + 32.0f));
      row += widths.back() + 10.0f;
    }
    auto panel = makePanel("Title", "Message", buttons);
    // The panel widens past 340 only when the row plus 20 on each side needs more.
    EXPECT_FLOAT_EQ(panel->width, std::max(340.0f, row + 40.0f));
    // The row is aligned right, so the first button starts its total width left of the right
    // margin.
    float x = panel->width - 20.0f - row;
    for (size_t i = 0; i < buttons.size(); ++i) {
      const Widget& made = *panel->children[2 + i];
      EXPECT_EQ(made.id, c.labels[i]);
      EXPECT_NEAR(made.rect.x, x, 1e-3);
      EXPECT_NEAR(made.rect.w, widths[i], 1e-3);
      EXPECT_FLOAT_EQ(made.rect.y, 84);
      x += widths[i] + 10.0f;
    }
    // After the loop x sits one gap past the last button, which must end 20 from the right.
    EXPECT_NEAR(x - 10.0f, panel->width - 20.0f, 1e-3);
  }
}

TEST(AlertPanel, ThreeWideButtonsStartTwentyFromTheLeft) {
  auto panel = makePanel("", "", {button("Cancel", 0), button("Don't save", 1), button("Save as copy", 2)});
  // Cancel is counted at the 80 minimum, the other two at their measured widths, and 20 covers the
  // two gaps; the assertion makes sure the panel really grows past 340, so the row starts at the
  // left margin.
  const float n = 80.0f + (measure14("Don't save") + 32.0f) + (measure14("Save as copy") + 32.0f) + 20.0f;
  ASSERT_GT(n + 40.0f, 340.0f);
  EXPECT_NEAR(panel->width, n + 40.0f, 1e-3);
  // With an empty title there is no title label, so children[0] is the empty message line and the
  // buttons start at children[1]; the second sits at 20+80+10 = 110.
  EXPECT_FLOAT_EQ(panel->children[1]->rect.x, 20);
  EXPECT_FLOAT_EQ(panel->children[2]->rect.x, 110);
  EXPECT_NEAR(panel->children[3]->rect.x, 110 + measure14("Don't save") + 32.0f + 10.0f, 1e-3);
}

// Without a title everything moves up by 30: the message at 20, the button at 20+20+14 = 54, and
// 54+32+20 = 106 for the panel.
TEST(AlertPanel, WithoutATitleTheMessageStartsAtTwenty) {
  auto panel = makePanel("", "One line.", {button("OK", 0)});
  ASSERT_EQ(panel->children.size(), 2u);
  expectRect(*panel->children[0], {20, 20, 300, 20});
  expectRect(*panel->children[1], {240, 54, 80, 32});
  EXPECT_FLOAT_EQ(panel->height, 106);
  EXPECT_EQ(panel->access().name, "");
}

TEST(AlertPanel, AnEmptyMessageStillHasOneLine) {
  auto panel = makePanel("Title", "", {button("OK", 0)});
  EXPECT_EQ(labelTexts(*panel), (std::vector<std::string>{"Title", ""}));
  // An empty message still takes one 20-high line, so the button row stays at 84 and the height at
  // 136.
  EXPECT_FLOAT_EQ(panel->children[2]->rect.y, 50 + 34);
  EXPECT_FLOAT_EQ(panel->height, 136);
}

TEST(AlertPanel, LineFeedsSplitParagraphsAndEmptyOnesStay) {
  auto panel = makePanel("", "a\n\nb", {button("OK", 0)});
  EXPECT_EQ(labelTexts(*panel), (std::vector<std::string>{"a", "", "b"}));
  // Three lines at 20, 40 and 60, so the button row is at 60+20+14 = 94; the empty middle line is
  // kept as a Label.
  EXPECT_FLOAT_EQ(panel->children[2]->rect.y, 60);
  EXPECT_FLOAT_EQ(panel->children[3]->rect.y, 94);
}

TEST(AlertPanel, WrapsAtTheWrapWidthOfThePanel) {
  // Words that fill more than 300 units: the message wraps into lines that each fit.
  const std::string message =
      "Every control of the device was recorded. Save the report now or send it by mail later.";
  auto panel = makePanel("", message, {button("OK", 0)});
  const std::vector<std::string> lines = labelTexts(*panel);
  ASSERT_GE(lines.size(), 2u);
  std::string joined;
  for (size_t i = 0; i < lines.size(); ++i) {
    // Each line fits the 300 wide text area, and adding the next line's first word would not, so
    // wrapping fills each line as far as it can.
    EXPECT_LE(measure14(lines[i]), 300.0f);
    if (i + 1 < lines.size()) {
      const std::string next = lines[i + 1].substr(0, lines[i + 1].find(' '));
      EXPECT_GT(measure14(lines[i] + " " + next), 300.0f);  // the next word did not fit
    }
    joined += (i == 0 ? "" : " ") + lines[i];
  }
  // Joined with single blanks the lines give back the message, so only the blank at each break is
  // dropped.
  EXPECT_EQ(joined, message);
}

TEST(AlertPanelMessage, ALineThatMeasuresExactlyTheWrapWidthFits) {
  // A line exactly as wide as the limit is kept whole; 0.01 less forces the last word onto a new
  // line.
  const float exact = measure14("Keep both files");
  EXPECT_EQ(AlertPanel::layoutMessage("Keep both files", exact, measure14),
            std::vector<std::string>{"Keep both files"});
  EXPECT_EQ(AlertPanel::layoutMessage("Keep both files", exact - 0.01f, measure14),
            (std::vector<std::string>{"Keep both", "files"}));
}

TEST(AlertPanelMessage, AnOverlongWordStandsAloneUnbroken) {
  // An 80-letter word wider than 300 gets a line of its own unbroken, and its label is still given
  // the 300 wide text area.
  const std::string word(80, 'W');
  ASSERT_GT(measure14(word), 300.0f);
  EXPECT_EQ(AlertPanel::layoutMessage("before " + word + " after", 300.0f, measure14),
            (std::vector<std::string>{"before", word, "after"}));
  auto panel = makePanel("", word, {button("OK", 0)});
  EXPECT_FLOAT_EQ(panel->children[0]->rect.w, 300);
}

TEST(AlertPanelMessage, BlanksAndCarriageReturnsAreKept) {
  // A measure of zero never wraps, so these cases show only how text is split: runs of blanks and
  // a trailing blank stay, a carriage return stays at the end of its line, and an empty text or a
  // lone line feed gives one or two empty lines.
  const auto none = [](const std::string&) { return 0.0f; };
  EXPECT_EQ(AlertPanel::layoutMessage("a  b ", 300.0f, none), std::vector<std::string>{"a  b "});
  EXPECT_EQ(AlertPanel::layoutMessage("a\r\nb", 300.0f, none), (std::vector<std::string>{"a\r", "b"}));
  EXPECT_EQ(AlertPanel::layoutMessage("", 300.0f, none), std::vector<std::string>{""});
  EXPECT_EQ(AlertPanel::layoutMessage("\n", 300.0f, none), (std::vector<std::string>{"", ""}));
}

// With no default button the first button is chosen, children[1] here because the empty message
// line is children[0].
TEST(AlertPanel, TheLastDefaultButtonWinsAndWithoutOneTheFirst) {
  auto twoDefaults = makePanel("", "", {button("A", 0, true), button("B", 1), button("C", 2, true)});
  EXPECT_EQ(twoDefaults->defaultButton, twoDefaults->children.back().get());
  auto noDefault = makePanel("", "", {button("A", 0), button("B", 1)});
  EXPECT_EQ(noDefault->defaultButton, noDefault->children[1].get());
}

TEST(AlertPanel, EachButtonReportsItsOwnResult) {
  std::vector<int32_t> results;
  // Children 2 and 3 are Later (7) and Now (-3); the loop clicks Now first, so the results come in
  // the order -3, 7.
  auto owned = makePanel("Title", "Message", {button("Later", 7), button("Now", -3, true)}, &results);
  const Size size{owned->width, owned->height};
  AlertPanel* panel = owned.get();
  FakeClock clock;
  Root root(std::move(owned), size, programTheme(), 1.0f, 1.0f);
  for (size_t i : {size_t{3}, size_t{2}}) {
    const Rect r = panel->children[i]->globalRect();
    // Moves the last release far into the past before each click, so the timing of the previous
    // click has no bearing on this one.
    root.lastReleaseMs = -1e9;
    click(root, r.x + r.w * 0.5f, r.y + r.h * 0.5f);
  }
  EXPECT_EQ(results, (std::vector<int32_t>{-3, 7}));
}

// The alert's default theme is checked against the same values as the program's theme.
TEST(AlertPanel, TheDefaultThemeIsTheProgramsOwn) { expectProgramThemeValues(defaultAlertTheme()); }

}  // namespace
}  // namespace vexo::testing
