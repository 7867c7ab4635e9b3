// Texts from a source: sizes, tones, the wrap rule and how many lines fit.
#include "app/widgets/words.h"

#include "tests/app/widget_harness.h"
#include "toolkit/canvas.h"
#include "toolkit/gfx/context.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using vexospende::ui::Words;

// Wraps the text in a lambda that holds its own copy, so the widget reads the same string on every
// call and the argument need not outlive it.
std::unique_ptr<Words> words(std::string text, float size, int tone, bool bold, bool wrap) {
    return std::make_unique<Words>([text] { return text; }, size, tone, bold, wrap);
}

TEST(WordsWrap, FollowsTheWrapRule) {
    const vexo::Font& font = vexo::regularFont();
    // The width of one four-letter word at the same font, size 14 and scale 1 that the wrap call
    // below uses, so the case widths are set relative to real glyph widths.
    const float word = font.measure("aaaa", 14.0f, 1.0f);
    struct Case {
        const char* name;
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    // With width word + 1 there is no room for a blank and a second word, so each word gets its
    // own line. With 2 * word + 8 two words and their blank fit but not a third. A word wider than
    // the width is not broken and takes a line of its own.
    const Case cases[] = {
        {"runs of blanks collapse", "one  two", 500.0f, {"one two"}},
        {"leading blanks vanish", "   one", 500.0f, {"one"}},
        {"line feed first gives an empty line", "\nabc", 500.0f, {"", "abc"}},
        {"two line feeds", "a\n\nb", 500.0f, {"a", "", "b"}},
        {"trailing line feed", "a\n", 500.0f, {"a"}},
        {"one word per line", "aaaa aaaa aaaa", word + 1.0f, {"aaaa", "aaaa", "aaaa"}},
        {"two words fit", "aaaa aaaa aaaa", 2.0f * word + 8.0f, {"aaaa aaaa", "aaaa"}},
        {"a long word stands alone", "a aaaaaaaaaaaaaaaa b", word, {"a", "aaaaaaaaaaaaaaaa", "b"}},
        {"empty", "", 100.0f, {}},
    };
    for (const Case& c : cases) {
        // Names the failing case in the report, since all cases share one EXPECT.
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Words::wrapLines(font, c.text, 14.0f, c.width, 1.0f), c.lines);
    }
}

TEST(WordsPaint, SizeIsAtLeastThirteen) {
    vexospende::testing::WidgetHarness harness;
    // Asks for size 10; the widget raises both its stored size and the size of the painted text to
    // 13.
    Words* small = harness.place(words("tiny", 10.0f, 0, false, false), {10.0f, 10.0f, 200.0f, 20.0f});
    EXPECT_FLOAT_EQ(small->size, 13.0f);
    vexospende::testing::TextRecorder recorder;
    harness.paint();
    ASSERT_NE(recorder.find("tiny"), nullptr);
    EXPECT_FLOAT_EQ(recorder.find("tiny")->size, 13.0f);
}

TEST(WordsPaint, ToneChoosesTheColour) {
    // Colours for tones 0 to 5, in order; tone 5 is expected to match tone 0.
    const std::uint32_t expected[] = {0xffe8e6df, 0xffb9b6ad, 0xff79c7a3, 0xffe3b45a, 0xffe58b7a, 0xffe8e6df};
    vexospende::testing::WidgetHarness harness;
    for (int tone = 0; tone < 6; ++tone) {
        // Each box sits 24 units below the one before and is 22 high, so no two boxes overlap.
        // Only tone 2 is bold.
        harness.place(words("tone " + std::to_string(tone), 14.0f, tone, tone == 2, false),
                      {10.0f, 10.0f + 24.0f * tone, 200.0f, 22.0f});
    }
    vexospende::testing::TextRecorder recorder;
    harness.paint();
    for (int tone = 0; tone < 6; ++tone) {
        SCOPED_TRACE(tone);
        const vexo::TextDrawInfo* drawn = recorder.find("tone " + std::to_string(tone));
        ASSERT_NE(drawn, nullptr);
        EXPECT_EQ(drawn->colour, expected[tone]);
    }
}

TEST(WordsPaint, WrappedLinesStopBelowTheHeight) {
    vexospende::testing::WidgetHarness harness;
    // One word plus one unit, so each word of the text wraps onto its own line.
    const float width = vexo::regularFont().measure("aaaa", 14.0f, 1.0f) + 1.0f;
    harness.place(words("aaaa aaaa aaaa", 14.0f, 0, false, true), {10.0f, 10.0f, width, 40.0f});
    vexospende::testing::TextRecorder recorder;
    harness.paint();
    // Baselines 15 and 34.6 are drawn; 54.2 lies more than one size below the height of 40.
    ASSERT_EQ(recorder.texts.size(), 2u);
    // The gap between baselines is 19.6, which is 1.4 times the size of 14. The tolerance is one
    // unit.
    EXPECT_NEAR(recorder.texts[1].bounds.y - recorder.texts[0].bounds.y, 19.6f, 1.0f);
}

TEST(WordsPaint, WrapIntoDrawsEveryLine) {
    vexospende::testing::WidgetHarness harness;
    vexo::gfx::Image image(200, 200, vexo::gfx::Format::prgb32);
    vexo::gfx::Context context(image);
    vexo::Canvas canvas(context, 1.0f);
    vexospende::testing::TextRecorder recorder;
    const float width = vexo::regularFont().measure("aaaa", 14.0f, 1.0f) + 1.0f;
    // The width fits one word, so the ten words give ten lines. This call is not given a height.
    Words::wrapInto(canvas, *harness.root->theme, "aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa aaaa", 14.0f, 0.0f,
                    0.0f, width, 0xffffffff);
    EXPECT_EQ(recorder.texts.size(), 10u); // down to 140 units, past the image's edge
}

TEST(WordsAccess, ReadsTheSource) {
    // The widget is built directly, not placed in a harness; access() reads the source text for
    // both the name and the value.
    Words w([] { return std::string("Privacy"); }, 14.0f, 2, true, false);
    const vexo::AccessInfo info = w.access();
    EXPECT_EQ(info.role, vexo::kRoleStaticText);
    EXPECT_EQ(info.name, "Privacy");
    EXPECT_EQ(info.value, "Privacy");
    EXPECT_FALSE(w.focusable);
}

} // namespace
