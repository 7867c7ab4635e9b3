// A real window under Wine: opening, closing and reopening, the close handler, icons and
// the timing lines.
#include "app/brand/icons.h"
#include "host/dialog_calls.h"
#include "host/window_icons.h"
#include "host_support.h"

#include <gtest/gtest.h>

#include <algorithm>

// The dialog code lives above the host; a stand-in with what the window asks of it.
namespace vexo {
// The dialog test reads `open` through dialogCalls().isOpen and counts calls of
// dialogCalls().destroyPeer in `peersDestroyed`, so these two fields are all a window learns of a
// dialog here.
class DialogWindow {
 public:
  bool open = true;
  int peersDestroyed = 0;
};
}  // namespace vexo

namespace vexo::testing {
namespace {

class WindowLifeTest : public HostTest {
 protected:
  // Resets the icon source to an empty function, so a source set by one test does not carry over
  // into the later tests of the suite.
  void TearDown() override { setIconSource({}); }
};

// Reads at most 63 wide characters plus the terminator, so a longer title comes back cut short;
// the zero-filled buffer gives an empty string if the call fails.
std::wstring titleOf(const Window& window) {
  wchar_t text[64] = {};
  GetWindowTextW(handleOf(window), text, 64);
  return text;
}

TEST_F(WindowLifeTest, OpeningClosingAndOpeningAgain) {
  auto owned = std::make_unique<RecordingView>(300, 200);
  RecordingView* view = owned.get();
  Window window(std::move(owned));
  window.setScale(1.0f);

  // Showing a window that is not open does not even remember the wish.
  window.show();
  // A second open on a window that is already open returns false and keeps the first title, which
  // the title check just below confirms.
  ASSERT_TRUE(window.open("first"));
  EXPECT_FALSE(window.open("again"));
  EXPECT_EQ(titleOf(window), L"first");
  EXPECT_FALSE(IsWindowVisible(handleOf(window)));
  updateFor(window, 50);
  // The show() before open was dropped, so the window stays hidden and its view gets no ticks
  // however long it is updated.
  EXPECT_TRUE(view->ticks.empty()) << "an open window that was never shown gets no ticks";

  window.show();
  updateFor(window, 50);
  EXPECT_TRUE(IsWindowVisible(handleOf(window)));
  EXPECT_FALSE(view->ticks.empty());

  window.close();
  EXPECT_FALSE(window.isOpen());
  // close() gives up the native window: nativeHandle() reads null until the next open.
  EXPECT_EQ(window.nativeHandle(), nullptr);
  // A closed window still ticks its view.
  const size_t ticks = view->ticks.size();
  window.update();
  EXPECT_GT(view->ticks.size(), ticks);

  // The same Window object can be opened again after close, with a fresh title.
  ASSERT_TRUE(window.open("second"));
  EXPECT_EQ(titleOf(window), L"second");
  EXPECT_TRUE(window.isOpen());
}

TEST_F(WindowLifeTest, CloseFromTheCloseHandlerWaitsUntilTheEventIsOver) {
  Window window(std::make_unique<RecordingView>(300, 200));
  ASSERT_TRUE(window.open("close"));
  window.show();
  bool openInHandler = false;
  bool visibleInHandler = true;
  int handlerCalls = 0;
  // The handler closes the window while WM_CLOSE is still being handled: at that moment the window
  // is only hidden and isOpen() stays true, and the real close follows once the event is over.
  window.setCloseHandler([&] {
    ++handlerCalls;
    window.close();
    openInHandler = window.isOpen();
    visibleInHandler = IsWindowVisible(handleOf(window));
  });
  // Posting instead of sending queues WM_CLOSE, so it reaches the handler only through the
  // window's updates, which updateUntil drives until the handler has run.
  PostMessageW(handleOf(window), WM_CLOSE, 0, 0);
  ASSERT_TRUE(updateUntil(window, [&] { return handlerCalls > 0; }));
  EXPECT_TRUE(openInHandler);
  EXPECT_FALSE(visibleInHandler);
  EXPECT_FALSE(window.isOpen());
}

TEST_F(WindowLifeTest, TimingLinesGoToStandardError) {
  // The value "2" turns on the per-frame "VEXO_GUI_FRAME paint" lines and the frame summary
  // checked below.
  ScopedEnv perFrame("VEXO_GUI_TIMING", "2");
  auto owned = std::make_unique<RecordingView>(300, 200);
  RecordingView* view = owned.get();
  Window window(std::move(owned));
  window.setScale(1.0f);
  ASSERT_TRUE(window.open("timing"));

  const std::string lines = capturedStderr([&] {
    for (int frame = 0; frame < 99; ++frame) {
      // Marking the view dirty before each paint makes every one of the 99 frames upload the whole
      // buffer: 300 × 200 = 60000 pixels, the " px 60000" this test looks for.
      view->dirty = true;
      window.paintFrame(true);
    }
    // A frame with nothing painted uploads nothing.
    window.paintFrame(true);
  });
  size_t frames = 0;
  // Each search starts one character past the last hit, so every line is counted once.
  for (size_t at = lines.find("VEXO_GUI_FRAME paint "); at != std::string::npos;
       at = lines.find("VEXO_GUI_FRAME paint ", at + 1)) {
    ++frames;
  }
  // Opening painted one frame before the capture began.
  EXPECT_EQ(frames, 100u) << lines;
  EXPECT_NE(lines.find(" px 60000\n"), std::string::npos);
  // The last frame, with nothing dirty, reports " px 0".
  EXPECT_NE(lines.find(" px 0\n"), std::string::npos);
  EXPECT_NE(lines.find("VEXO_GUI_TIMING 100 frames: paint "), std::string::npos);
  // The buffer size matches the 300×200 view, because the scale is set to 1.0.
  EXPECT_NE(lines.find("px/frame, buffer 300x200\n"), std::string::npos);
}

// The program's icons, as the start-up installs them.
std::vector<uint32_t> iconPixels(HICON icon, int size) {
  // GetIconInfo hands back new colour and mask bitmaps that the caller must delete, which the
  // DeleteObject calls further down do on every path after this check.
  ICONINFO info{};
  if (!GetIconInfo(icon, &info)) return {};
  std::vector<uint32_t> pixels(static_cast<size_t>(size) * size);
  BITMAPINFO format{};
  format.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  format.bmiHeader.biWidth = size;
  // A negative height asks for a top-down bitmap, so the first row comes first, the same order as
  // the vector from iconImage it is compared with.
  format.bmiHeader.biHeight = -size;
  format.bmiHeader.biPlanes = 1;
  // With 32 bits per pixel and BI_RGB each pixel fills exactly one uint32_t, so the size×size
  // vector holds the whole image.
  format.bmiHeader.biBitCount = 32;
  format.bmiHeader.biCompression = BI_RGB;
  const HDC dc = GetDC(nullptr);
  const int rows = GetDIBits(dc, info.hbmColor, 0, size, pixels.data(), &format, DIB_RGB_COLORS);
  ReleaseDC(nullptr, dc);
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // Reading fewer rows than asked counts as failure: the empty vector then fails the comparison
  // instead of matching a partial image.
  if (rows != size) pixels.clear();
  return pixels;
}

HICON iconOf(const Window& window, WPARAM which) {
  // WM_GETICON returns the icon set for ICON_BIG or ICON_SMALL, or null when none is set.
  return reinterpret_cast<HICON>(SendMessageW(handleOf(window), WM_GETICON, which, 0));
}

TEST_F(WindowLifeTest, IconsComeFromTheSourceAndAreDestroyedWhenReplaced) {
  Window window(std::make_unique<RecordingView>(300, 200));
  ASSERT_TRUE(window.open("no icons"));
  // With the empty icon source that the fixture leaves in place, no icon is set at all.
  EXPECT_EQ(iconOf(window, ICON_BIG), nullptr);
  window.close();

  setIconSource(&vexospende::iconImage);
  ASSERT_TRUE(window.open("icons"));
  const HICON big = iconOf(window, ICON_BIG);
  const HICON smallIcon = iconOf(window, ICON_SMALL);
  ASSERT_NE(big, nullptr);
  ASSERT_NE(smallIcon, nullptr);
  EXPECT_EQ(iconPixels(big, 32), vexospende::iconImage(32));
  EXPECT_EQ(iconPixels(smallIcon, 16), vexospende::iconImage(16));

  window.close();
  ICONINFO info{};
  // GetIconInfo fails on an icon handle that has been destroyed, so false here shows that close()
  // destroyed both icons.
  EXPECT_FALSE(GetIconInfo(big, &info)) << "the big icon outlived its window";
  EXPECT_FALSE(GetIconInfo(smallIcon, &info)) << "the small icon outlived its window";

  // A source without a size leaves that icon out.
  setIconSource([](int size) { return size == 32 ? vexospende::iconImage(32) : std::vector<uint32_t>{}; });
  ASSERT_TRUE(window.open("big only"));
  EXPECT_NE(iconOf(window, ICON_BIG), nullptr);
  EXPECT_EQ(iconOf(window, ICON_SMALL), nullptr);
}

TEST_F(WindowLifeTest, DialogsStayUntilAnUpdateFindsThemClosed) {
  // These hooks are global; the assignment at the end of the test puts back a default DialogCalls
  // so later tests do not see them.
  dialogCalls().isOpen = [](const DialogWindow& dialog) { return dialog.open; };
  dialogCalls().destroyPeer = [](DialogWindow& dialog) { ++dialog.peersDestroyed; };
  auto first = std::make_shared<DialogWindow>();
  auto second = std::make_shared<DialogWindow>();
  std::weak_ptr<DialogWindow> firstGone = first;
  {
    Window window(std::make_unique<RecordingView>(100, 80));
    ASSERT_TRUE(window.open("dialogs"));
    window.show();
    window.addDialog(first);
    window.addDialog(second);
    // A null dialog is handed over as well; the later update and close must cope with it.
    window.addDialog(nullptr);
    first->open = false;
    // Dropping the test's own reference leaves the window as the last owner, so an expired weak
    // pointer shows that update() let the closed dialog go.
    first.reset();
    window.update();
    EXPECT_TRUE(firstGone.expired()) << "a closed dialog is let go at the next update";
    // Two owners: the test and the window, which keeps a dialog that is still open.
    EXPECT_EQ(second.use_count(), 2);
    EXPECT_EQ(second->peersDestroyed, 0);

    window.close();
    EXPECT_EQ(second->peersDestroyed, 1) << "closing the window destroys the peers of its dialogs";
    EXPECT_EQ(second.use_count(), 1);
  }
  dialogCalls() = DialogCalls{};
}

TEST_F(WindowLifeTest, ChildrenHideWithTheirParentAndEmbeddedWindowsSitInside) {
  Window parent(std::make_unique<RecordingView>(300, 200));
  parent.setScale(1.0f);
  ASSERT_TRUE(parent.open("parent"));
  parent.show();
  Window child(std::make_unique<RecordingView>(100, 60));
  ASSERT_TRUE(child.openChild(parent, "child", 0));
  // The third argument of openChild is passed as 0; a child opens hidden like a top-level window.
  EXPECT_FALSE(IsWindowVisible(handleOf(child))) << "a child waits to be shown";
  child.show();
  EXPECT_TRUE(IsWindowVisible(handleOf(child)));

  parent.hide();
  EXPECT_FALSE(IsWindowVisible(handleOf(parent)));
  EXPECT_FALSE(IsWindowVisible(handleOf(child)));
  parent.show();
  // Hiding the parent does not forget that the child was shown, so showing the parent brings the
  // child back.
  EXPECT_TRUE(IsWindowVisible(handleOf(child))) << "the child was still meant to be shown";

  Window inner(std::make_unique<RecordingView>(80, 40));
  ASSERT_TRUE(inner.embed(parent.nativeHandle()));
  // A second embed of an already embedded window is refused.
  EXPECT_FALSE(inner.embed(parent.nativeHandle()));
  EXPECT_EQ(GetParent(handleOf(inner)), handleOf(parent));
  EXPECT_NE(GetWindowLongPtrW(handleOf(inner), GWL_STYLE) & WS_CHILD, 0);
}

TEST_F(WindowLifeTest, PaintsNameWhatCausedThem) {
  // The value "1" is enough for the "VEXO_GUI_SRC" lines that name what caused a frame.
  ScopedEnv timingOn("VEXO_GUI_TIMING", "1");
  ProbeWindow probes = makeProbeWindow(400, 300);
  probes.window->setScale(1.0f);
  ASSERT_TRUE(probes.window->open("sources"));
  const std::string lines = capturedStderr([&] {
    // Repainting only the probe named 'left' before the frame makes it the one cause the source
    // line must name.
    probes.left->repaint();
    probes.window->paintFrame(true);
  });
  EXPECT_NE(lines.find("VEXO_GUI_SRC frame: "), std::string::npos) << lines;
  EXPECT_NE(lines.find("'left', painted "), std::string::npos) << lines;
}

}  // namespace
}  // namespace vexo::testing
