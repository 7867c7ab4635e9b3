// A native window that shows one view: opening and closing it, sizing it to the work area,
// turning its input into toolkit events, and copying the view's painted frame into it.
#pragma once

#include "toolkit/event.h"
#include "toolkit/view.h"

#include <functional>
#include <memory>
#include <string>

namespace vexo {

class DialogWindow;

class Window {
 public:
  // Takes the view; the window lives at one address for its whole life because the view's
  // hooks and the zoom listener point back to it.
  explicit Window(std::unique_ptr<View> view);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Opening. Each returns false when the window is already open or the native window
  // cannot be made. The low byte of `flags` makes the child modal; the second byte is the
  // frame kind (1: dialog frame).
  bool open(const std::string& title);
  bool openChild(Window& parent, const std::string& title, int flags);
  bool embed(void* nativeParent);

  void show();
  void hide();
  void raise();
  // Inside an event of this window the close is deferred to the next update.
  void close();
  // One step: native messages, deferred close, the view's tick, painting, child windows.
  void update();

  void setCloseHandler(std::function<void()> handler);
  void setResizeHandler(std::function<void(int& width, int& height)> handler);
  void setFrameHandler(std::function<void()> handler);
  void setFocusHandler(std::function<void(bool focused)> handler);
  // Sees key and text events before the view; true consumes them.
  void setKeyFilter(std::function<bool(const Event&)> filter);
  // Keeps the dialog alive until an update finds it closed.
  void addDialog(std::shared_ptr<DialogWindow> dialog);

  bool isOpen() const;
  Window* parent() const;
  int childCount() const;
  bool hasModalChild() const;
  void* nativeHandle() const;
  void logicalSize(int& width, int& height) const;
  float scale() const;
  bool resizable() const;
  // The view's limits in pixels at the current scale.
  void sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const;

  // Scale and size.
  void setScale(float s);
  void applyScale(bool requestResize);
  bool fitToWorkArea();
  void limitToWorkArea();
  void pixelSize(int& width, int& height);
  void hostSetSize(int& width, int& height);
  void constrainSize(int& width, int& height) const;
  bool shrinkToFit(int maxWidth, int maxHeight);
  void setSize(int width, int height, bool keepCurrent);

  // Painting: the view's damage into the frame image, then to the window. Without
  // `incremental` the whole image is copied.
  void paintFrame(bool incremental);

  // Clipboard text as UTF-8; invalid sequences never pass. False or empty while the
  // window is not open.
  bool setClipboardText(const std::string& text);
  std::string clipboardText();

  struct Impl;

 private:
  std::unique_ptr<Impl> impl;
};

}  // namespace vexo
