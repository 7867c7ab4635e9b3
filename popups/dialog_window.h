// Dialogs: a widget tree in a child window over an open parent window, reporting one integer
// result through a callback; and alerts, the standard dialog of a title, a message and a
// row of buttons.
#pragma once

#include "popups/dialog_button.h"
#include "prefs/text.h"
#include "toolkit/geometry.h"
#include "toolkit/root.h"
#include "toolkit/theme.h"
#include "toolkit/widget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace vexo {

class Window;

struct DialogOptions {
  bool modal = false;
  int32_t peerKind = 0;  // handed to the peer factory, nothing else
  bool closeOnEscape = true;
  int32_t escapeResult = -1;  // also the result of the window's close request
  bool dialogFrame = false;
};

// An optional companion of a dialog window, made by the process-wide peer factory.
class DialogPeer {
 public:
  virtual ~DialogPeer() = default;
  // After every update step of the dialog's window.
  virtual void onFrame() = 0;
  // When the window gains or loses the keyboard focus, and with true once it is shown.
  virtual void onFocus(bool focused) = 0;
};

using DialogPeerFactory = std::function<std::unique_ptr<DialogPeer>(Root& root, const Text& title, int32_t peerKind)>;

class DialogWindow {
 public:
  using ResultCallback = std::function<void(int32_t result)>;
  using Builder = std::function<std::unique_ptr<Root>(DialogWindow& dialog)>;
  using RootBuilder = std::function<std::unique_ptr<Root>(std::unique_ptr<Widget> content, Size size)>;

  DialogWindow(Text title, DialogOptions options, ResultCallback onResult);
  ~DialogWindow();
  DialogWindow(const DialogWindow&) = delete;
  DialogWindow& operator=(const DialogWindow&) = delete;

  // Builds the dialog's Root and opens it in a child window of `parent`, which keeps the
  // dialog alive until it has closed. Empty when the parent is not open, the builder is
  // empty or makes no Root, or the window cannot be opened; `onResult` is then never called.
  static std::shared_ptr<DialogWindow> open(Window& parent, Text title, DialogOptions options, Builder builder,
                                            ResultCallback onResult);
  bool start(Window& parent, std::unique_ptr<Root> root);
  // The first call wins; the callback runs only when the window was open.
  void close(int32_t result);
  bool isOpen() const;

  static void setPeerFactory(DialogPeerFactory factory);

  static std::shared_ptr<DialogWindow> alertImpl(Window& parent, const Text& title, const Text& message,
                                                 std::vector<DialogButton> buttons, const Theme& theme,
                                                 RootBuilder rootBuilder, ResultCallback onResult);
  // An alert painted with its own copy of `theme`, in a Root that does not zoom.
  template <class T>
  static std::shared_ptr<DialogWindow> alert(Window& parent, const Text& title, const Text& message,
                                             std::vector<DialogButton> buttons, T theme, ResultCallback onResult) {
    auto shared = std::make_shared<const T>(std::move(theme));
    RootBuilder rootBuilder = [shared](std::unique_ptr<Widget> content, Size size) {
      return std::make_unique<Root>(std::move(content), size, std::make_unique<T>(*shared), 1.0f, 1.0f);
    };
    return alertImpl(parent, title, message, std::move(buttons), *shared, std::move(rootBuilder),
                     std::move(onResult));
  }
  // An alert in the default alert theme.
  static std::shared_ptr<DialogWindow> alert(Window& parent, const Text& title, const Text& message,
                                             std::vector<DialogButton> buttons, ResultCallback onResult);

  std::weak_ptr<DialogWindow> self;
  Text title;
  DialogOptions options;
  ResultCallback onResult;
  std::unique_ptr<Window> window;
  Root* root = nullptr;  // owned by `window`
  std::unique_ptr<DialogPeer> peer;
  bool closed = false;
};

}  // namespace vexo
