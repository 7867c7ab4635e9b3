// The private state of a window and the steps its parts share: life cycle, sizing, events,
// touch, painting and the clipboard. Only the host's own sources include this.
#pragma once

#include "host/file_drag.h"
#include "host/touch_slots.h"
#include "host/window.h"
#include "host/window_icons.h"
#include "host/winlib/winlib.h"
#include "toolkit/gfx/image.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vexo {

struct Window::Impl {
  explicit Impl(Window& owner) : self(&owner) {}

  // Life cycle (window.cpp).
  bool realizeAsChild(Window& parentWindow, const std::string& title, int flags);
  void afterRealize();
  void closeNow();
  void showTree();
  void raiseNow();
  // A live view, or null once the view has been destroyed: events that arrive after that
  // (the system activating a window while it goes away) are ignored.
  View* liveView() const { return root.get(); }

  // Sizing (window_sizing.cpp).
  bool zoomable() const;
  void pixelSizeNow(int& width, int& height) const;
  void setSizeHints(bool keepCurrent);
  bool constrainLogical(int pixelWidth, int pixelHeight, int& width, int& height) const;
  bool shrinkToFitNow(int maxWidth, int maxHeight);
  bool fitScaleToWorkArea(int availableWidth, int availableHeight);
  void applyScaleNow(bool requestResize);
  void limitToWorkAreaNow();
  void hostSetSizeNow(int& width, int& height);
  void setSizeNow(int width, int height, bool keepCurrent);
  void resizeRequest(int width, int height);

  // Events (window_events.cpp, window_touch.cpp).
  Window* openModalChild() const;
  bool blockedByModalChild(const WinlibEvent& event);
  void onEvent(const WinlibEvent& event);
  int handleNative(const WinlibNativeMessage& message);
  void deliver(const Event& event);
  void repaintSoon();

  // Painting (window_paint.cpp).
  void updateNow();
  void paintFrameNow(bool incremental);

  Window* self;
  std::unique_ptr<View> root;
  WinlibWorld* world = nullptr;
  WinlibView* view = nullptr;
  gfx::Image frame;
  float baseScale = 1.0f;
  float scale = 1.0f;
  int32_t zoomListenerId = 0;
  int32_t logicalWidth = 0;
  int32_t logicalHeight = 0;
  bool open = false;
  bool refitting = false;
  bool fitted = false;
  bool limited = false;
  bool buttonDown = false;
  std::unique_ptr<DragState> dragState;
  bool dragHovering = false;
  float dragX = 0.0f;
  float dragY = 0.0f;
  std::function<void()> closeHandler;
  std::function<void(int& width, int& height)> resizeHandler;
  Window* parent = nullptr;
  std::vector<Window*> children;
  std::vector<std::shared_ptr<DialogWindow>> dialogs;
  bool modal = false;
  bool refocusParent = false;
  bool modalStyleSet = false;
  bool shown = false;
  bool closing = false;
  int32_t eventDepth = 0;
  bool closePending = false;
  std::function<void()> frameHandler;
  std::function<void(bool focused)> focusHandler;
  std::function<bool(const Event&)> keyFilter;
  TouchSlot touchSlots[kTouchSlotCount];
  double lastTouchX = 0.0;
  double lastTouchY = 0.0;
  double lastTouchMs = 0.0;
  bool touchSeen = false;
  bool pointerApi = false;
  // The icons shown in the title bar and task bar; they live as long as the native window.
  WindowIcons icons;
};

// The library's view handle is the private state.
Window::Impl* implOf(WinlibView* view);

WinlibStatus eventTrampoline(WinlibView* view, const WinlibEvent* event);
int32_t nativeTrampoline(WinlibView* view, const WinlibNativeMessage* message);

}  // namespace vexo
