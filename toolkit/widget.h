// The base of every widget: its place in the tree, its rectangle and flags, and the virtual
// operations through which the Root paints it, routes input to it and describes it.
#pragma once

#include "toolkit/binding.h"
#include "toolkit/event.h"
#include "toolkit/geometry.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace vexo {

class Canvas;
class Root;
class Theme;

class Widget {
 public:
  explicit Widget(std::string id);
  virtual ~Widget();
  Widget(const Widget&) = delete;
  Widget& operator=(const Widget&) = delete;

  // Geometry and time.
  virtual void setRect(const Rect& r);
  virtual void layout() {}
  virtual void tick(double dtMs);
  virtual bool clipsChildren() const { return false; }
  virtual void scrollIntoView(const Rect& /*rect*/) {}

  // Drawing: the canvas origin is the widget's top-left in root units.
  virtual void paint(Canvas& canvas, const Theme& theme) = 0;

  // Input; positions are local to the widget. A true result means handled.
  virtual bool onPointer(const PointerEvent& /*event*/) { return false; }
  virtual bool onKey(const KeyEvent& /*event*/) { return false; }
  virtual bool onKeyUp(const KeyEvent& /*event*/) { return false; }
  virtual void focusChanged(bool /*focused*/) {}

  // Files and text dragged onto the widget.
  virtual bool acceptsFiles(const std::vector<std::string>& /*paths*/) const { return false; }
  virtual void filesEnter(std::vector<std::string> /*paths*/, Point /*local*/) {}
  virtual void filesOver(Point /*local*/) {}
  virtual void filesLeave() {}
  virtual void filesDropped(std::vector<std::string> /*paths*/, Point /*local*/) {}
  virtual bool editsText() const { return false; }
  virtual bool acceptsText() const { return false; }
  virtual void textDropped(const std::string& /*text*/, Point /*local*/) {}

  // The right and bottom edges are outside; any comparison with NaN misses.
  virtual bool hitTest(Point local) const;
  virtual AccessInfo access() const = 0;
  virtual std::string tooltip() const { return {}; }

  Rect globalRect() const;
  void invalidate(const Rect& local);
  void repaint();
  bool isFocused() const;
  void ensureVisible();

  template <class T>
  T* add(std::unique_ptr<T> child) {
    T* raw = child.get();
    raw->parent = this;
    children.push_back(std::move(child));
    repaint();
    return raw;
  }
  void removeChild(Widget* child);
  void setVisible(bool value);
  void setEnabled(bool value);

  // The first Root on the way up; null while the widget is not in a shown tree.
  Root* findRoot() const;
  // True when this widget is `ancestor` or lies inside it.
  bool isInside(const Widget* ancestor) const;

  std::function<bool(Widget&, Binding&)> bindingHandler;
  std::string id;
  Widget* parent = nullptr;
  Root* root = nullptr;
  std::vector<std::unique_ptr<Widget>> children;
  std::vector<Binding*> bindings;
  Rect rect;
  std::string accessDescription;
  std::string accessUnit;
  int32_t tabGroup = 0;
  bool accessGroupPrefix = true;
  std::string accessContext;
  bool visible = true;
  bool enabled = true;
  bool focusable = false;
  float opacity = 1.0f;
  float opacityScale = 1.0f;
};

}  // namespace vexo
