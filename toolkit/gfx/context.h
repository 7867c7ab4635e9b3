// A rendering context on an image: state stack, transform, clip, fill and stroke styles,
// global alpha and the fills, strokes and blits the widgets use. Defaults: black fill and
// stroke, stroke width 1, miter limit 4, butt caps, non-zero fill rule, source-over.
#pragma once

#include "toolkit/geometry.h"
#include "toolkit/gfx/matrix.h"
#include "toolkit/gfx/pattern.h"

#include <cstdint>
#include <memory>
#include <vector>

typedef struct _cairo cairo_t;

namespace vexo::gfx {

class Image;
class Path;

enum class CompOp { srcOver, srcCopy, clear };
enum class FillRule { nonZero, evenOdd };
enum class StrokeCap { butt, square, round };
enum class StrokeJoin { miter, round, bevel };

struct RectI {
  int x = 0;
  int y = 0;
  int w = 0;
  int h = 0;
};

class Context {
 public:
  explicit Context(Image& target);
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  // False when the target is empty or the context could not be made; every call then
  // does nothing.
  bool valid() const { return cr_ != nullptr; }
  int targetWidth() const { return targetWidth_; }
  int targetHeight() const { return targetHeight_; }
  // Finishes drawing into the target; the context draws nothing afterwards.
  void end();

  // A restore without a matching save is ignored.
  void save();
  void restore();
  size_t savedStates() const { return saved_.size(); }

  // A transform that cannot be inverted (a scale of 0, NaN) makes drawing hit nothing
  // until a usable transform is set or the state is restored.
  void setTransform(const Matrix& m);
  void resetTransform() { setTransform(Matrix::identity()); }
  void translate(double tx, double ty);
  void scale(double sx, double sy);
  // Applies `m` before the current transform, like translate and scale do.
  void applyTransform(const Matrix& m);
  const Matrix& userTransform() const { return state_.transform; }
  // No separate meta transform is kept: the user transform is the whole transform.
  Matrix metaTransform() const { return Matrix::identity(); }
  const Matrix& finalTransform() const { return state_.transform; }

  void clipToRect(double x, double y, double w, double h);
  void clipToRect(const Rect& r) { clipToRect(r.x, r.y, r.w, r.h); }

  void setCompOp(CompOp op);
  void setGlobalAlpha(double alpha);
  double globalAlpha() const { return state_.globalAlpha; }
  void setFillRule(FillRule rule);
  void setFillStyle(uint32_t argb);
  void setFillStyle(const Pattern& pattern);
  void setStrokeStyle(uint32_t argb);
  void setStrokeStyle(const Pattern& pattern);
  void setStrokeWidth(double width);
  void setStrokeCaps(StrokeCap cap);
  void setStrokeJoin(StrokeJoin join);
  void setStrokeMiterLimit(double limit);

  void fillAll();
  void clearAll();
  // Negative or non-finite sizes draw nothing.
  void fillRect(double x, double y, double w, double h);
  void fillRect(const Rect& r) { fillRect(r.x, r.y, r.w, r.h); }
  void fillRoundRect(double x, double y, double w, double h, double rx, double ry);
  void fillRoundRect(const Rect& r, double radius) { fillRoundRect(r.x, r.y, r.w, r.h, radius, radius); }
  void fillCircle(double cx, double cy, double r);
  void fillPath(const Path& path) { fillPath(0.0, 0.0, path); }
  // Moves the geometry by (ox, oy); the fill style stays where it is.
  void fillPath(double ox, double oy, const Path& path);
  // Fills the style through `area` of an 8-bit mask image, placed at (x, y).
  void fillMask(int x, int y, const Image& mask, const RectI& area);

  void strokeLine(double x0, double y0, double x1, double y1);
  void strokeRect(double x, double y, double w, double h);
  void strokeRoundRect(double x, double y, double w, double h, double rx, double ry);
  void strokeRoundRect(const Rect& r, double radius) { strokeRoundRect(r.x, r.y, r.w, r.h, radius, radius); }
  void strokeCircle(double cx, double cy, double r);
  void strokePath(const Path& path) { strokePath(0.0, 0.0, path); }
  void strokePath(double ox, double oy, const Path& path);

  void blitImage(double x, double y, const Image& image);
  void blitImage(double x, double y, const Image& image, const RectI& area);

 private:
  struct Style {
    uint32_t colour = 0xff000000;
    Pattern pattern;
    bool usePattern = false;
  };
  struct State {
    Style fill;
    Style stroke;
    double globalAlpha = 1.0;
    Matrix transform;
    bool transformUsable = true;
  };

  bool drawable() const { return cr_ != nullptr && state_.transformUsable && state_.globalAlpha > 0.0; }
  void setSource(const Style& style, double alpha);
  // Fill or stroke the path that has just been built, honouring the global alpha.
  void finishFill(const Style& style);
  void finishStroke(const Style& style);
  void appendPath(double ox, double oy, const Path& path);
  // Build an outline as the current path; false, with nothing built, when the geometry
  // draws nothing. `emptyDraws`: a zero width or height still counts (strokes show it).
  bool beginRect(double x, double y, double w, double h, bool emptyDraws);
  bool beginRoundRect(double x, double y, double w, double h, double rx, double ry, bool emptyDraws);
  bool beginCircle(double cx, double cy, double r);
  bool beginPath(double ox, double oy, const Path& path);

  cairo_t* cr_ = nullptr;
  int targetWidth_ = 0;
  int targetHeight_ = 0;
  State state_;
  std::vector<State> saved_;
};

// Saves the context state for one scope.
class StateGuard {
 public:
  explicit StateGuard(Context& context) : context_(context) { context_.save(); }
  ~StateGuard() { context_.restore(); }
  StateGuard(const StateGuard&) = delete;
  StateGuard& operator=(const StateGuard&) = delete;

 private:
  Context& context_;
};

}  // namespace vexo::gfx
