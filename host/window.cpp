// The window's life cycle: construction around a view, opening as a top-level, child or
// embedded window, showing, hiding, raising, closing and destruction.
#include "host/window_impl.h"

#include "host/clipboard.h"
#include "host/dialog_calls.h"
#include "host/touch_api.h"
#include "host/utf8_sanitize.h"
#include "prefs/display_scale.h"
#include "prefs/zoom.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

namespace vexo {

namespace {

// Text put on the clipboard is cut to this many bytes.
constexpr size_t kClipboardLimit = 1048576;

// Pointer messages when the system has the pointer functions, else touch messages, which a
// window receives only after registering for them.
bool chooseTouchRoute(HWND window) {
  // Returns true only when both pointer functions exist; touch registration is tried only on the
  // fallback route, and if registerTouchWindow is missing too, nothing is registered and false is
  // still returned.
  const TouchApi& api = touchApi();
  if (api.getPointerType && api.getPointerInfo) return true;
  if (api.registerTouchWindow) api.registerTouchWindow(window, 0);
  return false;
}

}  // namespace

// Relies on the constructor having stored the Impl as the view's handle.
Window::Impl* implOf(WinlibView* view) { return static_cast<Window::Impl*>(winlibGetHandle(view)); }

// The Impl keeps a pointer back to this Window, and every hook below captures this, so the window
// must stay at one address for its whole life.
Window::Window(std::unique_ptr<View> hosted) : impl(std::make_unique<Impl>(*this)) {
  Impl& d = *impl;
  d.root = std::move(hosted);
  // The system scale is kept as the base so that zoom steps and resets are relative to it; the
  // working scale is the zoom applied to that base.
  d.baseScale = systemDpiScale();
  d.scale = zoomFactor(d.baseScale);
  // The view's logical size is read before any native object exists, so sizing has it even when
  // the world or the native view cannot be made.
  if (d.root) d.root->viewSize(d.logicalWidth, d.logicalHeight);

  // Without a world or a view the window stays a shell: it cannot open, and everything
  // that needs the native window does nothing.
  d.world = winlibNewWorld(WINLIB_MODULE, 0);
  if (d.world) d.view = winlibNewView(d.world);
  if (d.view) {
    winlibSetHandle(d.view, &d);
    winlibSetBackend(d.view, winlibStubBackend());
    winlibSetEventFunc(d.view, eventTrampoline);
  }
  // Size hints are set even for a shell or a window without a view, at the current scale.
  d.setSizeHints(false);
  // Without a view no hooks and no zoom listener are installed; zoomListenerId stays 0 and the
  // destructor still passes it to removeZoomListener.
  if (!d.root) return;
  d.root->setScale(d.scale);

  // These hooks capture this, so the view reaches the window only while both live; the destructor
  // destroys the view in its body, before impl itself goes.
  d.root->requestResize = [this](int width, int height) { impl->resizeRequest(width, height); };
  d.zoomListenerId = addZoomListener([this] { applyScale(true); });
  d.root->window = [this] { return this; };
  d.root->clipboardText = [this] { return clipboardText(); };
  d.root->setClipboardText = [this](const std::string& text) { return setClipboardText(text); };
  // The drag state is made lazily on the first file drag and then reused; the destructor tears it
  // down with destroyDragState.
  d.root->startFileDrag = [this](std::vector<std::string> paths, std::function<void(bool)> done) {
    Impl& state = *impl;
    if (!state.dragState) {
      state.dragState = std::make_unique<DragState>();
      createDragState(*state.dragState);
    }
    const bool started = vexo::startFileDrag(*state.dragState, paths, std::move(done), true);
    // The system's drag loop swallowed the button release.
    if (started) state.buttonDown = false;
    return started;
  };
}

Window::~Window() {
  Impl& d = *impl;
  // Removed first, so that no zoom change calls applyScale while the window is being taken apart.
  removeZoomListener(d.zoomListenerId);
  // The children's windows go away below, and the system may then activate this window:
  // with the view gone first, such late events find no view and are ignored.
  if (!d.children.empty()) d.root.reset();
  // close() detaches and closes children, drops dialog peers, leaves the parent and unrealizes; if
  // an event is being handled it only hides and defers, and the view and world below are freed
  // regardless.
  close();
  if (d.view) {
    winlibUnrealize(d.view);
    winlibFreeView(d.view);
    d.view = nullptr;
  }
  if (d.world) {
    winlibFreeWorld(d.world);
    d.world = nullptr;
  }
  // Icons are released only after the native view is unrealized and freed, as WindowIcons
  // requires.
  d.icons.release();
  d.keyFilter = nullptr;
  d.focusHandler = nullptr;
  d.frameHandler = nullptr;
  d.dialogs.clear();
  d.children.clear();
  d.resizeHandler = nullptr;
  d.closeHandler = nullptr;
  if (d.dragState) destroyDragState(*d.dragState);
  d.dragState.reset();
  d.frame.reset();
  // The view goes last, after every handler that could reach it has been cleared.
  d.root.reset();
}

bool Window::open(const std::string& title) {
  Impl& d = *impl;
  // A shell or an already open window cannot open; after close() open is false again, so the
  // window may be opened anew.
  if (d.open || !d.view) return false;
  winlibSetViewString(d.view, 2, title.c_str());
  // On failure nothing is marked open and no native handler is installed.
  if (winlibRealize(d.view) != WINLIB_SUCCESS) return false;
  d.afterRealize();
  // Only top-level windows get icons; openChild and embed never call apply.
  d.icons.apply(winlibGetNativeView(d.view));
  // A full copy rather than an incremental one, so the new window shows the whole frame at once.
  d.paintFrameNow(false);
  return true;
}

bool Window::openChild(Window& parentWindow, const std::string& title, int flags) {
  Impl& d = *impl;
  // Rejected: already open, already someone's child, its own parent, a parent that is not open, or
  // a shell.
  if (d.open || d.parent || &parentWindow == this || !parentWindow.impl->open || !d.view) return false;
  if (!d.realizeAsChild(parentWindow, title, flags)) return false;
  d.paintFrameNow(false);
  return true;
}

bool Window::embed(void* nativeParent) {
  Impl& d = *impl;
  if (d.open || !d.view) return false;
  // The size is limited to the work area before the native window exists.
  limitToWorkArea();
  winlibSetParent(d.view, nativeParent);
  if (winlibRealize(d.view) != WINLIB_SUCCESS) return false;
  d.afterRealize();
  d.paintFrameNow(false);
  return true;
}

bool Window::Impl::realizeAsChild(Window& parentWindow, const std::string& title, int flags) {
  Impl& p = *parentWindow.impl;
  // The child takes the parent's scale, so both show at one size; the size hints are then
  // recomputed for that scale.
  scale = p.scale;
  if (root) root->setScale(scale);
  setSizeHints(false);
  winlibSetViewString(view, 2, title.c_str());
  // The second byte of flags plus one becomes the view type: flags 0x0101 give a modal child with
  // type 2, flags 0 a non-modal child with type 1.
  winlibSetViewHint(view, WINLIB_VIEW_TYPE, ((flags >> 8) & 0xFF) + 1);

  // Placement runs only when the parent has a native handle; the transient parent is the parent's
  // top-level ancestor, or the parent itself when GetAncestor returns null.
  if (const HWND parentHandle = static_cast<HWND>(winlibGetNativeView(p.view))) {
    const HWND top = GetAncestor(parentHandle, GA_ROOT);
    winlibSetTransientParent(view, top ? top : parentHandle);
    RECT frameRect{};
    GetWindowRect(parentHandle, &frameRect);
    int width = 0;
    int height = 0;
    pixelSizeNow(width, height);
    // Centres the child on the parent's frame, clamped at 0: a parent at left 100 and 800 wide
    // with a 400-pixel child gives 100 + 200 = 300; a 1000-pixel child under a parent at left 50
    // gives -50, so 0.
    const int x = std::max(0, static_cast<int>(frameRect.left + (frameRect.right - frameRect.left - width) / 2));
    const int y = std::max(0, static_cast<int>(frameRect.top + (frameRect.bottom - frameRect.top - height) / 2));
    winlibSetPositionHint(view, WINLIB_DEFAULT_POSITION, x, y);
    winlibSetPositionHint(view, WINLIB_CURRENT_POSITION, x, y);
  }
  // On failure the window is not linked to the parent, though its scale and hints already follow
  // the parent's.
  if (winlibRealize(view) != WINLIB_SUCCESS) return false;
  afterRealize();
  parent = &parentWindow;
  // A nonzero low byte makes the child both modal and one that hands focus back to the parent when
  // it closes.
  modal = refocusParent = (flags & 0xFF) != 0;
  // Registered with the parent, so the parent's show, hide, update and close reach it.
  p.children.push_back(self);
  return true;
}

void Window::Impl::afterRealize() {
  winlibSetNativeEventFunc(view, nativeTrampoline);
  // The touch route is chosen per native window, because registration needs its handle.
  pointerApi = chooseTouchRoute(static_cast<HWND>(winlibGetNativeView(view)));
  open = true;
}

void Window::show() {
  if (impl->open) impl->showTree();
}

void Window::Impl::showTree() {
  if (!open) return;
  shown = true;
  // Shown passively, with no raise or focus grab; the view is then obscured, as repaintSoon does.
  winlibShow(view, WINLIB_SHOW_PASSIVE);
  winlibObscureView(view);
  // Children come back only if they were shown before, since hide leaves their shown flag set;
  // children that were never shown stay hidden.
  for (Window* child : children) {
    if (child->impl->shown && child->impl->open) child->impl->showTree();
  }
}

void Window::hide() {
  Impl& d = *impl;
  // shown is cleared even when the window is not open, so updateNow skips the view until show or
  // raise.
  d.shown = false;
  if (d.open) winlibHide(d.view);
  // Only direct children are hidden natively; their shown flags stay set, so showTree brings them
  // back.
  for (Window* child : d.children) {
    if (child->impl->open) winlibHide(child->impl->view);
  }
}

void Window::raise() { impl->raiseNow(); }

void Window::Impl::raiseNow() {
  if (!open) return;
  shown = true;
  winlibShow(view, WINLIB_SHOW_RAISE);
  // The modal style is applied once, on the first raise of a modal child, and is never undone.
  if (modal && !modalStyleSet) {
    winlibSetViewStyle(view, WINLIB_VIEW_MODAL);
    modalStyleSet = true;
  }
  winlibGrabFocus(view);
}

void Window::close() {
  Impl& d = *impl;
  // Guards against reentry while closeNow is closing children that point back into this window.
  if (d.closing) return;
  // Inside an event handler the window is only hidden and marked; modal is cleared at once so the
  // parent stops blocking input, and updateNow finishes the close once eventDepth is 0.
  if (d.eventDepth > 0) {
    d.closePending = true;
    d.modal = false;
    if (d.open) winlibHide(d.view);
    return;
  }
  d.closeNow();
}

void Window::Impl::closeNow() {
  closing = true;
  // Children are moved out and unlinked first, so a child's close does not erase itself from the
  // list being walked.
  std::vector<Window*> taken = std::move(children);
  children.clear();
  for (Window* child : taken) child->impl->parent = nullptr;
  for (Window* child : taken) child->close();

  // Dialog peers go with their owner, whether they are open or not.
  for (const std::shared_ptr<DialogWindow>& dialog : dialogs) destroyDialogPeer(*dialog);
  dialogs.clear();

  if (parent) {
    Impl& p = *parent->impl;
    parent = nullptr;
    // Removes this window from the parent's list; a parent that is itself closing is not
    // refocused.
    p.children.erase(std::remove(p.children.begin(), p.children.end(), self), p.children.end());
    if (refocusParent && p.open && !p.closing) winlibGrabFocus(p.view);
  }
  if (open) {
    // Icons are released after unrealize, when nothing shows them any more.
    winlibUnrealize(view);
    icons.release();
    open = false;
  }
  closing = false;
}

void Window::update() { impl->updateNow(); }

void Window::paintFrame(bool incremental) { impl->paintFrameNow(incremental); }

void Window::setCloseHandler(std::function<void()> handler) { impl->closeHandler = std::move(handler); }

void Window::setResizeHandler(std::function<void(int&, int&)> handler) { impl->resizeHandler = std::move(handler); }

void Window::setFrameHandler(std::function<void()> handler) { impl->frameHandler = std::move(handler); }

void Window::setFocusHandler(std::function<void(bool)> handler) { impl->focusHandler = std::move(handler); }

void Window::setKeyFilter(std::function<bool(const Event&)> filter) { impl->keyFilter = std::move(filter); }

void Window::addDialog(std::shared_ptr<DialogWindow> dialog) {
  if (dialog) impl->dialogs.push_back(std::move(dialog));
}

bool Window::isOpen() const { return impl->open; }

Window* Window::parent() const { return impl->parent; }

int Window::childCount() const { return static_cast<int>(impl->children.size()); }

bool Window::hasModalChild() const {
  return std::any_of(impl->children.begin(), impl->children.end(),
                     [](const Window* child) { return child->impl->open && child->impl->modal; });
}

void* Window::nativeHandle() const { return impl->open ? winlibGetNativeView(impl->view) : nullptr; }

void Window::logicalSize(int& width, int& height) const {
  width = impl->logicalWidth;
  height = impl->logicalHeight;
}

float Window::scale() const { return impl->scale; }

bool Window::resizable() const { return impl->zoomable(); }

void Window::sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const {
  // Without a view every limit is 1.
  minW = minH = maxW = maxH = 1;
  if (!impl->root) return;
  impl->root->sizeLimits(minW, minH, maxW, maxH);
  const float s = impl->scale;
  // Each limit is scaled and rounded, then kept at least 1: a 300-pixel minimum at scale 1.25
  // gives 375, and a limit of 0 gives 1.
  for (int* value : {&minW, &minH, &maxW, &maxH}) *value = std::max(1, static_cast<int>(std::lroundf(*value * s)));
}

bool Window::setClipboardText(const std::string& text) {
  const Impl& d = *impl;
  // Like clipboardText, nothing moves while the window is not open or lacks a world or a view.
  if (!d.open || !d.world || !d.view) return false;
  std::string clean = sanitizeUtf8(text);
  // Cut on a character boundary: half a character would be turned into a replacement
  // character by the conversion.
  cutAtCharacter(clean, kClipboardLimit);
  return vexo::setClipboardText(winlibGetNativeView(d.view), clean);
}

std::string Window::clipboardText() {
  const Impl& d = *impl;
  if (!d.open || !d.world || !d.view) return {};
  // Incoming text is sanitized too, so the view only ever sees valid UTF-8.
  return sanitizeUtf8(getClipboardText(winlibGetNativeView(d.view)));
}

}  // namespace vexo
