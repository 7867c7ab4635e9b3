// Dialogs in real child windows under Wine: alerts open centred and modal over their parent
// with the default button focused; Enter, Escape, a click and the close request report the
// right result exactly once; a parent that closes first drops its dialogs silently.
#include "host_support.h"
#include "popups/dialog_window.h"

#include "prefs/test_hooks.h"
#include "toolkit/button.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace vexo::testing {
namespace {

// Records what the factory made and what the dialog told it.
struct PeerLog {
  // Counts peers built and destroyed and frames stepped, and lists each focus change in order
  // along with the kind and title the factory was given.
  int made = 0;
  int destroyed = 0;
  int frames = 0;
  std::vector<bool> focus;
  std::vector<int32_t> kinds;
  std::vector<std::string> titles;
};

// Holds a reference to the log, which must outlive every peer the factory makes.
class RecordingPeer : public DialogPeer {
 public:
  explicit RecordingPeer(PeerLog& log) : log_(log) { ++log_.made; }
  ~RecordingPeer() override { ++log_.destroyed; }
  void onFrame() override { ++log_.frames; }
  void onFocus(bool focused) override { log_.focus.push_back(focused); }

 private:
  PeerLog& log_;
};

class DialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    resetZoomForTesting();
    parent = makeProbeWindow(600, 400);
    parent.window->setScale(1.0f);
  }
  // Clears the factory so no later test calls one that writes to a log which has gone out of
  // scope.
  void TearDown() override {
    DialogWindow::setPeerFactory({});
    resetZoomForTesting();
  }

  // A parent that is open but not shown does not step its child windows.
  bool openParent() {
    if (!parent.window->open("Parent")) return false;
    parent.window->show();
    return true;
  }
  std::shared_ptr<DialogWindow> openAlert(std::vector<DialogButton> buttons) {
    // Returns an empty pointer when the parent cannot be opened, which the tests check before
    // going on.
    if (!openParent()) return {};
    return DialogWindow::alert(*parent.window, Text("Replace the file?"), Text("A file of that name exists."),
                               std::move(buttons), [this](int32_t result) { results.push_back(result); });
  }
  HWND dialogHandle(const DialogWindow& dialog) const { return handleOf(*dialog.window); }
  // Lets both windows handle what is queued for them.
  void pump(int milliseconds = 200) {
    updateFor(*parent.window, milliseconds);
  }
  bool pumpUntilResult() {
    return updateUntil(*parent.window, [this] { return !results.empty(); });
  }
  void postKey(HWND window, WPARAM key) {
    // A key down with repeat count 1 and a key up whose lParam also sets the previous-state and
    // transition bits, as for a real keystroke.
    PostMessageW(window, WM_KEYDOWN, key, 1);
    PostMessageW(window, WM_KEYUP, key, 0xC0000001);
  }

  ScopedEnv zoom{"VEXO_ZOOM", "auto"};
  // The work area is left unset, so placement rests on the system's area rather than one from the
  // environment.
  ScopedEnv area{"VEXO_GUI_WORKAREA", nullptr};
  ProbeWindow parent;
  std::vector<int32_t> results;
};

// Searches only the direct children of the dialog's content for a Button with that label, and
// returns nullptr when there is none.
Button* buttonLabelled(const DialogWindow& dialog, const std::string& label) {
  for (const auto& child : dialog.root->content->children) {
    auto* button = dynamic_cast<Button*>(child.get());
    if (button != nullptr && button->label == label) return button;
  }
  return nullptr;
}

TEST_F(DialogTest, AnAlertOpensCentredAndModalWithItsDefaultButtonFocusedAndEnterAnswers) {
  std::shared_ptr<DialogWindow> dialog = openAlert(
      {{"Cancel", 0, false, true}, {"Keep both", 1, false, false}, {"Replace", 2, true, false}});
  ASSERT_NE(dialog, nullptr);
  EXPECT_TRUE(dialog->isOpen());
  EXPECT_EQ(dialog->window->parent(), parent.window.get());
  EXPECT_TRUE(parent.window->hasModalChild());
  // The escape result is the Cancel button's 0, and focus goes to the default button, Replace.
  EXPECT_EQ(dialog->options.escapeResult, 0);
  EXPECT_EQ(dialog->root->focused, buttonLabelled(*dialog, "Replace"));
  EXPECT_FALSE(dialog->root->zoomable());

  // The dialog's client area is centred on the parent's whole window, frame included.
  RECT outer{};
  // Centring is against the parent's outer rectangle, frame included, using integer halving: an
  // outer width of 616 and a dialog 340 wide put the client left edge 138 in.
  GetWindowRect(handleOf(*parent.window), &outer);
  const RECT client = clientOnScreen(*dialog->window);
  const Size panel = dialog->root->logicalSize;
  // Pixel size is the panel's logical size times the window scale, rounded to the nearest whole.
  const long width = std::lround(panel.w * dialog->window->scale());
  const long height = std::lround(panel.h * dialog->window->scale());
  EXPECT_EQ(client.right - client.left, width);
  EXPECT_EQ(client.bottom - client.top, height);
  EXPECT_EQ(client.left, outer.left + (outer.right - outer.left - width) / 2);
  EXPECT_EQ(client.top, outer.top + (outer.bottom - outer.top - height) / 2);
  EXPECT_TRUE(IsWindowVisible(dialogHandle(*dialog)));

  postKey(dialogHandle(*dialog), VK_RETURN);
  ASSERT_TRUE(pumpUntilResult());
  EXPECT_EQ(results, std::vector<int32_t>{2});
  EXPECT_FALSE(dialog->isOpen());

  // Whatever follows reports nothing more, and the parent lets go of the dialog.
  dialog->close(5);
  pump();
  EXPECT_EQ(results, std::vector<int32_t>{2});
  EXPECT_FALSE(parent.window->hasModalChild());
  // Once the test drops its pointer and the parent is stepped, nothing else may keep the dialog
  // alive.
  const std::weak_ptr<DialogWindow> held = dialog;
  dialog.reset();
  pump();
  EXPECT_TRUE(held.expired());
}

TEST_F(DialogTest, EscapeWithoutACancelButtonReportsMinusOneOnce) {
  // Without a default button, focus falls on the first button; without a cancel button, Escape
  // reports -1.
  std::shared_ptr<DialogWindow> dialog = openAlert({{"Yes", 1, false, false}, {"No", 2, false, false}});
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(dialog->root->focused, buttonLabelled(*dialog, "Yes"));
  const HWND handle = dialogHandle(*dialog);
  // Escape, a close request and Enter are all queued before pumping; only the first may answer.
  postKey(handle, VK_ESCAPE);
  PostMessageW(handle, WM_CLOSE, 0, 0);
  postKey(handle, VK_RETURN);
  ASSERT_TRUE(pumpUntilResult());
  pump();
  EXPECT_EQ(results, std::vector<int32_t>{-1});
}

TEST_F(DialogTest, TheCloseRequestOfAnAlertWithoutButtonsReportsZero) {
  // An alert given no buttons gets an OK button, which takes focus, and its close request reports
  // 0.
  std::shared_ptr<DialogWindow> dialog = openAlert({});
  ASSERT_NE(dialog, nullptr);
  Button* ok = buttonLabelled(*dialog, "OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(dialog->root->focused, ok);
  EXPECT_EQ(dialog->options.escapeResult, 0);
  PostMessageW(dialogHandle(*dialog), WM_CLOSE, 0, 0);
  ASSERT_TRUE(pumpUntilResult());
  pump();
  EXPECT_EQ(results, std::vector<int32_t>{0});
}

TEST_F(DialogTest, AClickReportsThatButtonsResult) {
  std::shared_ptr<DialogWindow> dialog =
      openAlert({{"Later", 4, false, true}, {"Keep both", 1, false, true}, {"Replace", 2, true, false}});
  ASSERT_NE(dialog, nullptr);
  // Both Later and Keep both are cancel buttons; the first one in order sets the escape result.
  EXPECT_EQ(dialog->options.escapeResult, 4);  // the first cancel button's
  const Rect r = buttonLabelled(*dialog, "Keep both")->globalRect();
  const float scale = dialog->window->scale();
  // The button's centre in logical units times the scale gives client pixels, packed as the mouse
  // messages expect.
  const LPARAM at = MAKELPARAM(static_cast<int>((r.x + r.w * 0.5f) * scale), static_cast<int>((r.y + r.h * 0.5f) * scale));
  const HWND handle = dialogHandle(*dialog);
  PostMessageW(handle, WM_MOUSEMOVE, 0, at);
  PostMessageW(handle, WM_LBUTTONDOWN, MK_LBUTTON, at);
  PostMessageW(handle, WM_LBUTTONUP, 0, at);
  ASSERT_TRUE(pumpUntilResult());
  pump();
  EXPECT_EQ(results, std::vector<int32_t>{1});
}

TEST_F(DialogTest, ClosingTheParentFirstDropsTheDialogWithoutAnAnswer) {
  PeerLog log;
  // The factory is called once per dialog with its root, title and kind; an alert comes with kind
  // 1.
  DialogWindow::setPeerFactory([&log](Root&, const Text& title, int32_t kind) -> std::unique_ptr<DialogPeer> {
    log.kinds.push_back(kind);
    log.titles.push_back(title.str());
    return std::make_unique<RecordingPeer>(log);
  });
  std::shared_ptr<DialogWindow> dialog = openAlert({{"OK", 0, true, true}});
  ASSERT_NE(dialog, nullptr);
  EXPECT_EQ(log.made, 1);
  EXPECT_EQ(log.kinds, std::vector<int32_t>{1});
  EXPECT_EQ(log.titles, std::vector<std::string>{"Replace the file?"});
  ASSERT_FALSE(log.focus.empty());
  EXPECT_TRUE(log.focus.back());
  pump();
  EXPECT_GT(log.frames, 0);

  // Closing the parent closes the dialog and destroys its peer at once, before any pumping, and
  // reports nothing.
  parent.window->close();
  EXPECT_FALSE(dialog->isOpen());
  EXPECT_EQ(dialog->peer, nullptr);
  EXPECT_EQ(log.destroyed, 1);
  dialog->close(3);
  // The parent is destroyed while the dialog object lives on; neither that nor the earlier
  // close(3) may report a result.
  parent.window.reset();
  EXPECT_TRUE(results.empty());
  dialog.reset();
}

TEST_F(DialogTest, NothingOpensOverAParentThatIsNotOpen) {
  // The parent was made but never opened, so no dialog is made and no child window added.
  std::shared_ptr<DialogWindow> dialog =
      DialogWindow::alert(*parent.window, Text("t"), Text("m"), {}, [this](int32_t r) { results.push_back(r); });
  EXPECT_EQ(dialog, nullptr);
  EXPECT_EQ(parent.window->childCount(), 0);
  ASSERT_TRUE(openParent());
  // A root factory that returns no root, or no root factory at all, makes open fail without adding
  // a child window or reporting.
  const auto noRoot = [](DialogWindow&) { return std::unique_ptr<Root>(); };
  EXPECT_EQ(DialogWindow::open(*parent.window, Text("t"), {}, noRoot, [this](int32_t r) { results.push_back(r); }),
            nullptr);
  EXPECT_EQ(DialogWindow::open(*parent.window, Text("t"), {}, nullptr, [this](int32_t r) { results.push_back(r); }),
            nullptr);
  EXPECT_EQ(parent.window->childCount(), 0);
  EXPECT_TRUE(results.empty());
}

// Also a dialog that `open` did not make (no shared owner): its close request, which runs
// inside the window's own event, must not fail for want of one.
TEST_F(DialogTest, WithoutCloseOnEscapeTheKeyReachesTheDialogsRoot) {
  ASSERT_TRUE(openParent());
  std::vector<int32_t> keys;
  DialogOptions options;
  options.closeOnEscape = false;
  // With closeOnEscape off, Escape goes to the root as a key and the dialog stays open; the close
  // request still reports escapeResult, 9 here.
  options.escapeResult = 9;
  auto root = std::make_unique<Root>(std::make_unique<Probe>("content", Rect{0, 0, 200, 100}), Size{200, 100},
                                     programTheme(), 1.0f, 1.0f);
  root->keyHook = [&keys](const KeyEvent& key) { keys.push_back(key.code); };
  // A dialog on the stack, started directly rather than through open, so nothing holds it through
  // a shared pointer.
  DialogWindow dialog(Text("Plain"), options, [this](int32_t r) { results.push_back(r); });
  ASSERT_TRUE(dialog.start(*parent.window, std::move(root)));
  const HWND handle = dialogHandle(dialog);
  postKey(handle, VK_ESCAPE);
  ASSERT_TRUE(updateUntil(*parent.window, [&keys] { return !keys.empty(); }));
  EXPECT_EQ(keys, std::vector<int32_t>{kKeyEscape});
  EXPECT_TRUE(dialog.isOpen());
  PostMessageW(handle, WM_CLOSE, 0, 0);
  ASSERT_TRUE(pumpUntilResult());
  pump();
  EXPECT_EQ(results, std::vector<int32_t>{9});
  EXPECT_FALSE(dialog.isOpen());
}

}  // namespace
}  // namespace vexo::testing
