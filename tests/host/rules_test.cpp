// The host's pure rules: which pixels are uploaded, the size constraint, key tables,
// finger slots, UTF-8 cleaning and URI lists.
#include "host/key_translation.h"
#include "host/size_rules.h"
#include "host/touch_slots.h"
#include "host/upload_plan.h"
#include "host/uri_list.h"
#include "host/utf8_sanitize.h"
#include "host/winlib/winlib.h"
#include "toolkit/event.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vexo {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Upload rule -------------------------------------------------------------------------

TEST(UploadPlanTest, WholeImageWithoutIncrementOrBounds) {
  const Rect bounds{10, 10, 5, 5};
  // Each loop pass lacks something an incremental upload needs: the first is not incremental
  // though bounds exist, the second is incremental without bounds; both send the whole 400 x 300
  // image, 120000 pixels.
  for (const bool incremental : {false, true}) {
    SCOPED_TRACE(incremental);
    const UploadPlan plan = planUpload(incremental, incremental ? nullptr : &bounds, nullptr, 1.0f, 400, 300);
    EXPECT_THAT(plan.rects, ElementsAre(PixelRect{0, 0, 400, 300}));
    EXPECT_EQ(plan.pixels, 120000.0);
  }
}

TEST(UploadPlanTest, EmptyBoundsUploadNothing) {
  // A zero width makes the bounds empty, so even an incremental paint uploads nothing and counts
  // no pixels.
  const Rect bounds{10, 10, 0, 20};
  const UploadPlan plan = planUpload(true, &bounds, nullptr, 1.0f, 400, 300);
  EXPECT_THAT(plan.rects, IsEmpty());
  EXPECT_EQ(plan.pixels, 0.0);
}

TEST(UploadPlanTest, ASingleRectangleGoesAsItsSnappedBounds) {
  const Rect bounds{10, 10, 20, 20};
  const std::vector<Rect> rects{bounds};
  const UploadPlan plan = planUpload(true, &bounds, &rects, 1.0f, 400, 300);
  // At scale 1 the 10..30 square widens by two pixels on each side to 8..32, so 24 x 24 = 576
  // pixels go.
  EXPECT_THAT(plan.rects, ElementsAre(PixelRect{8, 8, 32, 32}));
  EXPECT_EQ(plan.pixels, 24.0 * 24.0);
}

TEST(UploadPlanTest, FarApartRectanglesGoSeparatelyAndCloseOnesAsBounds) {
  const Rect farBounds{0, 0, 400, 300};
  const std::vector<Rect> corners{{0, 0, 10, 10}, {390, 290, 10, 10}};
  const UploadPlan apart = planUpload(true, &farBounds, &corners, 1.0f, 400, 300);
  // Each corner widens by two pixels and is clipped to the image, 0..10 to 0..12 and 390..400 to
  // 388..400, giving two 144-pixel pieces instead of the whole 400 x 300 bounds.
  EXPECT_THAT(apart.rects, ElementsAre(PixelRect{0, 0, 12, 12}, PixelRect{388, 288, 400, 300}));
  EXPECT_EQ(apart.pixels, 2 * 144.0);

  const Rect nearBounds{0, 0, 100, 50};
  const std::vector<Rect> halves{{0, 0, 50, 50}, {50, 0, 50, 50}};
  const UploadPlan together = planUpload(true, &nearBounds, &halves, 1.0f, 400, 300);
  // Two touching halves go as one rectangle: their bounds widened to 102 x 52, with the left and
  // top margins clipped at zero.
  EXPECT_THAT(together.rects, ElementsAre(PixelRect{0, 0, 102, 52}));
}

TEST(UploadPlanTest, MarginsStayInsideTheImageAndFollowTheScale) {
  // The numbers fit rounding outward, then widening by two pixels: at 1.5 the x range 15.3..22.8
  // becomes 13..25 and 6..13.5 becomes 4..16; at scale 1 the right edge 402 clips to 400, and a
  // rectangle wholly outside clips to an empty one.
  EXPECT_EQ(snapForUpload({390, 0, 10, 10}, 1.0f, 400, 300), (PixelRect{388, 0, 400, 12}));
  EXPECT_EQ(snapForUpload({10.2f, 4, 5, 5}, 1.5f, 400, 300), (PixelRect{13, 4, 25, 16}));
  EXPECT_EQ(snapForUpload({-50, -50, 10, 10}, 1.0f, 400, 300), (PixelRect{0, 0, 0, 0}));
}

// Constraint rule ---------------------------------------------------------------------

struct ConstraintCase {
  const char* name;
  float scale;
  // The requested size in pixels; expected is the logical size, e.g. 1350 / 1.5 = 900, after the
  // limits and aspect apply.
  int pixelWidth;
  int pixelHeight;
  LogicalSize expected;
};

TEST(SizeRulesTest, RequestsBecomeSizesWithinLimitsAtTheAspect) {
  // Minimum 450 x 330, maximum 1800 x 1320 and the aspect 900:660, about 1.364, as the cases below
  // bear out.
  const ViewLimits limits{450, 330, 1800, 1320, 900.0 / 660.0};
  // Width 1000 gives 1000 / 1.364 = 733.3 rows, kept as 733; the width 2000 would need more than
  // 600 rows, so it narrows to 600 x 1.364 = 818.2, kept as 818.
  const ConstraintCase cases[] = {
      {"width decides", 1.0f, 1000, 2000, {1000, 733}},
      {"too tall narrows", 1.0f, 2000, 600, {818, 600}},
      {"below the minimum", 1.0f, 100, 100, {450, 330}},
      {"above the maximum", 1.0f, 5000, 5000, {1800, 1320}},
      {"at scale 1.5", 1.5f, 1350, 990, {900, 660}},
  };
  for (const ConstraintCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(constrainToView(limits, c.scale, c.pixelWidth, c.pixelHeight), c.expected);
  }
  // 900 x 1.0475 = 942.75 rounds to 943, and a zero length still gives one pixel.
  EXPECT_EQ(pixelsOf(900, 1.0475f), 943);
  EXPECT_EQ(pixelsOf(0, 2.0f), 1);
}

// Keys --------------------------------------------------------------------------------

// Every special key with the index the toolkit expects, written as numbers so that two
// swapped names cannot pass; keys without an index give 0.
TEST(KeyTranslationTest, SpecialKeysHaveTheirIndices) {
  // Enter and keypad Enter share index 8, Insert takes 27 after the function keys, and letters, a
  // keypad digit and the codes just outside F1..F12 give 0.
  const std::pair<uint32_t, int32_t> keys[] = {
      {WINLIB_KEY_TAB, 1},        {WINLIB_KEY_LEFT, 2},       {WINLIB_KEY_RIGHT, 3},
      {WINLIB_KEY_UP, 4},         {WINLIB_KEY_DOWN, 5},       {WINLIB_KEY_PAGE_UP, 6},
      {WINLIB_KEY_PAGE_DOWN, 7},  {WINLIB_KEY_ENTER, 8},      {WINLIB_KEY_PAD_ENTER, 8},
      {WINLIB_KEY_SPACE, 9},      {WINLIB_KEY_ESCAPE, 10},    {WINLIB_KEY_BACKSPACE, 11},
      {WINLIB_KEY_DELETE, 12},    {WINLIB_KEY_HOME, 13},      {WINLIB_KEY_END, 14},
      {WINLIB_KEY_INSERT, 27},    {'a', 0},                   {'A', 0},
      {WINLIB_KEY_PAD_0 + 5, 0},  {WINLIB_KEY_F1 - 1, 0},     {WINLIB_KEY_F12 + 1, 0},
  };
  for (const auto& [key, index] : keys) {
    SCOPED_TRACE(key);
    EXPECT_EQ(hostKeyIndex(key), index);
  }
  for (uint32_t n = 0; n < 12; ++n) {
    SCOPED_TRACE(n + 1);
    EXPECT_EQ(hostKeyIndex(WINLIB_KEY_F1 + n), static_cast<int32_t>(15 + n));
  }
}

struct CharacterCase {
  const char* name;
  bool press;
  uint32_t key;
  bool ctrl;
  bool alt;
  uint32_t character;
};

TEST(KeyTranslationTest, CharactersFollowTheModifiers) {
  // Ctrl lowers a pressed letter and Alt suppresses it; a keypad digit gives its character only on
  // release, keypad 0 never; a release keeps case and ignores Alt.
  const CharacterCase cases[] = {
      {"plain letter", true, 'a', false, false, 'a'},
      {"Ctrl lowers letters", true, 'A', true, false, 'a'},
      {"Alt gives none", true, 'a', false, true, 0},
      {"space is no character", true, ' ', false, false, 0},
      {"keypad press", true, WINLIB_KEY_PAD_0 + 5, false, false, 0},
      {"keypad release", false, WINLIB_KEY_PAD_0 + 5, false, false, '5'},
      {"keypad 0 release", false, WINLIB_KEY_PAD_0, false, false, 0},
      {"release ignores Alt", false, 'x', false, true, 'x'},
      {"release keeps case", false, 'A', true, false, 'A'},
  };
  for (const CharacterCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(keyCharacter(c.press, c.key, c.ctrl, c.alt), c.character);
  }
}

TEST(KeyTranslationTest, ZoomKeysNeedCtrlWithoutAlt) {
  EXPECT_EQ(zoomKeyOf('=', true, false), ZoomKey::stepUp);
  EXPECT_EQ(zoomKeyOf('+', true, false), ZoomKey::stepUp);
  EXPECT_EQ(zoomKeyOf(WINLIB_KEY_PAD_ADD, true, false), ZoomKey::stepUp);
  EXPECT_EQ(zoomKeyOf('-', true, false), ZoomKey::stepDown);
  EXPECT_EQ(zoomKeyOf(WINLIB_KEY_PAD_SUBTRACT, true, false), ZoomKey::stepDown);
  EXPECT_EQ(zoomKeyOf('0', true, false), ZoomKey::reset);
  EXPECT_EQ(zoomKeyOf(WINLIB_KEY_PAD_0, true, false), ZoomKey::reset);
  // Alt beside Ctrl, or no Ctrl at all, turns even '=' into no zoom key.
  EXPECT_EQ(zoomKeyOf('=', true, true), ZoomKey::none);
  EXPECT_EQ(zoomKeyOf('=', false, false), ZoomKey::none);
  EXPECT_EQ(zoomKeyOf('1', true, false), ZoomKey::none);
}

// Finger slots ------------------------------------------------------------------------

TEST(TouchSlotsTest, FingersKeepTheirSlotsUntilTheyLift) {
  TouchSlot slots[kTouchSlotCount];
  EXPECT_EQ(trackTouch(slots, TouchPhase::begin, 7), kEventTouchBegin);
  EXPECT_TRUE(slots[0].active);
  EXPECT_EQ(trackTouch(slots, TouchPhase::move, 7), kEventTouchMove);
  EXPECT_EQ(trackTouch(slots, TouchPhase::move, 8), 0);
  // A second begin for finger 7 is reported again without taking another slot, which is why finger
  // 8 lands in slot 1; a move for a finger without a slot gives 0.
  EXPECT_EQ(trackTouch(slots, TouchPhase::begin, 7), kEventTouchBegin);
  EXPECT_EQ(trackTouch(slots, TouchPhase::begin, 8), kEventTouchBegin);
  EXPECT_EQ(slots[1].id, 8);
  EXPECT_EQ(trackTouch(slots, TouchPhase::end, 7), kEventTouchEnd);
  EXPECT_FALSE(slots[0].active);
  // Ending 7 freed slot 0, so a repeated end finds nothing and gives 0.
  EXPECT_EQ(trackTouch(slots, TouchPhase::end, 7), 0);
  EXPECT_EQ(trackTouch(slots, TouchPhase::cancel, 8), kEventTouchCancel);
}

TEST(TouchSlotsTest, AnEleventhFingerGetsNoSlotUntilTheSlotsAreForgotten) {
  TouchSlot slots[kTouchSlotCount];
  for (int id = 0; id < kTouchSlotCount; ++id) ASSERT_EQ(trackTouch(slots, TouchPhase::begin, 100 + id), kEventTouchBegin);
  EXPECT_EQ(trackTouch(slots, TouchPhase::begin, 999), 0);
  // forgetTouches clears every slot, so 999 then takes the first one.
  forgetTouches(slots);
  EXPECT_EQ(trackTouch(slots, TouchPhase::begin, 999), kEventTouchBegin);
  EXPECT_EQ(slots[0].id, 999);
}

// UTF-8 -------------------------------------------------------------------------------

struct Utf8Case {
  const char* name;
  std::string input;
  std::string clean;
};

TEST(Utf8SanitizeTest, InvalidBytesAreDroppedOneByOne) {
  // Each invalid byte is judged alone: before ASCII only the lead goes and x stays, the bytes C0,
  // AF and F5 all go, and overlong, surrogate and out-of-range sequences lose every byte.
  const Utf8Case cases[] = {
      {"lone continuation", "a\x80" "b", "ab"},
      {"two-byte character", "\xC3\xA9", "\xC3\xA9"},
      {"overlong three-byte", "\xE0\x80\x80", ""},
      {"surrogate half", "\xED\xA0\x80", ""},
      {"beyond U+10FFFF", "\xF4\x90\x80\x80", ""},
      {"lead without follower", "\xC3", ""},
      {"lead before ASCII", "\xC3x", "x"},
      {"C0 and F5", "\xC0\xAF\xF5z", "z"},
      {"four-byte character", "\xF0\x9F\x8E\xB9", "\xF0\x9F\x8E\xB9"},
  };
  for (const Utf8Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(sanitizeUtf8(c.input), c.clean);
  }
}

TEST(Utf8SanitizeTest, CuttingNeverSplitsACharacter) {
  std::string text = "a\xC3\xA9";
  // Two bytes would end inside the two-byte character, so the cut falls back to one; three keep it
  // whole, and five keep only the first three-byte character.
  cutAtCharacter(text, 2);
  EXPECT_EQ(text, "a");
  text = "a\xC3\xA9";
  cutAtCharacter(text, 3);
  EXPECT_EQ(text, "a\xC3\xA9");
  text = "\xE2\x82\xAC\xE2\x82\xAC";
  cutAtCharacter(text, 5);
  EXPECT_EQ(text, "\xE2\x82\xAC");
}

// URI lists ---------------------------------------------------------------------------

TEST(UriListTest, LocalFileUrlsBecomePaths) {
  // Empty or localhost hosts and the FILE scheme count in any case; comment lines, other hosts and
  // other schemes are skipped, CRLF and trailing spaces are trimmed, and %2F decodes to a slash
  // inside the name.
  EXPECT_THAT(parseUriList("file://localhost/tmp/a\r\n# comment\nfile://server/x\nother:/y\nFILE:///tmp/b%2Fc  \n"),
              ElementsAre("/tmp/a", "/tmp/b/c"));
  EXPECT_THAT(parseUriList("file:///C:/dir/a%20b.txt"), ElementsAre("/C:/dir/a b.txt"));
  // A bare CR also ends a line, + stays a plus sign, and escapes take hex digits of either case.
  EXPECT_THAT(parseUriList("file:///a+b%c3%A9\rfile://LocalHost/z"), ElementsAre("/a+b\xc3\xa9", "/z"));
}

TEST(UriListTest, BrokenLinesGiveNoPath) {
  // A non-hex or cut-short escape, an escaped zero byte, a missing path, a single slash or text
  // straight after the scheme, and empty input each give nothing.
  for (const char* text : {"file:///a%zz", "file:///a%4", "file:///a%00b", "file://", "file:/x", "file:x//y/z", ""}) {
    SCOPED_TRACE(text);
    EXPECT_THAT(parseUriList(text), IsEmpty());
  }
}

}  // namespace
}  // namespace vexo
