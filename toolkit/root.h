// The Root: the one view implementation. It owns the widget tree, the theme, an open popup
// and the background layer, and keeps the per-window interaction state: damage, focus,
// pointer capture, hover and tooltip, the resize grip, double clicks and fingers.
#pragma once

#include "toolkit/access_node.h"
#include "toolkit/event.h"
#include "toolkit/geometry.h"
#include "toolkit/layer_cache.h"
#include "toolkit/popup_base.h"
#include "toolkit/theme.h"
#include "toolkit/view.h"
#include "toolkit/widget.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <unordered_set>
#include <vector>

namespace vexo {

namespace gfx {
class Context;
}

class Root : public View {
 public:
  using WidgetSet = std::unordered_set<const Widget*>;

  // Takes both pointers, which must not be null. The view starts at the logical size.
  Root(std::unique_ptr<Widget> content, Size logicalSize, std::unique_ptr<Theme> theme,
       float minZoom, float maxZoom);
  ~Root() override;

  // View contract.
  void viewSize(int& width, int& height) const override;
  void paint(Canvas& canvas) override;
  void handleEvent(const Event& event) override;
  bool zoomable() const override { return maxZoom > minZoom; }
  void sizeLimits(int& minW, int& minH, int& maxW, int& maxH) const override;
  void setViewSize(int width, int height) override;
  void setScale(float s) override;
  bool dragFiles(int phase, const std::vector<std::string>& paths, float x, float y) override;
  bool dragText(int phase, const std::string& text, float x, float y) override;
  void tick(double nowMs) override;
  bool needsPaint() const override;
  void invalidateAll() override { markAllDirty(logicalSize); }
  bool paintedBounds(Rect& bounds) const override;
  bool paintedRects(std::vector<Rect>& rects) const override;
  std::string paintSource() const override { return lastPaintSource; }

  // Sizes and zoom.
  void markAllDirty(Size size);
  void setZoom(float z);
  void requestZoom(float z);
  // View width over logical width; 1 when the logical width is 0 or less.
  float zoomRatio() const;

  // Focus. `setFocus` does not judge visibility or focusability; its callers do.
  void setFocus(Widget* widget);
  void focusNext(bool backwards);
  // The focused widget while it and every ancestor are visible and enabled, else null:
  // a widget on a hidden or disabled branch keeps its focus but gets no keys and no ring.
  Widget* activeFocus() const;

  // Popups: the Root owns the open one and places it next to the anchor (logical units).
  void showPopup(std::unique_ptr<PopupBase> newPopup, const Rect& anchor);
  void closePopup();

  // Damage and painting.
  void invalidate(const Rect& rect, Widget* source);
  void addDirtyRect(const Rect& rect);
  void paintTree(Widget& widget, Canvas& canvas);
  void paintTreeSkipping(Widget& widget, Canvas& canvas, const WidgetSet* skip);
  void paintTreeUnlessSkipped(Widget& widget, Canvas& canvas, const WidgetSet& skip);
  Rect focusRingRect(const Widget& widget) const;
  void paintFocusRing(Canvas& canvas);
  void paintTooltip(Canvas& canvas);

  // Background layer.
  void trackLayerDamage(Widget* source, const Rect& rect);
  bool paintViaLayer(Canvas& canvas, gfx::Context& context, float ratio, float hostScale,
                     const std::vector<Rect>& snappedRects);
  void paintLayered(Canvas& canvas, gfx::Context& context, const Rect& clipRect);

  // Input; positions of `dispatchPointer` are logical units.
  void dispatchPointer(int32_t kind, float x, float y, int32_t button, float wheel, bool shift,
                       bool alt, bool ctrl);
  void dispatchKey(const KeyEvent& key);
  void dispatchKeyUp(const KeyEvent& key);
  Widget* hitTestWidget(Widget* widget, float x, float y, float ox, float oy) const;
  Widget* hitTest(float x, float y) const;
  void hideTooltip();
  void setHover(Widget* widget, Point point);

  // Touch; positions are logical units.
  void handleTouch(int phase, int32_t id, float x, float y, double nowMs);
  Widget* touchHit(float x, float y) const;

  // Outgoing file drag through the host; false when the host could not start it.
  bool beginFileDrag(std::vector<std::string> paths, std::function<void(bool)> done);

  // Accessibility: the content tree, then the popup's, pre-order.
  void visitAccess(const AccessVisitor& visitor) const;

  std::string lastPaintSource;
  std::string pendingPaintSource;
  float largestDamageArea = 0.0f;
  std::vector<std::string> debugSources;
  std::vector<Rect> lastPaintedRects;  // view units
  Rect lastPaintedBounds;              // view units
  std::function<void(int step)> zoomStepHook;
  std::unique_ptr<Widget> content;
  std::unique_ptr<PopupBase> popup;
  Rect popupRect;
  std::unique_ptr<Theme> theme;
  Widget* focused = nullptr;
  Widget* capture = nullptr;
  float scale = 1.0f;
  bool gripDragging = false;
  Point gripOffset;
  Widget* pointerWidget = nullptr;
  Widget* dragTarget = nullptr;
  Widget* hovered = nullptr;
  double hoverStartMs = 0.0;
  double lastFlushMs = -1e9;
  bool skipLayerOnce = false;
  bool inTick = false;
  std::unique_ptr<LayerCache> layerCache;
  bool deferDamage = false;
  std::vector<Rect> pendingRects;
  double lastTickMs = -1.0;
  bool tooltipShown = false;
  std::function<void(const KeyEvent&)> keyHook;
  std::function<bool(const std::vector<std::string>&)> acceptFilesHook;
  std::function<void(const std::vector<std::string>&)> dropFilesHook;
  std::string tooltipText;
  Point pointerPos;
  std::function<void(Canvas&, const std::string& text, Point pointer, Size logical)> tooltipPainter;
  double tooltipDelayMs = 500.0;
  Rect dirtyBounds;
  std::vector<Rect> dirtyRects;
  bool fullRepaint = true;
  Size logicalSize;
  float minZoom = 1.0f;
  float maxZoom = 1.0f;
  int32_t viewWidth = 0;
  int32_t viewHeight = 0;
  double lastReleaseMs = -1e9;
  Point lastReleasePos;
  int32_t lastReleaseButton = -1;
  std::vector<TouchPoint> touches;
  bool pinching = false;
  bool ignoreTouches = false;
  float pinchStartDistance = 1.0f;
  float pinchStartScale = 1.0f;
  double lastTapMs = -1e9;
  Point lastTapPos;
  bool fromTouch = false;
  Widget* touchTarget = nullptr;

 private:
  // Clears every pointer into `gone` (a widget or a popup about to be destroyed).
  void forgetWidgetsInside(const Widget* gone);
  // View units to logical units; unchanged while the zoom ratio is unknown.
  Point viewToLogical(float x, float y) const;
  void hideTooltipAndRestartTimer();
  // What an unhandled right-button press on `target` does.
  void runBindingHandler(Widget* target);
  // Finds the widgets the background layer leaves out: the animated ones and what they
  // overlap, and whether the layer can be used at all.
  void rebuildLayerRoots();
  void paintGrip(Canvas& canvas);
  // The view size a zoom request stands for, clamped into the zoom range.
  void zoomedSize(float z, int& width, int& height) const;
};

}  // namespace vexo
