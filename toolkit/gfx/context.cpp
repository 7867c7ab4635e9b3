// Drawing on top of cairo, shaped to behave like the engine the widget code was written
// for: separate fill and stroke styles, a global alpha, geometry offsets that leave the
// style in place, and no call that can put the context into its sticky error state.
#include "toolkit/gfx/context.h"

#include "toolkit/gfx/image.h"
#include "toolkit/gfx/path.h"
#include "toolkit/gfx/shapes.h"

#include <cairo.h>

#include <algorithm>
#include <cmath>

namespace vexo::gfx {

namespace {

// Receives outlines from shapes.h and builds them as the context's current path.
struct CairoSink {
  // The cairo context that receives every segment; the sink keeps no path of its own, so outlines
  // from shapes.h are built straight into cairo's current path.
  cairo_t* cr;
  void moveTo(double x, double y) { cairo_move_to(cr, x, y); }
  void lineTo(double x, double y) { cairo_line_to(cr, x, y); }
  void cubicTo(double x1, double y1, double x2, double y2, double x3, double y3) {
    cairo_curve_to(cr, x1, y1, x2, y2, x3, y3);
  }
  void close() { cairo_close_path(cr); }
};

// True only when both values are finite; geometry with NaN or infinite coordinates is dropped here
// before cairo sees it.
bool finite(double a, double b) { return std::isfinite(a) && std::isfinite(b); }

bool finiteRect(double x, double y, double w, double h) {
  return finite(x, y) && finite(w, h);
}

// The part of `area` that lies inside a width x height image, and where it lands when the
// whole area is placed at (x, y).
struct ClampedArea {
  // The clamped source rectangle, in image pixels.
  RectI src;
  // Where the clamped rectangle's top-left corner lands in user space.
  double dstX = 0.0;
  double dstY = 0.0;
};

// Intersects the area with the image bounds and moves the destination by whatever was cut off the
// left and top. Example: area {-2, 3, 10, 4} of a 5 x 6 image placed at (100, 50) gives src {0, 3,
// 5, 3} and destination (102, 50). False when no part of the area lies inside the image.
bool clampArea(const RectI& area, int width, int height, double x, double y, ClampedArea& out) {
  const int x0 = std::max(area.x, 0);
  const int y0 = std::max(area.y, 0);
  const int x1 = std::min(area.x + area.w, width);
  const int y1 = std::min(area.y + area.h, height);
  if (x0 >= x1 || y0 >= y1) return false;
  out.src = {x0, y0, x1 - x0, y1 - y0};
  out.dstX = x + (x0 - area.x);
  out.dstY = y + (y0 - area.y);
  return true;
}

}  // namespace

// An empty target, or a context cairo reports as failed, leaves cr_ null, so valid() answers false
// and every later call returns early.
Context::Context(Image& target) {
  if (target.empty()) return;
  cairo_t* cr = cairo_create(target.surface());
  if (cairo_status(cr) != CAIRO_STATUS_SUCCESS) {
    cairo_destroy(cr);
    return;
  }
  cr_ = cr;
  targetWidth_ = target.width();
  targetHeight_ = target.height();
  // cairo starts with width 2 and miter limit 10; the widget code expects 1 and 4.
  cairo_set_line_width(cr_, 1.0);
  cairo_set_miter_limit(cr_, 4.0);
  cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
  cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
  cairo_set_fill_rule(cr_, CAIRO_FILL_RULE_WINDING);
}

// end() returns at once when cr_ is already null, so an explicit end() before destruction is not
// repeated here.
Context::~Context() { end(); }

void Context::end() {
  if (cr_ == nullptr) return;
  // Flushing before the cairo context goes away makes the pixels drawn so far visible to code that
  // reads the image's bytes.
  cairo_surface_flush(cairo_get_target(cr_));
  cairo_destroy(cr_);
  cr_ = nullptr;
  // The saved states belonged to the destroyed cairo context; later restore() calls find none and
  // do nothing.
  saved_.clear();
}

void Context::save() {
  if (cr_ == nullptr) return;
  // cairo saves its own part (clip, operator, line settings, fill rule, matrix) while the styles,
  // global alpha and transform mirror live in state_, so both stacks are pushed together and
  // restore() pops both.
  cairo_save(cr_);
  saved_.push_back(state_);
}

void Context::restore() {
  // cairo would record an invalid restore and then refuse every later call.
  if (cr_ == nullptr || saved_.empty()) return;
  cairo_restore(cr_);
  state_ = std::move(saved_.back());
  saved_.pop_back();
}

void Context::setTransform(const Matrix& m) {
  // The mirror is stored even without a context or a usable matrix, so userTransform() reports
  // exactly what was set and drawable() can refuse to draw.
  state_.transform = m;
  state_.transformUsable = m.invertible();
  // cairo keeps the last usable matrix; nothing is drawn while the mirror is unusable.
  if (cr_ == nullptr || !state_.transformUsable) return;
  cairo_matrix_t cm;
  // The fields map in order: cairo's xx, yx, xy, yy, x0, y0 are m00, m01, m10, m11, m20, m21,
  // which matches x' = x * m00 + y * m10 + m20.
  cairo_matrix_init(&cm, m.m00, m.m01, m.m10, m.m11, m.m20, m.m21);
  cairo_set_matrix(cr_, &cm);
}

void Context::translate(double tx, double ty) { applyTransform(Matrix::translation(tx, ty)); }

void Context::scale(double sx, double sy) { applyTransform(Matrix::scaling(sx, sy)); }

// `m` acts first, so each new step works in the current user space. Example: after scale(2, 2),
// translate(10, 0) moves the origin to device (20, 0).
void Context::applyTransform(const Matrix& m) { setTransform(Matrix::multiply(m, state_.transform)); }

void Context::clipToRect(double x, double y, double w, double h) {
  if (cr_ == nullptr) return;
  // Discards any path in progress so the clip uses only the rectangle.
  cairo_new_path(cr_);
  // cairo_clip intersects with the existing clip; an invalid rectangle still clips, to nothing,
  // instead of being skipped and leaving later drawing unclipped.
  if (state_.transformUsable && finiteRect(x, y, w, h) && w >= 0.0 && h >= 0.0) {
    cairo_rectangle(cr_, x, y, w, h);
  } else {
    cairo_rectangle(cr_, 0.0, 0.0, 0.0, 0.0);  // nothing can be drawn through this clip
  }
  cairo_clip(cr_);
}

void Context::setCompOp(CompOp op) {
  if (cr_ == nullptr) return;
  switch (op) {
    case CompOp::srcCopy: cairo_set_operator(cr_, CAIRO_OPERATOR_SOURCE); break;
    case CompOp::clear: cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR); break;
    case CompOp::srcOver: cairo_set_operator(cr_, CAIRO_OPERATOR_OVER); break;
  }
}

void Context::setGlobalAlpha(double alpha) {
  // Clamps to [0, 1]; NaN fails both comparisons and becomes 0, and 0 makes drawable() false so
  // all drawing stops.
  state_.globalAlpha = alpha >= 1.0 ? 1.0 : alpha > 0.0 ? alpha : 0.0;
}

void Context::setFillRule(FillRule rule) {
  if (cr_ == nullptr) return;
  cairo_set_fill_rule(cr_, rule == FillRule::evenOdd ? CAIRO_FILL_RULE_EVEN_ODD
                                                     : CAIRO_FILL_RULE_WINDING);
}

// A colour style replaces any earlier pattern with an empty one; usePattern decides which of the
// two setSource reads.
void Context::setFillStyle(uint32_t argb) { state_.fill = {argb, Pattern(), false}; }

void Context::setFillStyle(const Pattern& pattern) { state_.fill = {0, pattern, true}; }

void Context::setStrokeStyle(uint32_t argb) { state_.stroke = {argb, Pattern(), false}; }

void Context::setStrokeStyle(const Pattern& pattern) { state_.stroke = {0, pattern, true}; }

void Context::setStrokeWidth(double width) {
  // Non-finite widths are ignored; negative ones become 0.
  if (cr_ != nullptr && std::isfinite(width)) cairo_set_line_width(cr_, std::max(width, 0.0));
}

void Context::setStrokeCaps(StrokeCap cap) {
  if (cr_ == nullptr) return;
  cairo_set_line_cap(cr_, cap == StrokeCap::round    ? CAIRO_LINE_CAP_ROUND
                          : cap == StrokeCap::square ? CAIRO_LINE_CAP_SQUARE
                                                     : CAIRO_LINE_CAP_BUTT);
}

void Context::setStrokeJoin(StrokeJoin join) {
  if (cr_ == nullptr) return;
  cairo_set_line_join(cr_, join == StrokeJoin::round   ? CAIRO_LINE_JOIN_ROUND
                           : join == StrokeJoin::bevel ? CAIRO_LINE_JOIN_BEVEL
                                                       : CAIRO_LINE_JOIN_MITER);
}

void Context::setStrokeMiterLimit(double limit) {
  // Non-finite limits are ignored and anything below 1 is raised to 1.
  if (cr_ != nullptr && std::isfinite(limit)) cairo_set_miter_limit(cr_, std::max(limit, 1.0));
}

// A pattern is set as it is and ignores `alpha`; callers fade patterns separately with
// paint_with_alpha.
void Context::setSource(const Style& style, double alpha) {
  if (style.usePattern) {
    cairo_set_source(cr_, style.pattern.handle());
    return;
  }
  const uint32_t c = style.colour;
  // Unpacks 0xAARRGGBB and folds the global alpha into the source alpha. Example: 0x80ff0000 at
  // alpha 0.5 gives pure red with alpha 128 / 255 * 0.5, about 0.25.
  cairo_set_source_rgba(cr_, ((c >> 16) & 0xff) / 255.0, ((c >> 8) & 0xff) / 255.0,
                        (c & 0xff) / 255.0, ((c >> 24) & 0xff) / 255.0 * alpha);
}

void Context::finishFill(const Style& style) {
  // An empty pattern draws nothing; the path is cleared so it does not carry over into the next
  // operation.
  if (style.usePattern && style.pattern.empty()) {
    cairo_new_path(cr_);
    return;
  }
  const double alpha = state_.globalAlpha;
  // A colour already carries the alpha in its source, and a pattern at full alpha needs no fading,
  // so a plain fill is enough.
  if (!style.usePattern || alpha >= 1.0) {
    setSource(style, alpha);
    cairo_fill(cr_);
    return;
  }
  // No global alpha in cairo: clip to the shape and paint the pattern through it.
  cairo_save(cr_);
  // The clip consumes the path; cairo_restore then removes both the clip and the source again.
  cairo_clip(cr_);
  setSource(style, 1.0);
  cairo_paint_with_alpha(cr_, alpha);
  cairo_restore(cr_);
}

void Context::finishStroke(const Style& style) {
  if (style.usePattern && style.pattern.empty()) {
    cairo_new_path(cr_);
    return;
  }
  const double alpha = state_.globalAlpha;
  if (!style.usePattern || alpha >= 1.0) {
    setSource(style, alpha);
    cairo_stroke(cr_);
    return;
  }
  // A stroke cannot serve as a clip, so it is drawn at full strength into a group, and the group
  // is painted with the global alpha.
  cairo_push_group(cr_);
  setSource(style, 1.0);
  cairo_stroke(cr_);
  cairo_pop_group_to_source(cr_);
  cairo_paint_with_alpha(cr_, alpha);
}

// Each command has one matching entry in vertices(): a quad uses its own point as control and the
// next as end, a cubic its own and the next two. Every point is moved by (ox, oy) as it is added.
void Context::appendPath(double ox, double oy, const Path& path) {
  cairo_new_path(cr_);
  const auto& commands = path.commands();
  const auto& points = path.vertices();
  // Start point of the next segment, needed to turn a quadratic into a cubic; it begins at the
  // origin.
  double lastX = 0.0;
  double lastY = 0.0;
  for (size_t i = 0; i < commands.size(); ++i) {
    const uint8_t command = commands[i];
    // A close has no point to read, so it is handled before the vertex lookup.
    if (command == kPathClose) {
      cairo_close_path(cr_);
      continue;
    }
    const double x = points[i].x + ox;
    const double y = points[i].y + oy;
    if (!finite(x, y)) {
      cairo_new_path(cr_);  // non-finite geometry draws nothing at all
      return;
    }
    if (command == kPathMove) {
      cairo_move_to(cr_, x, y);
    } else if (command == kPathOn) {
      cairo_line_to(cr_, x, y);
    } else if (command == kPathQuad && i + 1 < commands.size()) {
      const double ex = points[i + 1].x + ox;
      const double ey = points[i + 1].y + oy;
      if (!finite(ex, ey)) {
        cairo_new_path(cr_);
        return;
      }
      // A quadratic is the cubic whose control points lie two thirds toward its control.
      cairo_curve_to(cr_, lastX + 2.0 / 3.0 * (x - lastX), lastY + 2.0 / 3.0 * (y - lastY),
                     ex + 2.0 / 3.0 * (x - ex), ey + 2.0 / 3.0 * (y - ey), ex, ey);
      // The end point was consumed with the control point, so it is skipped.
      ++i;
      lastX = ex;
      lastY = ey;
      continue;
    } else if (command == kPathCubic && i + 2 < commands.size()) {
      const double x2 = points[i + 1].x + ox;
      const double y2 = points[i + 1].y + oy;
      const double x3 = points[i + 2].x + ox;
      const double y3 = points[i + 2].y + oy;
      if (!finite(x2, y2) || !finite(x3, y3)) {
        cairo_new_path(cr_);
        return;
      }
      cairo_curve_to(cr_, x, y, x2, y2, x3, y3);
      i += 2;
      lastX = x3;
      lastY = y3;
      continue;
    }
    lastX = x;
    lastY = y;
  }
}

void Context::fillAll() {
  // drawable() also stops here when the global alpha is 0 or the transform is unusable.
  if (!drawable()) return;
  const Style& style = state_.fill;
  if (style.usePattern && style.pattern.empty()) return;
  // Covers the whole clip region, not a path. A colour gets the alpha in its source; a pattern is
  // set at full strength and faded by paint_with_alpha.
  setSource(style, style.usePattern ? 1.0 : state_.globalAlpha);
  if (style.usePattern && state_.globalAlpha < 1.0) {
    cairo_paint_with_alpha(cr_, state_.globalAlpha);
  } else {
    cairo_paint(cr_);
  }
}

void Context::clearAll() {
  // Needs only a context: clearing works even with global alpha 0 or an unusable transform, and it
  // stays inside the current clip.
  if (cr_ == nullptr) return;
  cairo_save(cr_);
  // The save and restore around it put the previous operator back.
  cairo_set_operator(cr_, CAIRO_OPERATOR_CLEAR);
  cairo_paint(cr_);
  cairo_restore(cr_);
}

bool Context::beginRect(double x, double y, double w, double h, bool emptyDraws) {
  // cairo would mirror a box with a negative size; here it is simply nothing.
  const bool sized = emptyDraws ? (w >= 0.0 && h >= 0.0) : (w > 0.0 && h > 0.0);
  if (!drawable() || !finiteRect(x, y, w, h) || !sized) return false;
  cairo_new_path(cr_);
  cairo_rectangle(cr_, x, y, w, h);
  return true;
}

bool Context::beginRoundRect(double x, double y, double w, double h, double rx, double ry, bool emptyDraws) {
  // beginRect makes the shared checks; its plain rectangle is then discarded and replaced by the
  // rounded outline.
  if (!finite(rx, ry) || !beginRect(x, y, w, h, emptyDraws)) return false;
  cairo_new_path(cr_);
  CairoSink sink{cr_};
  emitRoundRect(sink, x, y, w, h, rx, ry);
  return true;
}

bool Context::beginCircle(double cx, double cy, double r) {
  // A zero or negative radius draws nothing, for fills and strokes alike.
  if (!drawable() || !finite(cx, cy) || !std::isfinite(r) || r <= 0.0) return false;
  cairo_new_path(cr_);
  CairoSink sink{cr_};
  emitEllipse(sink, cx, cy, r, r);
  return true;
}

bool Context::beginPath(double ox, double oy, const Path& path) {
  // An empty path returns false, so no fill or stroke runs.
  if (!drawable() || path.empty()) return false;
  appendPath(ox, oy, path);
  return true;
}

void Context::fillRect(double x, double y, double w, double h) {
  // Fills pass emptyDraws false: a zero width or height covers no area and draws nothing.
  if (beginRect(x, y, w, h, false)) finishFill(state_.fill);
}

void Context::fillRoundRect(double x, double y, double w, double h, double rx, double ry) {
  if (beginRoundRect(x, y, w, h, rx, ry, false)) finishFill(state_.fill);
}

void Context::fillCircle(double cx, double cy, double r) {
  if (beginCircle(cx, cy, r)) finishFill(state_.fill);
}

void Context::fillPath(double ox, double oy, const Path& path) {
  if (beginPath(ox, oy, path)) finishFill(state_.fill);
}

void Context::fillMask(int x, int y, const Image& mask, const RectI& area) {
  if (!drawable() || mask.empty()) return;
  ClampedArea part;
  if (!clampArea(area, mask.width(), mask.height(), x, y, part)) return;
  const Style& style = state_.fill;
  if (style.usePattern && style.pattern.empty()) return;
  // Without the clip the whole mask image (a glyph atlas, say) would act as the mask.
  cairo_save(cr_);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, part.dstX, part.dstY, part.src.w, part.src.h);
  cairo_clip(cr_);
  const double alpha = state_.globalAlpha;
  // A pattern cannot carry the alpha in its source, so with partial alpha the masked result goes
  // into a group that is painted faded; colours fold the alpha into the source instead.
  const bool groupNeeded = style.usePattern && alpha < 1.0;
  if (groupNeeded) cairo_push_group(cr_);
  setSource(style, groupNeeded ? 1.0 : alpha);
  // Moving the whole mask by (x - area.x, y - area.y) puts the area's top-left pixel at (x, y).
  cairo_mask_surface(cr_, mask.surface(), x - area.x, y - area.y);
  if (groupNeeded) {
    cairo_pop_group_to_source(cr_);
    cairo_paint_with_alpha(cr_, alpha);
  }
  cairo_restore(cr_);
}

void Context::strokeLine(double x0, double y0, double x1, double y1) {
  if (!drawable() || !finite(x0, y0) || !finite(x1, y1)) return;
  cairo_new_path(cr_);
  cairo_move_to(cr_, x0, y0);
  cairo_line_to(cr_, x1, y1);
  finishStroke(state_.stroke);
}

void Context::strokeRect(double x, double y, double w, double h) {
  // Strokes pass emptyDraws true, so a zero-height rectangle still strokes as a line.
  if (beginRect(x, y, w, h, true)) finishStroke(state_.stroke);
}

void Context::strokeRoundRect(double x, double y, double w, double h, double rx, double ry) {
  if (beginRoundRect(x, y, w, h, rx, ry, true)) finishStroke(state_.stroke);
}

void Context::strokeCircle(double cx, double cy, double r) {
  if (beginCircle(cx, cy, r)) finishStroke(state_.stroke);
}

void Context::strokePath(double ox, double oy, const Path& path) {
  if (beginPath(ox, oy, path)) finishStroke(state_.stroke);
}

void Context::blitImage(double x, double y, const Image& image) {
  blitImage(x, y, image, {0, 0, image.width(), image.height()});
}

void Context::blitImage(double x, double y, const Image& image, const RectI& area) {
  if (!drawable() || image.empty() || !finite(x, y)) return;
  ClampedArea part;
  if (!clampArea(area, image.width(), image.height(), x, y, part)) return;
  cairo_save(cr_);
  // As in fillMask, the area's top-left pixel lands at (x, y), and the rectangle below limits
  // drawing to the clamped part.
  cairo_set_source_surface(cr_, image.surface(), x - area.x, y - area.y);
  // Bilinear sampling smooths the image when the transform scales it or places it off the pixel
  // grid.
  cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_BILINEAR);
  cairo_new_path(cr_);
  cairo_rectangle(cr_, part.dstX, part.dstY, part.src.w, part.src.h);
  // At full alpha filling the rectangle with the image source is enough; otherwise the rectangle
  // becomes a clip and the image is painted faded.
  if (state_.globalAlpha >= 1.0) {
    cairo_fill(cr_);
  } else {
    cairo_clip(cr_);
    cairo_paint_with_alpha(cr_, state_.globalAlpha);
  }
  // Puts back the source and clip that were in force before the blit.
  cairo_restore(cr_);
}

}  // namespace vexo::gfx
