// The platform-neutral core: hints and their refusals, strings, position and size
// hints, status texts, event dispatch through a drawing backend, and UTF-8 decoding.
#include "internals.h"
#include "view_fixture.h"

#include <gtest/gtest.h>

#include <cstring>
#include <ostream>
#include <string>
#include <vector>

namespace winlib_test {
namespace {

class CoreTest : public ::testing::Test {
protected:
  // Members are built in order of declaration, so the world exists before the view is made from it
  // and outlives it when they are destroyed in reverse.
  WorldPtr world{winlibNewWorld(WINLIB_MODULE, 0)};
  ViewPtr view{winlibNewView(world.get())};
};

TEST_F(CoreTest, NewViewHasTheDefaultHints) {
  // One expected value per hint index; any index at or past WINLIB_NUM_VIEW_HINTS reads as -1.
  const int32_t expected[WINLIB_NUM_VIEW_HINTS] = {2, 2, 0, 4, 0, 8, 8, 8, 8, 0, 0, -1, 0, 1, -1, 0, 0, -1, -1, 0, -1};
  for (uint32_t index = 0; index < WINLIB_NUM_VIEW_HINTS; ++index) {
    SCOPED_TRACE(index);
    EXPECT_EQ(winlibGetViewHint(view.get(), index), expected[index]);
  }
  EXPECT_EQ(winlibGetViewHint(view.get(), WINLIB_NUM_VIEW_HINTS), -1);
}

struct HintCase {
  uint32_t index;
  int32_t value;
  WinlibStatus expected;
};

TEST_F(CoreTest, SettingHintsRefusesUnknownIndexesAndMinusOneForContextHints) {
  // Index 21 and up is unknown; -1 is refused for indexes 0, 4 and 14 but accepted for 11 and 5,
  // and 20 is the last index that can be set.
  const HintCase cases[] = {
      {21, 1, WINLIB_BAD_PARAMETER},  {1000, 1, WINLIB_BAD_PARAMETER}, {0, -1, WINLIB_BAD_PARAMETER},
      {4, -1, WINLIB_BAD_PARAMETER},  {14, -1, WINLIB_BAD_PARAMETER},  {11, -1, WINLIB_SUCCESS},
      {5, -1, WINLIB_SUCCESS},        {4, 3, WINLIB_SUCCESS},          {14, 0, WINLIB_SUCCESS},
      {20, 1, WINLIB_SUCCESS},
  };
  for (const HintCase& hint : cases) {
    SCOPED_TRACE(testing::Message() << "hint " << hint.index << " = " << hint.value);
    // The value before the call must still be there after any refused set.
    const int32_t before = winlibGetViewHint(view.get(), hint.index);
    EXPECT_EQ(winlibSetViewHint(view.get(), hint.index, hint.value), hint.expected);
    EXPECT_EQ(winlibGetViewHint(view.get(), hint.index), hint.expected == WINLIB_SUCCESS ? hint.value : before);
  }
}

TEST_F(CoreTest, StatusTexts) {
  const char* const expected[] = {"Success",
                                  "Non-fatal failure",
                                  "Unknown system error",
                                  "Invalid or missing backend",
                                  "Invalid view configuration",
                                  "Invalid parameter",
                                  "Invalid call",
                                  "Backend initialisation failed",
                                  "Class registration failed",
                                  "View creation failed",
                                  "Failed to set pixel format",
                                  "Failed to create drawing context",
                                  "Unsupported operation",
                                  "Failed to allocate memory"};
  // Codes 0 to 13 each have their own text; anything outside that range, 14 or negative alike,
  // reads "Unknown error".
  for (WinlibStatus status = 0; status < 14; ++status) EXPECT_STREQ(winlibStrerror(status), expected[status]);
  EXPECT_STREQ(winlibStrerror(14), "Unknown error");
  EXPECT_STREQ(winlibStrerror(-1), "Unknown error");
}

TEST_F(CoreTest, StringsAreCopiedAndEmptyMeansUnset) {
  char title[] = "Grüße";
  ASSERT_EQ(winlibSetViewString(view.get(), 2, title), WINLIB_SUCCESS);
  const char* stored = winlibGetViewString(view.get(), 2);
  ASSERT_NE(stored, nullptr);
  // The view keeps its own copy rather than the caller's buffer, so changing the title buffer
  // afterwards leaves the stored text alone.
  EXPECT_NE(stored, title);
  title[0] = 'X';
  EXPECT_STREQ(stored, "Grüße");
  EXPECT_EQ(winlibSetViewString(view.get(), 2, stored), WINLIB_SUCCESS);  // its own text: kept as is
  EXPECT_STREQ(winlibGetViewString(view.get(), 2), "Grüße");

  // An empty string clears the string, as nullptr does for index 0; index 3 is out of range for
  // views.
  EXPECT_EQ(winlibSetViewString(view.get(), 2, ""), WINLIB_SUCCESS);
  EXPECT_EQ(winlibGetViewString(view.get(), 2), nullptr);
  EXPECT_EQ(winlibSetViewString(view.get(), 0, "a"), WINLIB_SUCCESS);
  EXPECT_EQ(winlibSetViewString(view.get(), 0, nullptr), WINLIB_SUCCESS);
  EXPECT_EQ(winlibGetViewString(view.get(), 0), nullptr);
  EXPECT_EQ(winlibSetViewString(view.get(), 3, "a"), WINLIB_BAD_PARAMETER);
  EXPECT_EQ(winlibGetViewString(view.get(), 3), nullptr);

  // World string 1 is preset to "Winlib" while 0 starts unset; index 3 is out of range here too.
  EXPECT_STREQ(winlibGetWorldString(world.get(), 1), "Winlib");
  EXPECT_EQ(winlibGetWorldString(world.get(), 0), nullptr);
  EXPECT_EQ(winlibSetWorldString(world.get(), 3, "a"), WINLIB_BAD_PARAMETER);
  EXPECT_EQ(winlibGetWorldString(world.get(), 3), nullptr);
}

TEST_F(CoreTest, PositionHintsCheckTheirRange) {
  const WinlibPoint unset = winlibGetPositionHint(view.get(), WINLIB_DEFAULT_POSITION);
  // An unset default position reads as -32768 on both axes, a value that setting refuses.
  EXPECT_EQ(unset.x, -32768);
  EXPECT_EQ(unset.y, -32768);
  EXPECT_EQ(winlibGetPositionHint(view.get(), WINLIB_CURRENT_POSITION).x, 0);  // unset reads as 0

  // Each coordinate must lie between -32767 and 32767: 40000 and -32768 are refused, and index 2
  // is not a position hint.
  EXPECT_EQ(winlibSetPositionHint(view.get(), WINLIB_DEFAULT_POSITION, 40000, 0), WINLIB_BAD_PARAMETER);
  EXPECT_EQ(winlibSetPositionHint(view.get(), WINLIB_DEFAULT_POSITION, 0, -32768), WINLIB_BAD_PARAMETER);
  EXPECT_EQ(winlibSetPositionHint(view.get(), 2, 0, 0), WINLIB_BAD_PARAMETER);
  EXPECT_EQ(winlibSetPositionHint(view.get(), WINLIB_DEFAULT_POSITION, -32767, 32767), WINLIB_SUCCESS);

  // Without a window the current position is only stored.
  EXPECT_EQ(winlibSetPositionHint(view.get(), WINLIB_CURRENT_POSITION, 12, -34), WINLIB_FAILURE);
  EXPECT_EQ(winlibGetPositionHint(view.get(), WINLIB_CURRENT_POSITION).x, 12);
  EXPECT_EQ(winlibGetPositionHint(view.get(), WINLIB_CURRENT_POSITION).y, -34);
  // 32767 may be stored but is no valid point to report.
  EXPECT_EQ(winlibSetPositionHint(view.get(), WINLIB_CURRENT_POSITION, 32767, 5), WINLIB_FAILURE);
  EXPECT_EQ(winlibGetPositionHint(view.get(), WINLIB_CURRENT_POSITION).x, 0);
  EXPECT_EQ(winlibGetPositionHint(view.get(), WINLIB_CURRENT_POSITION).y, 0);
}

TEST_F(CoreTest, SizeHintsCheckTheirRange) {
  for (uint32_t index = 0; index < WINLIB_NUM_SIZE_HINTS; ++index) {
    // Every size hint starts with width 0.
    EXPECT_EQ(winlibGetSizeHint(view.get(), index).width, 0);
  }
  // As with the position, the current size is stored but the call fails without a native window.
  EXPECT_EQ(winlibSetSizeHint(view.get(), WINLIB_CURRENT_SIZE, 800, 600), WINLIB_FAILURE);
  EXPECT_EQ(winlibGetSizeHint(view.get(), WINLIB_CURRENT_SIZE).width, 800);
  EXPECT_EQ(winlibGetSizeHint(view.get(), WINLIB_CURRENT_SIZE).height, 600);
  // The minimum size refuses 0, negative and 32768 values, and a refused set leaves width 0 in
  // place.
  EXPECT_EQ(winlibSetSizeHint(view.get(), WINLIB_MIN_SIZE, 0, 10), WINLIB_BAD_PARAMETER);
  EXPECT_EQ(winlibSetSizeHint(view.get(), WINLIB_MIN_SIZE, 10, 32768), WINLIB_BAD_PARAMETER);
  EXPECT_EQ(winlibSetSizeHint(view.get(), WINLIB_MIN_SIZE, -5, 10), WINLIB_BAD_PARAMETER);
  EXPECT_EQ(winlibSetSizeHint(view.get(), WINLIB_NUM_SIZE_HINTS, 10, 10), WINLIB_BAD_PARAMETER);
  EXPECT_EQ(winlibGetSizeHint(view.get(), WINLIB_MIN_SIZE).width, 0);
  EXPECT_EQ(winlibSetSizeHint(view.get(), WINLIB_MAX_ASPECT, 16, 9), WINLIB_SUCCESS);
  EXPECT_EQ(winlibGetSizeHint(view.get(), WINLIB_MAX_ASPECT).width, 16);
}

TEST_F(CoreTest, FreeingTheMiddleViewKeepsTheOthersInOrder) {
  ViewPtr second(winlibNewView(world.get()));
  ViewPtr third(winlibNewView(world.get()));
  // world->views lists the views in the order they were made; removing the middle one keeps the
  // other two in order.
  ASSERT_EQ(world->views.size(), 3u);
  second.reset();
  ASSERT_EQ(world->views.size(), 2u);
  EXPECT_EQ(world->views[0], view.get());
  EXPECT_EQ(world->views[1], third.get());
}

TEST_F(CoreTest, ClockStartsNearZeroAndRuns) {
  const double start = winlibGetTime(world.get());
  EXPECT_GE(start, 0.0);
  EXPECT_LT(start, 1.0);
  // Sleep takes milliseconds; 20 are enough for the clock to move past its first reading.
  Sleep(20);
  EXPECT_GT(winlibGetTime(world.get()), start);
}

// A drawing backend that writes down what it was asked and fails on request.
struct BackendLog {
  // Calls are written down in order; the statuses are what the hooks return, and phaseDuringEvent
  // starts at 99 so that a phase never recorded stands out.
  std::vector<std::string> calls;
  WinlibStatus enterStatus = WINLIB_SUCCESS;
  WinlibStatus leaveStatus = WINLIB_SUCCESS;
  WinlibStatus eventStatus = WINLIB_SUCCESS;
  uint32_t phaseDuringEvent = 99;
};
// The hooks are plain functions without a context argument, so the log is a global that each
// DispatchTest resets.
BackendLog backendLog;

WinlibStatus logEnter(WinlibView*, const WinlibExposeEvent* expose) {
  backendLog.calls.push_back(expose ? "enter expose" : "enter");
  return backendLog.enterStatus;
}
WinlibStatus logLeave(WinlibView*, const WinlibExposeEvent* expose) {
  backendLog.calls.push_back(expose ? "leave expose" : "leave");
  return backendLog.leaveStatus;
}
WinlibStatus logConfigure(WinlibView*) { return WINLIB_SUCCESS; }
WinlibStatus logEvent(WinlibView* view, const WinlibEvent* event) {
  backendLog.calls.push_back("event " + std::to_string(event->kind));
  // Records the world's phase while the event function runs, for the expose check.
  backendLog.phaseDuringEvent = winlibGetWorld(view)->phase;
  return backendLog.eventStatus;
}

// The first slot is the configure hook, which realize needs; enter and leave sit in the fourth and
// fifth.
const WinlibBackend kLogBackend = {logConfigure, nullptr, nullptr, logEnter, logLeave, nullptr};

class DispatchTest : public CoreTest {
protected:
  void SetUp() override {
    backendLog = BackendLog{};
    winlibSetBackend(view.get(), &kLogBackend);
    winlibSetEventFunc(view.get(), logEvent);
  }
  WinlibStatus dispatch(const WinlibEvent& event) { return winlibDispatchEvent(view.get(), &event); }
};

TEST_F(DispatchTest, RealizeAndUnrealizeRunInsideTheBackendAndSetTheStage) {
  EXPECT_EQ(winlibDispatchSimpleEvent(view.get(), WINLIB_REALIZE), WINLIB_SUCCESS);
  // Realize is event kind 1, run between enter and leave without an expose.
  EXPECT_EQ(backendLog.calls, (std::vector<std::string>{"enter", "event 1", "leave"}));
  EXPECT_EQ(view->stage, uint32_t{winlib::kRealized});

  backendLog = BackendLog{};
  backendLog.leaveStatus = WINLIB_UNKNOWN_ERROR;
  // The failure of leave is reported, yet the stage still goes back to not realized.
  EXPECT_EQ(winlibDispatchSimpleEvent(view.get(), WINLIB_UNREALIZE), WINLIB_UNKNOWN_ERROR);
  EXPECT_EQ(view->stage, uint32_t{winlib::kNotRealized});

  // The event function's own failure wins over leave's.
  backendLog.eventStatus = WINLIB_BAD_CALL;
  EXPECT_EQ(winlibDispatchSimpleEvent(view.get(), WINLIB_REALIZE), WINLIB_BAD_CALL);

  // A failed enter skips the event function but still moves the stage.
  backendLog = BackendLog{};
  backendLog.enterStatus = WINLIB_BACKEND_FAILED;
  EXPECT_EQ(winlibDispatchSimpleEvent(view.get(), WINLIB_UNREALIZE), WINLIB_BACKEND_FAILED);
  // Only enter ran, and its failure is what the dispatch returns.
  EXPECT_EQ(backendLog.calls, std::vector<std::string>{"enter"});
  EXPECT_EQ(view->stage, uint32_t{winlib::kNotRealized});
}

TEST_F(DispatchTest, ConfigureIsRememberedAndMarksARealizedViewConfigured) {
  WinlibEvent configure{};
  // Position -5, 7 and size 640×480 with the mapped style, as the reads below check.
  configure.configure = WinlibConfigureEvent{WINLIB_CONFIGURE, 0, -5, 7, 640, 480, WINLIB_VIEW_MAPPED};
  dispatch(configure);
  EXPECT_EQ(view->stage, uint32_t{winlib::kNotRealized});  // only a realized view becomes configured

  winlibDispatchSimpleEvent(view.get(), WINLIB_REALIZE);
  backendLog.eventStatus = WINLIB_FAILURE;
  // The event function's failure is returned, but the stage and the stored values change anyway.
  EXPECT_EQ(dispatch(configure), WINLIB_FAILURE);
  EXPECT_EQ(view->stage, uint32_t{winlib::kConfigured});
  EXPECT_EQ(winlibGetViewStyle(view.get()), uint32_t{WINLIB_VIEW_MAPPED});
  EXPECT_EQ(winlibGetPositionHint(view.get(), WINLIB_CURRENT_POSITION).x, -5);
  EXPECT_EQ(winlibGetPositionHint(view.get(), WINLIB_CURRENT_POSITION).y, 7);
  EXPECT_EQ(winlibGetSizeHint(view.get(), WINLIB_CURRENT_SIZE).width, 640);
  EXPECT_EQ(winlibGetSizeHint(view.get(), WINLIB_CURRENT_SIZE).height, 480);
}

TEST_F(DispatchTest, ExposeRunsBetweenEnterAndLeaveWithTheWorldExposing) {
  WinlibEvent expose{};
  expose.expose = WinlibExposeEvent{WINLIB_EXPOSE, 0, 0, 0, 10, 10};
  EXPECT_EQ(dispatch(expose), WINLIB_SUCCESS);
  // Expose is event kind 5; the phase is kExposing only while the event runs and back to kIdle
  // afterwards.
  EXPECT_EQ(backendLog.calls, (std::vector<std::string>{"enter expose", "event 5", "leave expose"}));
  EXPECT_EQ(backendLog.phaseDuringEvent, uint32_t{winlib::kExposing});
  EXPECT_EQ(world->phase, uint32_t{winlib::kIdle});

  backendLog = BackendLog{};
  backendLog.enterStatus = WINLIB_UNKNOWN_ERROR;
  EXPECT_EQ(dispatch(expose), WINLIB_UNKNOWN_ERROR);
  // A failed enter skips both the event function and leave.
  EXPECT_EQ(backendLog.calls, std::vector<std::string>{"enter expose"});
}

TEST_F(DispatchTest, NothingIsNotDispatchedAndOtherKindsGoStraightToTheEventFunction) {
  // WINLIB_NOTHING succeeds without calling anything; UPDATE, kind 4, calls only the event
  // function, with no enter or leave, and returns its status.
  EXPECT_EQ(winlibDispatchSimpleEvent(view.get(), WINLIB_NOTHING), WINLIB_SUCCESS);
  EXPECT_TRUE(backendLog.calls.empty());
  backendLog.eventStatus = WINLIB_UNSUPPORTED;
  EXPECT_EQ(winlibDispatchSimpleEvent(view.get(), WINLIB_UPDATE), WINLIB_UNSUPPORTED);
  EXPECT_EQ(backendLog.calls, std::vector<std::string>{"event 4"});
}

// Globals again, for the same reason as the log: the event function has no context argument.
WinlibView* otherView = nullptr;
WinlibStatus realizeDuringExpose = WINLIB_SUCCESS;

WinlibStatus recordRealizeOfOther(WinlibView*, const WinlibEvent* event) {
  // Tries to realize another view from inside an expose, while the world's phase is exposing.
  if (event->kind == WINLIB_EXPOSE) realizeDuringExpose = winlibRealize(otherView);
  return WINLIB_SUCCESS;
}

TEST_F(CoreTest, RealizeChecksBackendEventFunctionSizeAndPhaseFirst) {
  Recorder recorder;
  // The checks come in this order: no backend, a backend without configure, no event function,
  // then no default size; only after them does the phase refuse a realize with WINLIB_BAD_CALL.
  EXPECT_EQ(winlibRealize(view.get()), WINLIB_BAD_BACKEND);
  const WinlibBackend noConfigure = {nullptr, nullptr, nullptr, nullptr, nullptr, nullptr};
  winlibSetBackend(view.get(), &noConfigure);
  EXPECT_EQ(winlibRealize(view.get()), WINLIB_BAD_BACKEND);
  winlibSetBackend(view.get(), &kLogBackend);
  EXPECT_EQ(winlibRealize(view.get()), WINLIB_BAD_CONFIGURATION);
  winlibSetEventFunc(view.get(), recordRealizeOfOther);
  EXPECT_EQ(winlibRealize(view.get()), WINLIB_BAD_CONFIGURATION);  // no default size
  winlibSetSizeHint(view.get(), WINLIB_DEFAULT_SIZE, 100, 100);

  ViewPtr other = makeRecordedView(world.get(), recorder);
  otherView = other.get();
  WinlibEvent expose{};
  expose.expose.kind = WINLIB_EXPOSE;
  // The view was never realized, yet the expose still reaches its event function, which makes the
  // nested realize attempt.
  winlibDispatchEvent(view.get(), &expose);
  EXPECT_EQ(realizeDuringExpose, WINLIB_BAD_CALL);
  // The refused realize leaves the other view without a native view.
  EXPECT_EQ(winlibGetNativeView(other.get()), nullptr);
}

// One input, the code point it must decode to and the number of bytes it must use up.
struct Utf8Case {
  const char* name;
  std::string bytes;
  uint32_t codePoint;
  size_t used;
};

// gtest prints a parameter through PrintTo, so failures show the case name instead of raw bytes.
void PrintTo(const Utf8Case& utf8, std::ostream* out) { *out << utf8.name; }

// Bad input decodes to 0xFFFD and mostly uses up one byte, but a cut-off sequence uses up all of
// its bytes; a surrogate is decoded, not refused.
const Utf8Case kUtf8Cases[] = {
    {"Ascii", "A", 'A', 1},
    {"TwoBytes", "\xC3\xA9", 0xE9, 2},
    {"ThreeBytes", "\xE2\x82\xAC", 0x20AC, 3},
    {"FourBytes", "\xF0\x9F\x98\x80", 0x1F600, 4},
    {"HighestValue", "\xF4\x8F\xBF\xBF", 0x10FFFF, 4},
    {"SurrogateIsNotRejected", "\xED\xA0\x80", 0xD800, 3},
    {"ContinuationByte", "\x80", 0xFFFD, 1},
    {"LeadAboveF4", "\xF5\x80\x80\x80", 0xFFFD, 1},
    {"OverlongPair", "\xC0\xAF", 0xFFFD, 1},
    {"OverlongThree", "\xE0\x9F\xBF", 0xFFFD, 1},
    {"OverlongFour", "\xF0\x8F\xBF\xBF", 0xFFFD, 1},
    {"AboveUnicode", "\xF4\x90\x80\x80", 0xFFFD, 1},
    {"Truncated", "\xE2\x82", 0xFFFD, 2},
    {"BrokenContinuation", "\xE2\x41\x41", 0xFFFD, 1},
};

class Utf8Test : public ::testing::TestWithParam<Utf8Case> {};

TEST_P(Utf8Test, DecodesOneSequence) {
  size_t used = 0;
  EXPECT_EQ(winlibDecodeUtf8(GetParam().bytes.data(), GetParam().bytes.size(), &used), GetParam().codePoint);
  EXPECT_EQ(used, GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Core, Utf8Test, ::testing::ValuesIn(kUtf8Cases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ModifierTest, KeyEventOfAModifierLeavesOutItsOwnBit) {
  // 127 sets the low seven bits; each expected value clears only the key's own bit from them, and
  // for 'a' nothing is cleared.
  constexpr uint32_t kAll = 127;
  const std::pair<uint32_t, uint32_t> cases[] = {
      {WINLIB_KEY_SHIFT_L, WINLIB_MOD_SHIFT},     {WINLIB_KEY_SHIFT_R, WINLIB_MOD_SHIFT},
      {WINLIB_KEY_CTRL_L, WINLIB_MOD_CTRL},       {WINLIB_KEY_CTRL_R, WINLIB_MOD_CTRL},
      {WINLIB_KEY_ALT_L, WINLIB_MOD_ALT},         {WINLIB_KEY_ALT_R, WINLIB_MOD_ALT},
      {WINLIB_KEY_SUPER_L, WINLIB_MOD_SUPER},     {WINLIB_KEY_SUPER_R, WINLIB_MOD_SUPER},
      {WINLIB_KEY_NUM_LOCK, WINLIB_MOD_NUM_LOCK}, {WINLIB_KEY_SCROLL_LOCK, WINLIB_MOD_SCROLL_LOCK},
      {WINLIB_KEY_CAPS_LOCK, WINLIB_MOD_CAPS_LOCK}, {'a', 0},
  };
  for (const auto& [key, bit] : cases) {
    SCOPED_TRACE(key);
    EXPECT_EQ(winlib::withoutOwnModifier(kAll, key), kAll & ~bit);
  }
}

}  // namespace
}  // namespace winlib_test
