// The report pane: its byte-wise wrapping, the scroll limit and the scroll marks.
#include "app/widgets/text_pane.h"

#include "tests/app/widget_harness.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vexospende::ui::TextPane;

// The width w fits "aaaa bbbb" at size 13 with half a pixel to spare, so a third word moves to a
// new line at the last blank. A line feed always ends a line, even an empty one, but a trailing
// feed adds no line. A line with no blank after its first byte grows past w, and leading blanks
// are kept.
TEST(TextPaneWrap, BreaksTooWideLinesAtTheirLastBlank) {
    const vexo::Font& font = vexo::regularFont();
    const float w = font.measure("aaaa bbbb", 13.0f, 1.0f) + 0.5f;
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::vector<Case> cases = {
        {"fits", "aaaa bbbb", {"aaaa bbbb"}},
        {"breaks at the last blank", "aaaa bbbb cccc", {"aaaa bbbb", "cccc"}},
        {"blanks are kept", "  {\n    \"a\": 1", {"  {", "    \"a\": 1"}},
        {"line feeds end lines, also empty ones", "a\n\nb\n", {"a", "", "b"}},
        {"no blank: the line keeps growing", "aaaaaaaaaaaaaaaaaaaaaaaaa", {"aaaaaaaaaaaaaaaaaaaaaaaaa"}},
        {"a blank at the very start is no break", " aaaaaaaaaaaaaaaaaaaaaaaa", {" aaaaaaaaaaaaaaaaaaaaaaaa"}},
        {"incomplete sequence at the end", "aaaa bbbb \xC3", {"aaaa bbbb", "\xC3"}},
        {"two-byte characters stay whole", "\xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9 \xC3\xA9\xC3\xA9\xC3\xA9"
                                           " \xC3\xA9\xC3\xA9\xC3\xA9",
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::string> lines = TextPane::wrapLines(font, c.text, 13.0f, w, 1.0f);
        // An empty expected list skips the exact comparison, so the two-byte case is checked only
        // by the loop below.
        if (!c.lines.empty()) {
            EXPECT_EQ(lines, c.lines);
        }
        for (const std::string& line : lines) {
            // Every line is whole UTF-8 unless the text itself was cut.
            if (c.text.back() != '\xC3') {
                // A line that starts with a byte of the form 10xxxxxx would mean a character was
                // split at the break. An empty line is tested as 'a' so that it passes.
                EXPECT_NE(static_cast<unsigned char>(line.empty() ? 'a' : line.front()) & 0xC0, 0x80u);
            }
        }
    }
}

class TextPaneTest : public ::testing::Test {
protected:
    void SetUp() override {
        pane = harness.place(std::make_unique<TextPane>(), {16.0f, 152.0f, 868.0f, 292.0f});
        for (int i = 0; i < 100; ++i) {
            pane->text += "line " + std::to_string(i) + "\n";
        }
    }

    bool marked(const char* mark) {
        vexospende::testing::TextRecorder recorder;
        harness.paint();
        return recorder.find(mark) != nullptr;
    }

    vexospende::testing::WidgetHarness harness;
    TextPane* pane = nullptr;
};

// Painting fills lineCount. One wheel notch down (amount -1) scrolls 57, which is three lines of
// 19. Forty more notches hit the limit, the content height less the view. A large upward amount
// clamps back to 0, and a press inside the pane is not consumed.
TEST_F(TextPaneTest, WheelScrollsThreeLinesUpToTheEnd) {
    harness.paint();
    EXPECT_EQ(pane->lineCount, 100);
    harness.wheel(400.0f, 300.0f, -1.0f);
    EXPECT_FLOAT_EQ(pane->scroll, 57.0f);
    for (int i = 0; i < 40; ++i) {
        harness.wheel(400.0f, 300.0f, -1.0f);
    }
    EXPECT_FLOAT_EQ(pane->scroll, 1622.0f); // 19 x 100 + 14 - 292
    harness.wheel(400.0f, 300.0f, 100.0f);
    EXPECT_FLOAT_EQ(pane->scroll, 0.0f);
    EXPECT_FALSE(pane->onPointer({vexo::kPointerPress, 10.0f, 10.0f}));
}

// At scroll 0 there is no up mark, and at 0.6 there is one. The down mark shows at 1621.4 but not
// at 1621.5, just under the 1622 limit. Short text that fits the pane shows neither mark.
TEST_F(TextPaneTest, MarksShowWhereMoreTextIs) {
    EXPECT_FALSE(marked("^"));
    EXPECT_TRUE(marked("v"));
    pane->scroll = 0.6f;
    EXPECT_TRUE(marked("^"));
    pane->scroll = 1621.4f;
    EXPECT_TRUE(marked("v"));
    pane->scroll = 1621.5f;
    EXPECT_FALSE(marked("v"));

    pane->text = "short";
    pane->scroll = 0.0f;
    EXPECT_FALSE(marked("v"));
    EXPECT_FALSE(marked("^"));
}

TEST_F(TextPaneTest, DrawsOnlyTheLinesInView) {
    pane->scroll = 190.0f; // line 10 sits at baseline 24, line 9 at 5, line 8 above the top
    vexospende::testing::TextRecorder recorder;
    harness.paint();
    EXPECT_EQ(recorder.find("line 8"), nullptr);
    ASSERT_NE(recorder.find("line 9"), nullptr);
    EXPECT_EQ(recorder.find("line 9")->colour, 0xff7dffa8u);
    EXPECT_NE(recorder.find("line 25"), nullptr); // baseline 309, within one line below the foot
    EXPECT_EQ(recorder.find("line 26"), nullptr);
    EXPECT_EQ(pane->access().name, "Result");
}

} // namespace
