// The text field through a Root: caret movement by characters, selection by keys and pointer,
// editing, the clipboard, drops, and what it paints.
#include "app/widgets/input.h"

#include "app/widgets/text_edit.h"
#include "tests/app/caret_reference.h"
#include "tests/app/widget_harness.h"
#include "tests/toolkit/pixel_support.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using vexospende::testing::caretByMeasuringEveryPrefix;
using vexospende::ui::Input;

// The field's top-left corner in root coordinates; every pointer position and pixel probe below is
// offset by these.
constexpr float kLeft = 100.0f;
constexpr float kTop = 50.0f;

class InputTest : public ::testing::Test {
protected:
    void SetUp() override {
        input = harness.place(std::make_unique<Input>("name", "Device name"), {kLeft, kTop, 300.0f, 36.0f});
        // Counts onChange calls, which the tests use to check that only real edits are reported.
        input->onChange = [this] { ++changes; };
        harness.focus(input);
    }

    // Writes the fields directly, without editing, so onChange is not called; the default anchor,
    // kNoAnchor, means that nothing is selected.
    void setText(const std::string& text, std::size_t caret, std::size_t anchor = Input::kNoAnchor) {
        input->text = text;
        input->caret = caret;
        input->anchor = anchor;
    }

    // The root x of the caret position n once the field has been painted.
    float xOf(std::size_t n) const {
        // Uses scale 1, so it matches what is painted only after a paint at the default scale.
        return kLeft + input->caretOffset(n, 1.0f, vexo::regularFont());
    }

    vexospende::testing::WidgetHarness harness;
    Input* input = nullptr;
    int changes = 0;
};

TEST_F(InputTest, MovesAndDeletesWholeCharacters) {
    // The text is three bytes but two characters, so Left from byte 3 lands on byte 1, skipping
    // both bytes of the e acute.
    setText("a\xC3\xA9", 3); // a, e acute
    harness.key(vexo::kHostKeyLeft);
    EXPECT_EQ(input->caret, 1u);
    harness.key(vexo::kHostKeyRight);
    EXPECT_EQ(input->caret, 3u);
    harness.key(vexo::kHostKeyBackspace);
    EXPECT_EQ(input->text, "a");
    EXPECT_EQ(input->caret, 1u);
    EXPECT_EQ(changes, 1);
    harness.key(vexo::kHostKeyHome);
    harness.key(vexo::kHostKeyDelete);
    EXPECT_EQ(input->text, "");
    EXPECT_EQ(changes, 2);
}

// An edit that changes nothing does not call onChange.
TEST_F(InputTest, BackspaceAtTheStartAndDeleteAtTheEndChangeNothing) {
    setText("ab", 0);
    harness.key(vexo::kHostKeyBackspace);
    setText("ab", 2);
    harness.key(vexo::kHostKeyDelete);
    EXPECT_EQ(input->text, "ab");
    EXPECT_EQ(changes, 0);
}

TEST_F(InputTest, ShiftExtendsTheSelectionAndArrowsCollapseIt) {
    setText("abc", 0);
    harness.key(vexo::kHostKeyRight, true);
    harness.key(vexo::kHostKeyRight, true);
    EXPECT_EQ(input->anchor, 0u);
    EXPECT_EQ(input->caret, 2u);
    // A plain Left with a selection collapses it to the selection's start, 0, rather than moving
    // the caret back one to 1.
    harness.key(vexo::kHostKeyLeft);
    EXPECT_EQ(input->caret, 0u);
    EXPECT_EQ(input->anchor, Input::kNoAnchor);

    harness.key(vexo::kHostKeyEnd, true);
    EXPECT_EQ(input->anchor, 0u);
    EXPECT_EQ(input->caret, 3u);
    // A plain Right at the end collapses the selection to its end and stays at 3.
    harness.key(vexo::kHostKeyRight);
    EXPECT_EQ(input->caret, 3u);
    EXPECT_EQ(input->anchor, Input::kNoAnchor);
    EXPECT_EQ(changes, 0);
}

TEST_F(InputTest, TypingReplacesTheSelection) {
    // Caret 3 and anchor 1 select "bc"; the typed X replaces both letters and leaves the caret
    // after itself at 2.
    setText("abcd", 3, 1);
    harness.type('X');
    EXPECT_EQ(input->text, "aXd");
    EXPECT_EQ(input->caret, 2u);
    EXPECT_EQ(input->anchor, Input::kNoAnchor);
    harness.type(0x20AC); // euro sign, three bytes
    harness.type(0x1F3B9); // four bytes
    EXPECT_EQ(input->text, "aX\xE2\x82\xAC\xF0\x9F\x8E\xB9" "d");
    // The caret advances by the encoded length of each character: 2 + 3 + 4 = 9.
    EXPECT_EQ(input->caret, 9u);
    EXPECT_EQ(changes, 3);
}

TEST_F(InputTest, SelectAllThenDeleteEmptiesTheFieldWithOneChange) {
    setText("hello", 2);
    // Select all only changes the selection, so the counter stays at 0.
    harness.shortcut('a');
    EXPECT_EQ(changes, 0);
    harness.key(vexo::kHostKeyDelete);
    EXPECT_EQ(input->text, "");
    EXPECT_EQ(changes, 1);
}

TEST_F(InputTest, OneSpaceBarPressGivesOneBlank) {
    setText("ab", 1);
    harness.spaceBar();
    EXPECT_EQ(input->text, "a b");
    EXPECT_EQ(input->caret, 2u);
    EXPECT_EQ(changes, 1);
}

TEST_F(InputTest, ControlCharactersNeverEnter) {
    setText("ab", 1);
    // C0 controls, DEL, C1 controls, a surrogate and a value beyond the Unicode range are all
    // rejected.
    for (const std::uint32_t c : {0x01u, 0x07u, 0x1Bu, 0x1Fu, 0x7Fu, 0x85u, 0x9Fu, 0xD800u, 0x110000u}) {
        SCOPED_TRACE(c);
        harness.type(c);
    }
    EXPECT_EQ(input->text, "ab");
    EXPECT_EQ(changes, 0);
}

TEST_F(InputTest, PasteTurnsLineBreaksAndTabsIntoBlanks) {
    setText("", 0);
    harness.clipboard = "a\tb\r\nc";
    harness.shortcut('v');
    // Each of CR and LF becomes its own blank, so "\r\n" turns into two blanks and the text is 6
    // bytes long.
    EXPECT_EQ(input->text, "a b  c");
    EXPECT_EQ(input->caret, 6u);
    EXPECT_EQ(changes, 1);

    // Unlike tabs and line breaks, these control characters are dropped rather than replaced, so
    // only x and y arrive.
    harness.clipboard = "\x01x\x7F\xC2\x85y"; // a C0 control, DEL, the C1 control NEL
    // Shift+Insert pastes, as Ctrl+V does.
    harness.key(vexo::kHostKeyInsert, true);
    EXPECT_EQ(input->text, "a b  cxy");
    EXPECT_EQ(changes, 2);
}

TEST_F(InputTest, PasteIsCutToOneKilobyteAtACharacterBoundary) {
    setText("", 0);
    // 1023 ASCII bytes and then two-byte characters: the character across the limit goes.
    harness.clipboard = std::string(1023, 'x') + "\xC3\xA9\xC3\xA9";
    harness.shortcut('v');
    EXPECT_EQ(input->text, std::string(1023, 'x'));
    harness.clipboard = std::string(1 << 20, 'y');
    harness.shortcut('v');
    // A paste of a megabyte adds exactly kMaxInsertBytes of it.
    EXPECT_EQ(input->text.size(), 1023u + vexospende::ui::kMaxInsertBytes);
}

TEST_F(InputTest, CopyAndCutGoThroughTheClipboardHook) {
    // Anchor 4 and caret 1 select "ell", the bytes between them.
    setText("hello", 1, 4);
    harness.shortcut('c');
    EXPECT_EQ(harness.clipboard, "ell");
    EXPECT_EQ(input->text, "hello");
    harness.key(vexo::kHostKeyDelete, true); // Shift+Delete cuts
    EXPECT_EQ(harness.clipboard, "ell");
    EXPECT_EQ(input->text, "ho");
    EXPECT_EQ(changes, 1);

    harness.clipboardWrites = 0;
    harness.shortcut('c'); // nothing selected: the clipboard keeps its text
    harness.shortcut('x');
    EXPECT_EQ(harness.clipboardWrites, 0);
    EXPECT_EQ(changes, 2);

    // Anchor 2 and caret 0 select "he".
    setText("hello", 0, 2);
    harness.key(vexo::kHostKeyInsert, false, true); // Ctrl+Insert copies
    EXPECT_EQ(harness.clipboard, "he");
    harness.shortcut('X'); // only the lower-case letters are shortcuts
    EXPECT_EQ(input->text, "hello");
}

TEST_F(InputTest, WithoutHooksTheClipboardIsLeftAlone) {
    // With both clipboard hooks emptied, copy and paste do nothing, and the same holds for a field
    // that is not placed in any Root.
    harness.root->clipboardText = {};
    harness.root->setClipboardText = {};
    setText("abc", 0, 3);
    harness.shortcut('c');
    harness.shortcut('v');
    EXPECT_EQ(input->text, "abc");
    Input loose("loose", "");
    loose.text = "abc";
    loose.anchor = 0;
    loose.caret = 3;
    loose.copySelection();
    loose.paste();
    EXPECT_EQ(loose.text, "abc");
}

TEST_F(InputTest, BackspaceAfterAnEmptySelectionSelectsNothing) {
    setText("abc", 2);
    harness.key(vexo::kHostKeyLeft, true);
    // Shift+Left then Shift+Right leaves anchor and caret both at 2, an empty selection.
    harness.key(vexo::kHostKeyRight, true); // anchor and caret both at 2
    // An empty selection counts as none, so Backspace deletes the b and clears the anchor, and the
    // X that follows is inserted rather than replacing anything.
    harness.key(vexo::kHostKeyBackspace);
    EXPECT_EQ(input->text, "ac");
    EXPECT_EQ(input->anchor, Input::kNoAnchor);
    harness.type('X');
    EXPECT_EQ(input->text, "aXc");
}

TEST_F(InputTest, PositionsPastTheEndCountAsTheEnd) {
    // Caret 40 and anchor 50 are both taken as 2, the end of "ab", so there is no selection and
    // Left moves from 2 to 1.
    setText("ab", 40, 50);
    harness.key(vexo::kHostKeyLeft);
    EXPECT_EQ(input->caret, 1u);
    setText("ab", 40);
    harness.type('c');
    EXPECT_EQ(input->text, "abc");
    EXPECT_EQ(input->caret, 3u);
}

TEST_F(InputTest, EnterCallsOnEnterAndOtherKeysPassOn) {
    int enters = 0;
    input->onEnter = [&] { ++enters; };
    int unhandled = 0;
    // Keys the field does not handle reach the root's keyHook: Up, Escape, a plain Insert and
    // Ctrl+Q make 4, while Enter goes to onEnter instead.
    harness.root->keyHook = [&](const vexo::KeyEvent&) { ++unhandled; };
    setText("ab", 1);
    harness.key(vexo::kHostKeyEnter);
    EXPECT_EQ(enters, 1);
    harness.key(vexo::kHostKeyUp);
    harness.key(vexo::kHostKeyEscape);
    harness.key(vexo::kHostKeyInsert);
    harness.shortcut('q');
    EXPECT_EQ(unhandled, 4);
    EXPECT_EQ(input->text, "ab");
}

TEST_F(InputTest, PointerPlacesTheCaretAndDragsASelection) {
    setText("abcdef", 0);
    harness.paint();
    // Half a unit right of boundary 2 still gives 2, and a press sets the anchor there too.
    harness.press(xOf(2) + 0.5f, kTop + 18.0f);
    EXPECT_EQ(input->caret, 2u);
    EXPECT_EQ(input->anchor, 2u);
    harness.move(xOf(5) - 0.5f, kTop + 18.0f);
    harness.release(xOf(5) - 0.5f, kTop + 18.0f);
    EXPECT_EQ(input->anchor, 2u);
    EXPECT_EQ(input->caret, 5u);

    // A Shift press moves only the caret, to 1, and keeps the anchor at 2.
    harness.press(xOf(1), kTop + 18.0f, 0, true); // Shift keeps the anchor
    harness.release(xOf(1), kTop + 18.0f);
    EXPECT_EQ(input->anchor, 2u);
    EXPECT_EQ(input->caret, 1u);

    harness.click(xOf(3), kTop + 18.0f); // a plain click leaves no selection
    EXPECT_EQ(input->caret, 3u);
    EXPECT_EQ(input->anchor, Input::kNoAnchor);
    // A press past the end of the text puts the caret at the end, 6.
    harness.click(kLeft + 290.0f, kTop + 18.0f);
    EXPECT_EQ(input->caret, 6u);
    EXPECT_EQ(changes, 0);
}

TEST_F(InputTest, BetweenTwoCharactersTheEarlierBoundaryWins) {
    setText("ab", 0);
    harness.paint();
    const float middle = (xOf(1) + xOf(2)) / 2.0f;
    // A position exactly halfway between boundaries 1 and 2 goes to the earlier one, 1, and a
    // position left of the text gives 0.
    EXPECT_EQ(input->caretAt(middle - kLeft), 1u);
    EXPECT_EQ(input->caretAt(-50.0f), 0u);
    Input unpainted("u", "");
    unpainted.text = "abc";
    // A field that was never painted answers any position with the end of its text, here 3.
    EXPECT_EQ(unpainted.caretAt(0.0f), 3u);
}

TEST_F(InputTest, CaretLandsWhereMeasuringEveryPrefixPutsIt) {
    // The cases cover kerning pairs, multi-byte characters, a line break, broken UTF-8 and the
    // empty string.
    const std::string texts[] = {
        "AVATAR To Wave, LT-Yo. ff",
        "Zo\xC3\xAB \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE2\x82\xAC" "5 \xF0\x9F\x8E\xB9 Keys",
        "line\nbreak AV",
        // Broken UTF-8: a lead byte before ASCII, stray continuations, a cut sequence at the end.
        "\xC3" "A\x80\x80V \xF0" "ab\xE2\x82",
        "",
    };
    for (const float scale : {1.0f, 1.5f, 0.5f, 2.0f}) {
        harness.paint(scale);
        // caretAt takes no scale, so the field must have kept the scale of the last paint in
        // paintScale for both sides to measure alike.
        ASSERT_EQ(input->paintScale, scale);
        for (const std::string& text : texts) {
            SCOPED_TRACE(text + " at scale " + std::to_string(scale));
            input->text = text;
            const float end = input->caretOffset(text.size(), scale, vexo::regularFont());
            // Sweeps in steps of a quarter unit, from 5 units left of the text to 10 units past
            // its end.
            for (float x = -5.0f; x < end + 10.0f; x += 0.25f) {
                ASSERT_EQ(input->caretAt(x), caretByMeasuringEveryPrefix(*input, x)) << "x " << x;
            }
            // Exactly on each boundary, and halfway between neighbours.
            for (std::size_t b = 0; b <= text.size(); ++b) {
                const float at = input->caretOffset(b, scale, vexo::regularFont());
                // nextBoundary gives the next character boundary after b, so the midpoint checks
                // the rule for ties at every boundary.
                const float next = input->caretOffset(vexospende::ui::nextBoundary(text, b), scale, vexo::regularFont());
                for (const float x : {at, (at + next) / 2.0f}) {
                    ASSERT_EQ(input->caretAt(x), caretByMeasuringEveryPrefix(*input, x)) << "x " << x;
                }
            }
        }
    }
}

TEST_F(InputTest, TheFieldTakesNoMoreThanItsLimit) {
    using vexospende::ui::kMaxFieldBytes;
    setText("", 0);
    harness.clipboard = std::string(1000, 'x');
    for (int i = 0; i < 4; ++i) harness.shortcut('v');
    harness.type('a');
    // Four pastes of 1000 bytes plus one typed letter give 4001 bytes.
    ASSERT_EQ(input->text.size(), 4001u);
    // 95 bytes of room take 47 two-byte characters; the one across the limit stays out whole.
    harness.clipboard.clear();
    for (int i = 0; i < 100; ++i) harness.clipboard += "\xC3\xA9";
    harness.shortcut('v');
    // From the comment above, the limit is 4096: 47 two-byte characters take 94 of the 95 bytes of
    // room, leaving 4095.
    EXPECT_EQ(input->text.size(), kMaxFieldBytes - 1);
    EXPECT_EQ(input->caret, kMaxFieldBytes - 1);
    // The y fills the last byte; the z and the later paste find no room and are dropped.
    harness.type('y');
    harness.type('z');
    harness.shortcut('v');
    EXPECT_EQ(input->text.size(), kMaxFieldBytes);
    EXPECT_EQ(input->text.back(), 'y');
    EXPECT_EQ(input->caret, kMaxFieldBytes);
    // Replacing a selection makes room for what replaces it.
    setText(std::string(kMaxFieldBytes, 'x'), 0, 3);
    harness.type('y');
    EXPECT_EQ(input->text.size(), kMaxFieldBytes - 2);
    EXPECT_EQ(input->text.substr(0, 2), "yx");
}

TEST_F(InputTest, DoubleClickSelectsAllAndTheReleaseKeepsIt) {
    setText("hello world", 0);
    harness.paint();
    // A double click selects the whole text, 0 to 11, and the release that follows does not leave
    // a drag running.
    harness.doubleClick(xOf(3), kTop + 18.0f);
    EXPECT_EQ(input->anchor, 0u);
    EXPECT_EQ(input->caret, 11u);
    EXPECT_FALSE(input->dragging);
}

TEST_F(InputTest, OtherButtonsDoNotMoveTheCaret) {
    setText("hello", 1);
    harness.paint();
    // A press with button 1 leaves caret and selection as they were.
    harness.click(xOf(4), kTop + 18.0f, 1);
    EXPECT_EQ(input->caret, 1u);
    EXPECT_EQ(input->anchor, Input::kNoAnchor);
}

TEST_F(InputTest, DroppedTextIsCleanedAndInsertedAtTheCaret) {
    setText("ab", 1);
    // The line break becomes a blank, and the text goes in at the caret, byte 1.
    input->textDropped("x\ny", {0.0f, 0.0f});
    EXPECT_EQ(input->text, "ax yb");
    EXPECT_EQ(changes, 1);
    input->textDropped("", {0.0f, 0.0f});
    EXPECT_EQ(input->text, "ax yb");
    EXPECT_EQ(changes, 2);
}

TEST_F(InputTest, PaintsBorderSelectionHintAndCaret) {
    struct Case {
        const char* name;
        int verdict;
        bool validated;
        std::uint32_t border;
    };
    // No validator or a verdict of 0 gives the neutral border, a positive verdict the valid one,
    // and any negative verdict, such as -3, the invalid one.
    const Case cases[] = {
        {"no check", 0, false, 0xff3a3f4b},
        {"neutral", 0, true, 0xff3a3f4b},
        {"valid", 1, true, 0xff79c7a3},
        {"invalid", -3, true, 0xffe58b7a},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The lambda holds c by reference; it is replaced on the next pass and cleared after the
        // loop, before c goes out of scope.
        input->validate = c.validated ? std::function<int()>([&c] { return c.verdict; }) : std::function<int()>();
        const vexo::gfx::Image frame = harness.paint();
        // Row kTop is the border line, and row kTop + 3 is inside the field.
        EXPECT_EQ(vexo::testing::pixelAt(frame, static_cast<int>(kLeft + 150), static_cast<int>(kTop)), c.border);
        EXPECT_EQ(vexo::testing::pixelAt(frame, static_cast<int>(kLeft + 150), static_cast<int>(kTop + 3)),
                  0xff0c1210u);
    }
    input->validate = {};

    // The recorder collects the text drawn while it exists, here the hint and then the content.
    vexospende::testing::TextRecorder recorder;
    setText("", 0);
    harness.paint();
    ASSERT_NE(recorder.find("Device name"), nullptr);
    EXPECT_EQ(recorder.find("Device name")->colour, 0xffb9b6adu);

    setText("abcd", 3, 1);
    const vexo::gfx::Image selected = harness.paint();
    ASSERT_NE(recorder.find("abcd"), nullptr);
    // The caret's two green columns right after position 3, the selection between 1 and 3.
    const int caretX = static_cast<int>(xOf(3) + 1.5f);
    EXPECT_EQ(vexo::testing::pixelAt(selected, caretX, static_cast<int>(kTop + 9)), 0xff7dffa8u);
    EXPECT_NE(vexo::testing::pixelAt(selected, static_cast<int>(xOf(2)), static_cast<int>(kTop + 8)), 0xff0c1210u);

    // Without focus, no caret is drawn at the same spot.
    harness.focus(nullptr);
    const vexo::gfx::Image unfocused = harness.paint();
    EXPECT_NE(vexo::testing::pixelAt(unfocused, caretX, static_cast<int>(kTop + 9)), 0xff7dffa8u);
}

TEST(InputAccess, DescribesItselfAsTextWithTheHintAsName) {
    Input input("id", "Firmware");
    input.text = "1.2";
    // access reports the role as text, the hint as the name and the current text as the value.
    const vexo::AccessInfo info = input.access();
    EXPECT_EQ(info.role, vexo::kRoleText);
    EXPECT_EQ(info.name, "Firmware");
    EXPECT_EQ(info.value, "1.2");
    EXPECT_TRUE(input.focusable);
    EXPECT_TRUE(input.editsText());
    EXPECT_TRUE(input.acceptsText());
}

} // namespace
