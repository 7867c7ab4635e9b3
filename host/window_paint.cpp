// The window's step per loop pass, and painting: the view's damage into the frame image,
// then only the changed pixels of the image into the window.
#include "host/window_impl.h"

#include "host/dialog_calls.h"
#include "host/host_trace.h"
#include "host/size_rules.h"
#include "host/upload_plan.h"
#include "toolkit/canvas.h"
#include "toolkit/clock.h"
#include "toolkit/gfx/context.h"

#include <windows.h>

#include <algorithm>
#include <cstdio>

namespace vexo {

namespace {

// The window's device context for one upload.
class WindowDc {
 public:
  // The DC is released only if GetDC returned one; copying is deleted so that it is released once.
  explicit WindowDc(HWND window) : window_(window), dc_(GetDC(window)) {}
  ~WindowDc() {
    if (dc_) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Copies rows y0 to y1 of the image, columns x0 to x1, to the same place in the window.
void uploadRect(HWND window, const gfx::Image& image, const PixelRect& area) {
  // The start is clamped into the image and the size cut at its edges: area 700 to 900 on an
  // 800-wide image gives x 700 and w 100.
  const int x = std::clamp(area.x0, 0, image.width());
  const int y = std::clamp(area.y0, 0, image.height());
  const int w = std::min(area.x1 - area.x0, image.width() - x);
  const int h = std::min(area.y1 - area.y0, image.height() - y);
  // An empty area, or one wholly outside the image, draws nothing.
  if (w < 1 || h < 1) return;

  BITMAPINFOHEADER header{};
  header.biSize = sizeof(BITMAPINFOHEADER);
  // The bitmap width is the stride in pixels, so each row lines up with the image's memory even
  // with padding.
  header.biWidth = image.stride() / 4;
  header.biHeight = -h;  // rows top to bottom
  header.biPlanes = 1;
  header.biBitCount = 32;
  header.biCompression = BI_RGB;
  // The bitmap starts at row y; the columns are picked by the x source offset.
  const uint8_t* rows = image.data() + static_cast<size_t>(y) * image.stride();
  const WindowDc dc(window);
  if (!dc.get()) return;
  SetDIBitsToDevice(dc.get(), x, y, static_cast<DWORD>(w), static_cast<DWORD>(h), x, 0, 0, static_cast<UINT>(h), rows,
                    reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS);
}

}  // namespace

void Window::Impl::updateNow() {
  // Nothing runs while closeNow is under way.
  if (closing) return;
  if (world) winlibUpdate(world, 0);
  // A close deferred from an event is done here, after the messages are handled, and it ends the
  // step.
  if (closePending && eventDepth == 0) {
    closePending = false;
    self->close();
    return;
  }
  // A hover that ended without a drop shows as no drag types left; the view is told once.
  if (dragHovering && open && winlibGetNumClipboardTypes(view, WINLIB_CLIPBOARD_DRAG) == 0) {
    dragHovering = false;
    if (View* target = liveView()) target->dragFiles(2, {}, 0.0f, 0.0f);
  }
  if (dragState && isDragRunning(*dragState)) pollDragState();
  // An open but hidden window skips the tick, painting, the frame handler, children and dialog
  // pruning; a window never opened still ticks.
  if (open && !shown) return;

  if (View* target = liveView()) {
    target->tick(nowMs());
    // These paints upload only the damage.
    if (open && target->needsPaint()) paintFrameNow(true);
  }
  if (frameHandler) frameHandler();

  // A child closed by an earlier child's update is skipped.
  const std::vector<Window*> snapshot = children;
  for (Window* child : snapshot) {
    if (std::find(children.begin(), children.end(), child) != children.end()) child->update();
  }

  std::vector<std::shared_ptr<DialogWindow>> keep;
  for (std::shared_ptr<DialogWindow>& dialog : dialogs) {
    // A closed dialog loses its peer and its last reference here.
    if (dialogIsOpen(*dialog)) {
      keep.push_back(std::move(dialog));
    } else {
      destroyDialogPeer(*dialog);
    }
  }
  dialogs = std::move(keep);
}

void Window::Impl::paintFrameNow(bool incremental) {
  View* target = liveView();
  if (!target) return;
  const bool timing = timingOn();
  const double t0 = timing ? nowMs() : 0.0;

  int width = 0;
  int height = 0;
  pixelSizeNow(width, height);
  // A new size makes a new frame image, and the whole view is repainted into it.
  if (frame.empty() || frame.width() != width || frame.height() != height) {
    frame.create(width, height, gfx::Format::prgb32);
    target->invalidateAll();
  }
  {
    gfx::Context context(frame);
    // The view paints in logical units; the context maps them to pixels.
    context.scale(scale, scale);
    Canvas canvas(context, scale);
    target->paint(canvas);
    // The context ends inside this block, before any pixels are uploaded.
    context.end();
  }
  const double t1 = timing ? nowMs() : 0.0;

  Rect bounds;
  std::vector<Rect> rects;
  const bool haveBounds = target->paintedBounds(bounds);
  const bool haveRects = target->paintedRects(rects);
  const UploadPlan plan = planUpload(incremental, haveBounds ? &bounds : nullptr, haveRects ? &rects : nullptr,
                                     scale, frame.width(), frame.height());
  // Painting happens even when the window is not open; only the upload needs the native window.
  const HWND window = open && view ? static_cast<HWND>(winlibGetNativeView(view)) : nullptr;
  if (window && !frame.empty()) {
    for (const PixelRect& area : plan.rects) uploadRect(window, frame, area);
  }

  if (!timing) return;
  const std::string source = target->paintSource();
  if (!source.empty()) std::fprintf(stderr, "VEXO_GUI_SRC frame: %s, painted %.0f px\n", source.c_str(), plan.pixels);
  countFrame(t1 - t0, nowMs() - t1, plan.pixels, frame.width(), frame.height());
}

}  // namespace vexo
