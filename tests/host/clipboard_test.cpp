// Clipboard text between the view's hooks and another process, its limits and its
// retries, and the outgoing file drag.
#include "host/file_drag.h"
#include "host_support.h"
#include "pixel_support.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <thread>

namespace vexo::testing {
namespace {

// Runs the peer program and waits for it.
bool runPeer(const std::string& command, const std::string& path) {
  // Both quoted parts let paths with spaces arrive as single arguments. The command and the path
  // are widened one byte to one wide unit, which leaves ASCII text unchanged.
  std::wstring line = L"\"" VEXO_CLIPBOARD_PEER L"\" " + std::wstring(command.begin(), command.end()) + L" \"" +
                      std::wstring(path.begin(), path.end()) + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  // CreateProcessW may write into the command-line buffer, so the mutable data() of a local string
  // is passed.
  if (!CreateProcessW(nullptr, line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup, &process)) {
    return false;
  }
  // A peer that is still running after 60 seconds counts as a failure. The exit code is read and
  // both handles are closed on every path after creation.
  const bool ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
  DWORD code = 1;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return ended && code == 0;
}

// A failed run returns a marker no test expects, so the comparison fails and shows that marker.
std::string textSeenByAnotherProcess() {
  const std::string path = outputPath("clipboard-read.txt");
  if (!runPeer("read", path)) return "<peer failed>";
  return readFile(path);
}

// A failing ASSERT_TRUE here returns only from this helper. The calling test goes on and is marked
// failed.
void textPutByAnotherProcess(const std::string& text) {
  const std::string path = outputPath("clipboard-write.txt");
  std::ofstream(path, std::ios::binary) << text;
  ASSERT_TRUE(runPeer("write", path));
}

class ClipboardTextTest : public HostTest {
 protected:
  // The window takes ownership of the view, so the raw pointer is taken before the move. The
  // window is not opened here, which lets a test check the hooks before open.
  void SetUp() override {
    auto owned = std::make_unique<RecordingView>(200, 100);
    view = owned.get();
    window = std::make_unique<Window>(std::move(owned));
    window->setScale(1.0f);
  }

  std::unique_ptr<Window> window;
  RecordingView* view = nullptr;
};

TEST_F(ClipboardTextTest, TextTravelsBetweenTheViewAndAnotherProcess) {
  EXPECT_FALSE(view->setClipboardText("closed")) << "a window that is not open has no clipboard";
  EXPECT_EQ(view->clipboardText(), "");
  ASSERT_TRUE(window->open("clipboard"));

  // The text mixes multi-byte characters with a CR LF pair. The round trip through the peer
  // therefore checks both the encoding and that line endings are left as they are.
  const std::string greeting = "Gr\xC3\xBC\xC3\x9F" "e \xE2\x82\xAC 1\r\n2";
  ASSERT_TRUE(view->setClipboardText(greeting));
  EXPECT_EQ(textSeenByAnotherProcess(), greeting);

  // The malformed bytes are dropped, not replaced, which leaves "abc".
  ASSERT_TRUE(view->setClipboardText("a\x80" "b\xED\xA0\x80" "c"));
  EXPECT_EQ(textSeenByAnotherProcess(), "abc") << "invalid UTF-8 never reaches the clipboard";

  ASSERT_TRUE(view->setClipboardText(""));
  EXPECT_EQ(textSeenByAnotherProcess(), "");

  textPutByAnotherProcess("from the peer \xCE\xA9");
  // The view hook and the window method give the same text.
  EXPECT_EQ(view->clipboardText(), "from the peer \xCE\xA9");
  EXPECT_EQ(window->clipboardText(), "from the peer \xCE\xA9");
}

TEST_F(ClipboardTextTest, LongTextIsCutAtACharacterBoundary) {
  ASSERT_TRUE(window->open("long"));
  // 2,000,000 bytes are cut to 1,048,576.
  ASSERT_TRUE(view->setClipboardText(std::string(2000000, 'x')));
  EXPECT_EQ(view->clipboardText(), std::string(1048576, 'x'));

  // A two-byte character straddling the limit goes as a whole.
  const std::string straddling = std::string(1048575, 'y') + "\xC3\xA9" + "tail";
  ASSERT_TRUE(view->setClipboardText(straddling));
  // After 1,048,575 ASCII bytes the two-byte character would end at byte 1,048,577, past the
  // limit. It is dropped together with the tail rather than split.
  EXPECT_EQ(view->clipboardText(), std::string(1048575, 'y'));
}

// Holds the clipboard open from another thread until told to let go.
class ClipboardHolder {
 public:
  // The constructor waits until the thread has opened the clipboard, so the clipboard is already
  // held when a test goes on.
  ClipboardHolder() : thread_([this] { hold(); }) {
    while (!holding_) Sleep(5);
  }
  // Setting release_ ends the hold loop. The clipboard is then closed on the thread that opened
  // it, before join returns.
  ~ClipboardHolder() {
    release_ = true;
    thread_.join();
  }

 private:
  void hold() {
    // A message-only STATIC window serves as the owner passed to OpenClipboard and is never shown.
    const HWND owner = CreateWindowExW(0, L"STATIC", L"holder", 0, 0, 0, 1, 1, HWND_MESSAGE, nullptr, nullptr, nullptr);
    OpenClipboard(owner);
    holding_ = true;
    while (!release_) Sleep(5);
    CloseClipboard();
    DestroyWindow(owner);
  }
  std::atomic<bool> holding_{false};
  std::atomic<bool> release_{false};
  std::thread thread_;
};

TEST_F(ClipboardTextTest, ABusyClipboardIsRetriedAndThenReportedAsFailure) {
  ASSERT_TRUE(window->open("busy"));
  ASSERT_TRUE(view->setClipboardText("before"));
  {
    ClipboardHolder holder;
    // While the holder keeps it, setting fails after the view's retries and reading gives "".
    // After release, "before" is still there, which shows the failed set changed nothing.
    EXPECT_FALSE(view->setClipboardText("while busy"));
    EXPECT_EQ(view->clipboardText(), "");
  }
  EXPECT_EQ(view->clipboardText(), "before");
}

TEST_F(ClipboardTextTest, AFileDragWithoutTheButtonEndsAtOnceUndropped) {
  ASSERT_TRUE(window->open("drag"));
  int doneCalls = 0;
  // The view hook refuses both calls, and neither callback runs.
  EXPECT_FALSE(view->startFileDrag({"C:/x/y.txt"}, [&](bool) { ++doneCalls; }))
      << "the hook needs the left button held";
  EXPECT_FALSE(view->startFileDrag({}, [&](bool) { ++doneCalls; }));
  EXPECT_EQ(doneCalls, 0);

  DragState state;
  std::vector<bool> results;
  // An empty path list is refused with no callback. A real path with the final argument false
  // starts the drag, then ends it at once, calls back once with false and leaves no drag running.
  EXPECT_FALSE(startFileDrag(state, {}, [&](bool dropped) { results.push_back(dropped); }, false));
  EXPECT_TRUE(startFileDrag(state, {"C:/x/y.txt"}, [&](bool dropped) { results.push_back(dropped); }, false));
  ASSERT_EQ(results.size(), 1u);
  EXPECT_FALSE(results[0]);
  EXPECT_FALSE(isDragRunning(state));
}

}  // namespace
}  // namespace vexo::testing
