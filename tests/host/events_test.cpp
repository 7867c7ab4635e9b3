// Library events as the view receives them: keys and characters, the zoom keys, the key
// filter, pointer positions in view units, configure of a resizable view, file drops and
// the modal filter. Events are handed to the window's library view as the window
// procedure would; file drops go through the real WM_DROPFILES.
#include "host/file_drag.h"
#include "host/winlib/winlib.h"
#include "host_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cstring>

namespace vexo::testing {
namespace {

using ::testing::ElementsAre;

class EventsTest : public HostTest {
 protected:
  // At scale 1.5 the 300 by 200 view fills a 450 by 300 pixel client. Every position in these
  // tests is therefore divided by 1.5 on its way to the view.
  void SetUp() override {
    auto owned = std::make_unique<RecordingView>(300, 200);
    view = owned.get();
    window = std::make_unique<Window>(std::move(owned));
    window->setScale(1.5f);
    ASSERT_TRUE(window->open("events"));
  }

  // The library view behind the native window, as its window procedure finds it.
  WinlibView* libraryView() const {
    // The pointer stored in GWLP_USERDATA is read back as a WinlibView*, which is the only thing
    // this cast relies on.
    return reinterpret_cast<WinlibView*>(GetWindowLongPtrW(handleOf(*window), GWLP_USERDATA));
  }
  // The tests check results right after dispatch, without pumping messages, so its effects are
  // visible as soon as it returns.
  void dispatch(const WinlibEvent& event) { winlibDispatchEvent(libraryView(), &event); }

  // Every field the case does not set is zero, and a state of 0 means no modifiers.
  void key(uint32_t kind, uint32_t key, uint32_t state = 0) {
    WinlibEvent event{};
    event.key.kind = kind;
    event.key.key = key;
    event.key.state = state;
    dispatch(event);
  }
  void text(uint32_t character) {
    WinlibEvent event{};
    event.text.kind = WINLIB_TEXT;
    event.text.character = character;
    dispatch(event);
  }

  // A shell drop of `paths` at client pixel (x, y), as the window procedure receives it.
  void postDrop(const std::vector<std::string>& paths, int x, int y) {
    // Bytes 4 to 11 of the block's header are overwritten with the drop point as two 32-bit
    // integers. The block is copied into movable global memory because WM_DROPFILES carries that
    // handle. The message is posted, so it only arrives while the window is updating.
    std::vector<uint8_t> block = dropFilesBlock(paths);
    const int32_t point[2] = {x, y};
    std::memcpy(block.data() + 4, point, sizeof point);
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, block.size());
    std::memcpy(GlobalLock(memory), block.data(), block.size());
    GlobalUnlock(memory);
    PostMessageW(handleOf(*window), WM_DROPFILES, reinterpret_cast<WPARAM>(memory), 0);
  }
  void dropFiles(const std::vector<std::string>& paths, int x, int y) {
    const size_t before = view->drags.size();
    postDrop(paths, x, y);
    // Fails the test if no new drag call is recorded within the default time of updateUntil.
    ASSERT_TRUE(updateUntil(*window, [&] { return view->drags.size() > before; }));
  }

  std::unique_ptr<Window> window;
  RecordingView* view = nullptr;
};

// One row gives the library key input and the type, host key code and character the view should
// get for it.
struct KeyCase {
  const char* name;
  uint32_t kind;
  uint32_t key;
  uint32_t state;
  int32_t type;
  int32_t hostKey;
  uint32_t character;
};

TEST_F(EventsTest, KeysCarryTheirIndexCharacterAndModifiers) {
  // Ctrl+A carries 'a' on its press, while Alt+a and Ctrl+Alt+= carry no character, and Ctrl+Alt+=
  // is not taken as zoom. Keypad 5 carries '5' only on its release. Function keys map by offset,
  // so F1 + 2 becomes kHostKeyF1 + 2, and keys with a host key carry no character.
  const KeyCase cases[] = {
      {"Space", WINLIB_KEY_PRESS, ' ', 0, kEventKeyDown, kHostKeySpace, 0},
      {"Enter", WINLIB_KEY_PRESS, WINLIB_KEY_ENTER, 0, kEventKeyDown, kHostKeyEnter, 0},
      {"Ctrl+A", WINLIB_KEY_PRESS, 'A', WINLIB_MOD_CTRL, kEventKeyDown, 0, 'a'},
      {"Alt+a", WINLIB_KEY_PRESS, 'a', WINLIB_MOD_ALT, kEventKeyDown, 0, 0},
      {"Ctrl+Alt+=", WINLIB_KEY_PRESS, '=', WINLIB_MOD_CTRL | WINLIB_MOD_ALT, kEventKeyDown, 0, 0},
      {"keypad 5 press", WINLIB_KEY_PRESS, WINLIB_KEY_PAD_0 + 5, 0, kEventKeyDown, 0, 0},
      {"keypad 5 release", WINLIB_KEY_RELEASE, WINLIB_KEY_PAD_0 + 5, 0, kEventKeyUp, 0, '5'},
      {"Shift+F3 release", WINLIB_KEY_RELEASE, WINLIB_KEY_F1 + 2, WINLIB_MOD_SHIFT, kEventKeyUp, kHostKeyF1 + 2, 0},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    view->events.clear();
    key(c.kind, c.key, c.state);
    // Each key gives exactly one event. An extra text event coming from the same key would fail
    // here.
    ASSERT_EQ(view->events.size(), 1u);
    const Event& e = view->events.back();
    EXPECT_EQ(e.type, c.type);
    EXPECT_EQ(e.key, c.hostKey);
    EXPECT_EQ(e.character, c.character);
    // Each modifier flag matches its state bit one to one.
    EXPECT_EQ(e.shift, (c.state & WINLIB_MOD_SHIFT) != 0);
    EXPECT_EQ(e.ctrl, (c.state & WINLIB_MOD_CTRL) != 0);
    EXPECT_EQ(e.alt, (c.state & WINLIB_MOD_ALT) != 0);
  }

  // Characters come as text events of their own, control characters included.
  view->events.clear();
  for (const uint32_t character : {32u, 13u, 0xE9u}) text(character);
  ASSERT_EQ(view->events.size(), 3u);
  EXPECT_EQ(view->events[0].type, kEventText);
  EXPECT_EQ(view->events[0].character, 32u);
  // Carriage return (13) passes through as text like any other character.
  EXPECT_EQ(view->events[1].character, 13u);
  EXPECT_EQ(view->events[2].character, 0xE9u);
}

TEST_F(EventsTest, CtrlWithPlusMinusAndZeroZoomsTheWindow) {
  window->setScale(1.0f);
  view->events.clear();
  const auto clientWidth = [&] { return clientOnScreen(*window).right - clientOnScreen(*window).left; };

  // Each step is 0.25. Ctrl+= turns 300 units into a client of 300 × 1.25 = 375 pixels, and the
  // keypad plus and zero keys work like the main-row keys.
  key(WINLIB_KEY_PRESS, '=', WINLIB_MOD_CTRL);
  EXPECT_EQ(window->scale(), 1.25f);
  EXPECT_EQ(clientWidth(), 375);
  key(WINLIB_KEY_PRESS, WINLIB_KEY_PAD_ADD, WINLIB_MOD_CTRL);
  EXPECT_EQ(window->scale(), 1.5f);
  key(WINLIB_KEY_PRESS, '-', WINLIB_MOD_CTRL);
  EXPECT_EQ(window->scale(), 1.25f);
  key(WINLIB_KEY_PRESS, WINLIB_KEY_PAD_0, WINLIB_MOD_CTRL);
  EXPECT_EQ(window->scale(), 1.0f);
  EXPECT_EQ(clientWidth(), 300);
  EXPECT_TRUE(view->events.empty()) << "zoom keys never reach the view";
  // The view is told of the rescale, and the last scale it got is 1.0.
  EXPECT_EQ(view->scales.back(), 1.0f);
}

TEST_F(EventsTest, TheKeyFilterSeesKeysAndTextFirst) {
  std::vector<Event> filtered;
  window->setKeyFilter([&](const Event& e) {
    filtered.push_back(e);
    // Returning true consumes the event, so the Escape press and the 'x' text never reach the
    // view.
    return e.key == kHostKeyEscape || e.character == 'x';
  });
  key(WINLIB_KEY_PRESS, WINLIB_KEY_ESCAPE);
  text('x');
  key(WINLIB_KEY_PRESS, 'q');
  text('q');
  key(WINLIB_KEY_PRESS, '=', WINLIB_MOD_CTRL);  // zoom: neither filter nor view
  // The filter saw four events: Escape, 'x', the q press and the q text. The Ctrl+= zoom is taken
  // before the filter runs.
  ASSERT_EQ(filtered.size(), 4u);
  ASSERT_EQ(view->events.size(), 2u);
  EXPECT_EQ(view->events[0].type, kEventKeyDown);
  // The q key press itself carries the character 'q', besides the separate text event.
  EXPECT_EQ(view->events[0].character, uint32_t{'q'});
  EXPECT_EQ(view->events[1].type, kEventText);
}

TEST_F(EventsTest, PointerPositionsAreInViewUnits) {
  WinlibEvent motion{};
  motion.motion.kind = WINLIB_MOTION;
  // At scale 1.5 the pixel position (150, 75) becomes (100, 50). The scroll at (30, 45) becomes
  // (20, 30), and its dy of -1 arrives unscaled.
  motion.motion.x = 150.0;
  motion.motion.y = 75.0;
  motion.motion.state = WINLIB_MOD_SHIFT;
  dispatch(motion);
  WinlibEvent scroll{};
  scroll.scroll.kind = WINLIB_SCROLL;
  scroll.scroll.x = 30.0;
  scroll.scroll.y = 45.0;
  scroll.scroll.dy = -1.0;
  scroll.scroll.state = WINLIB_MOD_CTRL;
  dispatch(scroll);

  // last() gives the most recent event of the type, or null when there is none.
  const Event* move = view->last(kEventMove);
  ASSERT_NE(move, nullptr);
  EXPECT_FLOAT_EQ(move->x, 100.0f);
  EXPECT_FLOAT_EQ(move->y, 50.0f);
  EXPECT_TRUE(move->shift);
  const Event* wheel = view->last(kEventScroll);
  ASSERT_NE(wheel, nullptr);
  EXPECT_FLOAT_EQ(wheel->x, 20.0f);
  EXPECT_FLOAT_EQ(wheel->y, 30.0f);
  EXPECT_FLOAT_EQ(wheel->scroll, -1.0f);
  EXPECT_TRUE(wheel->ctrl);
}

TEST_F(EventsTest, FocusEventsReachTheViewAndTheFocusHandler) {
  std::vector<bool> focus;
  window->setFocusHandler([&](bool focused) { focus.push_back(focused); });
  view->events.clear();
  WinlibEvent event{};
  event.kind = WINLIB_FOCUS_IN;
  dispatch(event);
  event.kind = WINLIB_FOCUS_OUT;
  dispatch(event);
  ASSERT_EQ(view->events.size(), 2u);
  EXPECT_EQ(view->events[0].type, kEventFocusIn);
  EXPECT_EQ(view->events[1].type, kEventFocusOut);
  // The view and the handler both get focus in before focus out.
  EXPECT_THAT(focus, ElementsAre(true, false));
}

TEST_F(EventsTest, ConfigureResizesOnlyAResizableView) {
  // With timing on, configure handling writes a line to stderr. The fixed-size view ignores the
  // configure entirely: no line is written and setViewSize is never called.
  ScopedEnv timingOn("VEXO_GUI_TIMING", "1");
  WinlibEvent configure{};
  configure.configure.kind = WINLIB_CONFIGURE;
  configure.configure.width = 600;
  configure.configure.height = 600;
  const std::string fixedLines = capturedStderr([&] { dispatch(configure); });
  EXPECT_EQ(fixedLines.find("configure"), std::string::npos) << fixedLines;
  EXPECT_TRUE(view->viewSizes.empty());
  // The window owns the first view, so resetting it deletes that view before view is pointed at
  // the new one.
  window.reset();

  auto owned = std::make_unique<RecordingView>(300, 200);
  // zoomRange makes sizeLimits report these limits in place of the base class limits.
  owned->zoomRange = true;
  owned->minWidth = 150;
  owned->minHeight = 100;
  owned->maxWidth = 600;
  owned->maxHeight = 400;
  view = owned.get();
  window = std::make_unique<Window>(std::move(owned));
  window->setScale(1.5f);
  ASSERT_TRUE(window->open("resizable"));

  // Width 0 is taken as a minimised window. 451 by 299 is within one pixel of the 450 by 300
  // client, and the window treats it as unchanged.
  configure.configure.width = 0;
  dispatch(configure);
  configure.configure.width = 451;
  configure.configure.height = 299;
  dispatch(configure);
  EXPECT_TRUE(view->viewSizes.empty()) << "a minimised or unchanged window keeps its size";

  configure.configure.width = 600;
  configure.configure.height = 600;
  // 400 by 267 matches a width of 600 / 1.5 = 400, the maximum, with the height kept in the
  // 300:200 proportion: 400 × 200 / 300 = 266.7, rounded.
  const std::string lines = capturedStderr([&] { dispatch(configure); });
  EXPECT_NE(lines.find("VEXO_GUI_SRC frame: X configure 600x600\n"), std::string::npos) << lines;
  ASSERT_FALSE(view->viewSizes.empty());
  EXPECT_EQ(view->viewSizes.back(), std::make_pair(400, 267));
}

TEST_F(EventsTest, DroppedFilesArriveAsPathsAtTheDropPoint) {
  // At scale 1.5 the pixel (60, 90) becomes (40, 60). Paths arrive with a leading slash, and
  // spaces are kept. Phase 3 is the drop itself.
  dropFiles({"C:/data/a b.txt", "C:/data/second.txt"}, 60, 90);
  ASSERT_EQ(view->drags.size(), 1u);
  const DragCall& drop = view->drags.back();
  EXPECT_TRUE(drop.files);
  EXPECT_EQ(drop.phase, 3);
  EXPECT_THAT(drop.paths, ElementsAre("/C:/data/a b.txt", "/C:/data/second.txt"));
  EXPECT_FLOAT_EQ(drop.x, 40.0f);
  EXPECT_FLOAT_EQ(drop.y, 60.0f);

  // Only a file on another machine: nothing usable, the drag just leaves.
  dropFiles({"\\\\server\\share\\x.txt"}, 30, 30);
  EXPECT_EQ(view->drags.back().phase, 2);
  EXPECT_TRUE(view->drags.back().paths.empty());
  EXPECT_FLOAT_EQ(view->drags.back().x, 0.0f);
}

TEST_F(EventsTest, OffersOfFilesEnterHoverAndDropWhereTheyWereAccepted) {
  // This earlier drop leaves a.txt as the data that the accepted offer below delivers.
  dropFiles({"C:/data/a.txt"}, 10, 10);
  view->drags.clear();
  view->acceptDrags = false;
  WinlibEvent offer{};
  offer.offer.kind = WINLIB_DATA_OFFER;
  offer.offer.clipboard = WINLIB_CLIPBOARD_DRAG;
  offer.offer.x = 30.0;
  offer.offer.y = 45.0;
  // Two drag offers give phase 0 and then phase 1 at (20, 30). The offer on the general clipboard
  // records nothing, which leaves two calls.
  dispatch(offer);
  dispatch(offer);
  offer.offer.clipboard = WINLIB_CLIPBOARD_GENERAL;
  dispatch(offer);
  ASSERT_EQ(view->drags.size(), 2u);
  EXPECT_EQ(view->drags[0].phase, 0);
  EXPECT_EQ(view->drags[1].phase, 1);
  EXPECT_FLOAT_EQ(view->drags[1].x, 20.0f);
  EXPECT_FLOAT_EQ(view->drags[1].y, 30.0f);

  // An accepted offer brings the data at once, at the offer's point.
  view->acceptDrags = true;
  offer.offer.clipboard = WINLIB_CLIPBOARD_DRAG;
  offer.offer.x = 90.0;
  // An offer at (90, 45) gives a hover at phase 1 and then the drop at phase 3, both at (60, 30).
  dispatch(offer);
  ASSERT_EQ(view->drags.size(), 4u);
  EXPECT_EQ(view->drags[2].phase, 1);
  EXPECT_EQ(view->drags[3].phase, 3);
  EXPECT_THAT(view->drags[3].paths, ElementsAre("/C:/data/a.txt"));
  EXPECT_FLOAT_EQ(view->drags[3].x, 60.0f);
  EXPECT_FLOAT_EQ(view->drags[3].y, 30.0f);
}

TEST_F(EventsTest, ChildWindowsOpenOnlyOverAnOpenParentAndCentreOnIt) {
  Window child(std::make_unique<RecordingView>(100, 60));
  EXPECT_FALSE(child.openChild(child, "itself", 0));
  Window closedParent(std::make_unique<RecordingView>(100, 60));
  EXPECT_FALSE(child.openChild(closedParent, "closed parent", 0));

  ASSERT_TRUE(child.openChild(*window, "child", 0x0100));
  EXPECT_FALSE(child.openChild(*window, "twice", 0));
  EXPECT_FALSE(window->hasModalChild());
  RECT parentFrame{};
  GetWindowRect(handleOf(*window), &parentFrame);
  const RECT client = clientOnScreen(child);
  // The child's 100 by 60 view takes the parent's scale of 1.5, which gives 150 by 90 pixels. It
  // is centred with integer division inside the parent's outer frame, not inside its client area.
  EXPECT_EQ(client.right - client.left, 150);
  EXPECT_EQ(client.bottom - client.top, 90);
  EXPECT_EQ(client.left, parentFrame.left + (parentFrame.right - parentFrame.left - 150) / 2);
  EXPECT_EQ(client.top, parentFrame.top + (parentFrame.bottom - parentFrame.top - 90) / 2);
  EXPECT_EQ(GetWindow(handleOf(child), GW_OWNER), handleOf(*window));
  EXPECT_EQ(SendMessageW(handleOf(child), WM_GETICON, ICON_BIG, 0), 0) << "children get no icons";

  // Closing the parent closes the child first.
  window->close();
  EXPECT_FALSE(child.isOpen());
  EXPECT_EQ(child.parent(), nullptr);
}

}  // namespace
}  // namespace vexo::testing
