// A vector path kept independently of any drawing context, so it can be measured, hashed
// and drawn at an offset.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace vexo::gfx {

// One command per vertex: a quadratic takes (quad, on), a cubic (cubic, cubic, on).
enum PathCommand : uint8_t {
  kPathMove = 0,
  kPathOn = 1,
  kPathQuad = 2,
  kPathCubic = 3,
  kPathClose = 4,
};

struct PathPoint {
  double x = 0.0;
  double y = 0.0;
};

struct Box {
  double x0 = 0.0;
  double y0 = 0.0;
  double x1 = 0.0;
  double y1 = 0.0;
  double width() const { return x1 - x0; }
  double height() const { return y1 - y0; }
};

class Path {
 public:
  void moveTo(double x, double y);
  void lineTo(double x, double y);
  void quadTo(double x1, double y1, double x2, double y2);
  void cubicTo(double x1, double y1, double x2, double y2, double x3, double y3);
  void close();

  void addRect(double x, double y, double w, double h);
  void addRoundRect(double x, double y, double w, double h, double rx, double ry);
  void addCircle(double cx, double cy, double r) { addEllipse(cx, cy, r, r); }
  void addEllipse(double cx, double cy, double rx, double ry);

  void clear();
  bool empty() const { return commands_.empty(); }
  size_t size() const { return commands_.size(); }
  const std::vector<uint8_t>& commands() const { return commands_; }
  const std::vector<PathPoint>& vertices() const { return vertices_; }

  // Tight bounds of the outline (curve extremes, not control points); none for an empty
  // path or one with non-finite coordinates.
  std::optional<Box> boundingBox() const;

 private:
  void append(uint8_t command, double x, double y);

  std::vector<uint8_t> commands_;
  std::vector<PathPoint> vertices_;
};

}  // namespace vexo::gfx
