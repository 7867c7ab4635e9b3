// Input messages delivered straight to a view's window: mouse buttons and capture,
// wheels, characters and key repeat.
#include "view_fixture.h"

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace winlib_test {
namespace {

class InputTest : public ViewFixture {
protected:
  // The short pump drains the events from showing the window, so each test starts from an empty
  // recorder.
  void SetUp() override {
    ViewFixture::SetUp();
    open();
    pumpFor(30);
    recorder.events.clear();
  }

  // SendMessageW runs the window procedure before it returns, so the resulting events are already
  // recorded without pumping.
  LRESULT send(UINT message, WPARAM wParam, LPARAM lParam) { return SendMessageW(window(), message, wParam, lParam); }
};

struct ButtonCase {
  const char* name;
  UINT down;
  UINT up;
  // For the extra buttons, XBUTTON1 or XBUTTON2 goes in the high word of wParam; it is 0 for the
  // others.
  WPARAM extraButton;
  // The library's button number: 0 left, 1 right, 2 middle, 3 and 4 the extra buttons.
  uint32_t button;
};

// Lets gtest print a case by its name.
void PrintTo(const ButtonCase& button, std::ostream* out) { *out << button.name; }

const ButtonCase kButtonCases[] = {
    {"Left", WM_LBUTTONDOWN, WM_LBUTTONUP, 0, 0},
    {"Right", WM_RBUTTONDOWN, WM_RBUTTONUP, 0, 1},
    {"Middle", WM_MBUTTONDOWN, WM_MBUTTONUP, 0, 2},
    {"FirstExtra", WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON1, 3},
    {"SecondExtra", WM_XBUTTONDOWN, WM_XBUTTONUP, XBUTTON2, 4},
};

class ButtonTest : public InputTest, public ::testing::WithParamInterface<ButtonCase> {};

TEST_P(ButtonTest, PressCapturesTheMouseUntilRelease) {
  const ButtonCase& button = GetParam();
  send(button.down, MAKEWPARAM(0, button.extraButton), MAKELPARAM(15, 25));
  // The press takes the mouse capture, so the release reaches the view even outside it, and the
  // release gives the capture back.
  EXPECT_EQ(GetCapture(), window());
  // MAKELPARAM stores -3 as 0xFFFD in the low word, and the view must read it back as signed.
  send(button.up, MAKEWPARAM(0, button.extraButton), MAKELPARAM(-3, 25));
  EXPECT_EQ(GetCapture(), nullptr);

  ASSERT_EQ(recorder.events.size(), 2u);
  const WinlibButtonEvent press = recorder.events[0].button;
  const WinlibButtonEvent release = recorder.events[1].button;
  EXPECT_EQ(press.kind, uint32_t{WINLIB_BUTTON_PRESS});
  EXPECT_EQ(press.button, button.button);
  EXPECT_EQ(press.x, 15);
  EXPECT_EQ(press.y, 25);
  EXPECT_EQ(press.xRoot, 115);  // the client area starts at (100, 100) on the screen
  EXPECT_EQ(press.yRoot, 125);
  EXPECT_EQ(release.kind, uint32_t{WINLIB_BUTTON_RELEASE});
  EXPECT_EQ(release.button, button.button);
  EXPECT_EQ(release.x, -3);  // captured: positions outside the window stay signed
}

// Each instance is named after its case, for example the suffix /Left.
INSTANTIATE_TEST_SUITE_P(Win32, ButtonTest, ::testing::ValuesIn(kButtonCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct WheelCase {
  const char* name;
  UINT message;
  // Wheel delta, 120 per notch; dx and dy are the expected amounts in notches.
  short delta;
  uint32_t direction;
  double dx;
  double dy;
};

void PrintTo(const WheelCase& wheel, std::ostream* out) { *out << wheel.name; }

// The amounts are delta / 120, so 60 gives 0.5 and -240 gives -2. A zero delta has no sign and is
// reported as downward.
const WheelCase kWheelCases[] = {
    {"Up", WM_MOUSEWHEEL, 120, WINLIB_SCROLL_UP, 0, 1},
    {"Down", WM_MOUSEWHEEL, -120, WINLIB_SCROLL_DOWN, 0, -1},
    {"HalfNotchUp", WM_MOUSEWHEEL, 60, WINLIB_SCROLL_UP, 0, 0.5},
    {"ZeroCountsAsDown", WM_MOUSEWHEEL, 0, WINLIB_SCROLL_DOWN, 0, 0},
    {"Right", WM_MOUSEHWHEEL, 120, WINLIB_SCROLL_RIGHT, 1, 0},
    {"Left", WM_MOUSEHWHEEL, -240, WINLIB_SCROLL_LEFT, -2, 0},
};

class WheelTest : public InputTest, public ::testing::WithParamInterface<WheelCase> {};

TEST_P(WheelTest, NotchesBecomeScrollAmountsAtTheClientPosition) {
  // The delta is sent cast to WORD in the high word of wParam, which keeps its bit pattern, so
  // -120 goes as 0xFF88.
  const WheelCase& wheel = GetParam();
  // Wheel messages carry screen positions.
  send(wheel.message, MAKEWPARAM(0, static_cast<WORD>(wheel.delta)), MAKELPARAM(110, 130));
  ASSERT_EQ(recorder.count(WINLIB_SCROLL), 1u);
  const WinlibScrollEvent scroll = recorder.last(WINLIB_SCROLL)->scroll;
  EXPECT_EQ(scroll.direction, wheel.direction);
  EXPECT_DOUBLE_EQ(scroll.dx, wheel.dx);
  EXPECT_DOUBLE_EQ(scroll.dy, wheel.dy);
  // Screen (110, 130) minus the client origin (100, 100) gives (10, 30).
  EXPECT_EQ(scroll.x, 10);
  EXPECT_EQ(scroll.y, 30);
  EXPECT_EQ(scroll.xRoot, 110);
  EXPECT_EQ(scroll.yRoot, 130);
}

INSTANTIATE_TEST_SUITE_P(Win32, WheelTest, ::testing::ValuesIn(kWheelCases),
                         [](const auto& info) { return std::string(info.param.name); });

struct TextCase {
  const char* name;
  // UTF-16 units, sent as one WM_CHAR each. The characters and strings are the text events
  // expected, as code points and as UTF-8.
  std::vector<wchar_t> units;
  std::vector<uint32_t> characters;
  std::vector<std::string> strings;
};

void PrintTo(const TextCase& text, std::ostream* out) { *out << text.name; }

// A surrogate pair yields one event for U+1F600. A lone low surrogate, or a high one followed by a
// non-surrogate, gives U+FFFD, and in that last case the 'x' still arrives as its own event.
const TextCase kTextCases[] = {
    {"Ascii", {L'a'}, {'a'}, {"a"}},
    {"Latin", {0xE9}, {0xE9}, {"\xC3\xA9"}},
    {"Euro", {0x20AC}, {0x20AC}, {"\xE2\x82\xAC"}},
    {"ControlCharacter", {8}, {8}, {"\b"}},
    {"SurrogatePairIsOneCharacter", {0xD83D, 0xDE00}, {0x1F600}, {"\xF0\x9F\x98\x80"}},
    {"LoneLowSurrogate", {0xDC00}, {0xFFFD}, {"\xEF\xBF\xBD"}},
    {"HighSurrogateWithoutPartner", {0xD83D, L'x'}, {0xFFFD, 'x'}, {"\xEF\xBF\xBD", "x"}},
};

class TextTest : public InputTest, public ::testing::WithParamInterface<TextCase> {};

TEST_P(TextTest, CharactersArriveWholeInUtf8) {
  // lParam holds a repeat count of 1 and the scan code 0x1E in bits 16 to 23, which every text
  // event must report as its keycode.
  for (wchar_t unit : GetParam().units) send(WM_CHAR, unit, 1 | (0x1E << 16));
  const std::vector<WinlibEvent> texts = recorder.all(WINLIB_TEXT);
  ASSERT_EQ(texts.size(), GetParam().characters.size());
  for (size_t i = 0; i < texts.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(texts[i].text.character, GetParam().characters[i]);
    // strnlen limits the read to 8 bytes, enough for the longest UTF-8 sequence of 4 bytes.
    EXPECT_EQ(std::string(texts[i].text.string, strnlen(texts[i].text.string, 8)), GetParam().strings[i]);
    EXPECT_EQ(texts[i].text.keycode, 0x1Eu);
  }
}

INSTANTIATE_TEST_SUITE_P(Win32, TextTest, ::testing::ValuesIn(kTextCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(InputTest, AutoRepeatedPressesAreDroppedOnlyWhenAsked) {
  constexpr LPARAM kFirst = 1 | (0x1E << 16);
  // Bit 30 says the key was already down, which marks the press as autorepeated.
  constexpr LPARAM kRepeated = kFirst | 0x40000000;
  send(WM_KEYDOWN, 'A', kFirst);
  send(WM_KEYDOWN, 'A', kRepeated);
  // By default the repeated press is reported like the first one.
  EXPECT_EQ(recorder.count(WINLIB_KEY_PRESS), 2u);

  recorder.events.clear();
  winlibSetViewHint(view.get(), WINLIB_IGNORE_KEY_REPEAT, 1);
  send(WM_KEYDOWN, 'A', kFirst);
  send(WM_KEYDOWN, 'A', kRepeated);
  // With the hint set, only the first press survives, and it is still translated to 'a'.
  EXPECT_EQ(recorder.count(WINLIB_KEY_PRESS), 1u);
  EXPECT_EQ(recorder.last(WINLIB_KEY_PRESS)->key.key, uint32_t{'a'});
}

TEST_F(InputTest, EnteringAndLeavingTheSizeLoopBracketsConfigureWithLoopEvents) {
  send(WM_ENTERSIZEMOVE, 0, 0);
  // The resizing bit is set only between entering and leaving the size loop.
  EXPECT_TRUE(winlibGetViewStyle(view.get()) & WINLIB_VIEW_RESIZING);
  send(WM_EXITSIZEMOVE, 0, 0);
  EXPECT_FALSE(winlibGetViewStyle(view.get()) & WINLIB_VIEW_RESIZING);
  std::vector<uint32_t> kinds;
  for (const WinlibEvent& event : recorder.events) kinds.push_back(event.kind);
  // Each loop event is followed by a configure event, in exactly this order.
  EXPECT_EQ(kinds, (std::vector<uint32_t>{WINLIB_LOOP_ENTER, WINLIB_CONFIGURE, WINLIB_LOOP_LEAVE, WINLIB_CONFIGURE}));
}

}  // namespace
}  // namespace winlib_test
