// Opening a dialog's child window, its Escape and close-request handling, its companion
// peer, closing it with one result, and alerts built from an alert panel.
#include "popups/dialog_window.h"

#include "host/dialog_calls.h"
#include "host/window.h"
#include "popups/alert_panel.h"

#include <utility>

namespace vexo {

namespace {

DialogPeerFactory& peerFactory() {
  static DialogPeerFactory factory;
  return factory;
}

// The window asks its dialogs through these whether they are still open and drops their
// peers when it closes; it cannot see this code itself.
void installDialogCalls() {
  DialogCalls& calls = dialogCalls();
  calls.isOpen = [](const DialogWindow& dialog) { return dialog.isOpen(); };
  calls.destroyPeer = [](DialogWindow& dialog) { dialog.peer.reset(); };
}

}  // namespace

DialogWindow::DialogWindow(Text dialogTitle, DialogOptions dialogOptions, ResultCallback resultCallback)
    : title(std::move(dialogTitle)), options(dialogOptions), onResult(std::move(resultCallback)) {}

// Out of line, where the window is a complete type; members go in reverse order: the peer,
// the window (with the Root), the callback, the title, the self reference.
DialogWindow::~DialogWindow() = default;

std::shared_ptr<DialogWindow> DialogWindow::open(Window& parent, Text title, DialogOptions options,
                                                 Builder builder, ResultCallback onResult) {
  if (!parent.isOpen() || !builder) return {};
  installDialogCalls();
  auto dialog = std::make_shared<DialogWindow>(std::move(title), options, std::move(onResult));
  dialog->self = dialog;
  if (!dialog->start(parent, builder(*dialog))) return {};
  parent.addDialog(dialog);
  return dialog;
}

bool DialogWindow::start(Window& parent, std::unique_ptr<Root> newRoot) {
  if (newRoot == nullptr) return false;
  root = newRoot.get();
  window = std::make_unique<Window>(std::move(newRoot));
  const int flags = (options.dialogFrame ? 1 : 0) * 256 + (options.modal ? 1 : 0);
  if (!window->openChild(parent, title.str(), flags)) {
    closed = true;
    return false;
  }
  window->setKeyFilter([this](const Event& event) {
    if (event.type != kEventKeyDown || event.key != kHostKeyEscape || !options.closeOnEscape) return false;
    close(options.escapeResult);
    return true;
  });
  window->setCloseHandler([this] { close(options.escapeResult); });
  if (DialogPeerFactory factory = peerFactory()) {
    peer = factory(*root, title, options.peerKind);
    if (peer != nullptr) {
      // The parent may destroy the peer when it closes, before this window goes.
      window->setFrameHandler([this] {
        if (peer != nullptr) peer->onFrame();
      });
      window->setFocusHandler([this](bool focused) {
        if (peer != nullptr) peer->onFocus(focused);
      });
    }
  }
  window->show();
  window->raise();
  if (peer != nullptr) peer->onFocus(true);
  return true;
}

void DialogWindow::close(int32_t result) {
  if (closed) return;
  closed = true;
  if (window == nullptr || !window->isOpen()) return;
  // Keeps the dialog alive through its callback when it was made by `open`; a dialog owned
  // some other way has to outlive this call on its own.
  const std::shared_ptr<DialogWindow> keepAlive = self.lock();
  ResultCallback callback = std::exchange(onResult, nullptr);
  window->close();
  if (callback) callback(result);
}

bool DialogWindow::isOpen() const { return !closed && window != nullptr && window->isOpen(); }

void DialogWindow::setPeerFactory(DialogPeerFactory factory) { peerFactory() = std::move(factory); }

std::shared_ptr<DialogWindow> DialogWindow::alertImpl(Window& parent, const Text& title, const Text& message,
                                                      std::vector<DialogButton> buttons, const Theme& theme,
                                                      RootBuilder rootBuilder, ResultCallback onResult) {
  if (buttons.empty()) buttons.push_back({"OK", 0, true, true});
  DialogOptions options;
  options.modal = true;
  options.peerKind = 1;
  options.closeOnEscape = true;
  options.escapeResult = -1;
  for (const DialogButton& button : buttons) {
    if (button.isCancel) {
      options.escapeResult = button.result;
      break;
    }
  }
  options.dialogFrame = true;

  Button* focusTarget = nullptr;
  auto build = [&](DialogWindow& dialog) -> std::unique_ptr<Root> {
    if (!rootBuilder) return nullptr;
    auto panel = std::make_unique<AlertPanel>([&dialog](int32_t result) { dialog.close(result); }, theme,
                                              dialog.title, message, buttons);
    focusTarget = panel->defaultButton;
    const Size size{panel->width, panel->height};
    return rootBuilder(std::move(panel), size);
  };
  std::shared_ptr<DialogWindow> dialog = open(parent, title, options, build, std::move(onResult));
  if (dialog != nullptr && focusTarget != nullptr) dialog->root->setFocus(focusTarget);
  return dialog;
}

std::shared_ptr<DialogWindow> DialogWindow::alert(Window& parent, const Text& title, const Text& message,
                                                  std::vector<DialogButton> buttons, ResultCallback onResult) {
  return alert<Theme>(parent, title, message, std::move(buttons), defaultAlertTheme(), std::move(onResult));
}

}  // namespace vexo
