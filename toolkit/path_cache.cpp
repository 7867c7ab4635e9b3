// Pre-rendered images of painted paths, reused while the path, scale, margin and sub-pixel
// phase repeat. One cache per thread, bounded by a byte budget.
#include "toolkit/canvas.h"

#include "toolkit/env_switch.h"

#include <cmath>
#include <cstring>
#include <unordered_map>
#include <utility>

namespace vexo {

namespace {

constexpr uint64_t kMix = 0xff51afd7ed558ccdULL;
// Past this many bytes of images the whole cache is dropped and refilled.
constexpr size_t kBudgetBytes = 96u * 1024u * 1024u;

struct PathCacheStore {
  std::unordered_map<uint64_t, gfx::Image> images;
  size_t bytes = 0;
};

PathCacheStore& threadStore() {
  thread_local PathCacheStore store;
  return store;
}

bool cachingOff() {
  static const EnvSwitch noCache("VEXO_GUI_NOCACHE");
  return noCache.isSet();
}

uint32_t floatBits(float v) {
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  return bits;
}

class Hash {
 public:
  explicit Hash(uint64_t key) : h_(((key + 0x9e3779b9c864a72eULL) ^ 0x1234567ULL) * kMix) {}
  void add(uint64_t v) { h_ = (h_ ^ (v + 0x9e3779b97f4a7c15ULL + (h_ << 6) + (h_ >> 2))) * kMix; }
  uint64_t value() const { return h_; }

 private:
  uint64_t h_;
};

}  // namespace

void Canvas::drawCachedPath(const gfx::Path& path, uint64_t key, float pad,
                            const std::function<void(Canvas&)>& painter) {
  double x0 = 0.0, y0 = 0.0, bw = 0.0, bh = 0.0;
  if (const auto box = path.boundingBox()) {
    x0 = box->x0;
    y0 = box->y0;
    bw = box->width();
    bh = box->height();
  }
  if (cachingOff() || !(bw > 0.0) || !(bh > 0.0) || !(scale > 0.0) || !std::isfinite(pad)) {
    painter(*this);
    return;
  }

  const double layerX = layers.empty() ? 0.0 : layers.back().rect.x;
  const double layerY = layers.empty() ? 0.0 : layers.back().rect.y;
  const double px = (originX + x0 - pad - layerX) * scale;
  const double py = (originY + y0 - pad - layerY) * scale;
  // Sub-pixel phases are kept in steps of 1/64 pixel, so moving content reuses images only
  // when it lands on the same phase.
  const long long qx = std::llround(px * 64.0);
  const long long qy = std::llround(py * 64.0);
  const long long ix = static_cast<long long>(std::floor(qx / 64.0));
  const long long iy = static_cast<long long>(std::floor(qy / 64.0));
  const float fx = static_cast<float>(qx - ix * 64) / 64.0f;
  const float fy = static_cast<float>(qy - iy * 64) / 64.0f;

  Hash hash(key);
  hash.add(floatBits(scale));
  hash.add(floatBits(pad));
  hash.add(floatBits(fx));
  hash.add(floatBits(fy));
  hash.add(path.size());
  const auto& commands = path.commands();
  const auto& points = path.vertices();
  for (size_t i = 0; i < commands.size(); ++i) {
    hash.add(commands[i]);
    hash.add(floatBits(static_cast<float>(points[i].x - x0)));
    hash.add(floatBits(static_cast<float>(points[i].y - y0)));
  }

  PathCacheStore& store = threadStore();
  auto found = store.images.find(hash.value());
  if (found == store.images.end()) {
    const double widthPx = std::max(1.0, std::ceil((2.0 * pad + bw) * scale + fx) + 1.0);
    const double heightPx = std::max(1.0, std::ceil((2.0 * pad + bh) * scale + fy) + 1.0);
    // Beyond the largest image the graphics library makes, draw directly (see below).
    constexpr double kLargestSide = 32767.0;
    const int width = static_cast<int>(std::min(widthPx, kLargestSide + 1.0));
    const int height = static_cast<int>(std::min(heightPx, kLargestSide + 1.0));
    const size_t bytes = static_cast<size_t>(width) * height * 4;
    if (store.bytes + bytes > kBudgetBytes) {
      store.images.clear();
      store.bytes = 0;
    }
    gfx::Image image(width, height, gfx::Format::prgb32);
    if (image.empty()) {
      // Storing a failed image would show nothing for this path from now on.
      painter(*this);
      return;
    }
    {
      gfx::Context imageContext(image);
      imageContext.setTransform({scale, 0.0, 0.0, scale, fx - (x0 - pad) * scale, fy - (y0 - pad) * scale});
      Canvas offscreen(imageContext, scale);
      painter(offscreen);
    }
    store.bytes += bytes;
    found = store.images.emplace(hash.value(), std::move(image)).first;
  }

  gfx::Context& target = context();
  gfx::StateGuard guard(target);
  target.resetTransform();
  target.blitImage(static_cast<double>(ix), static_cast<double>(iy), found->second);
}

}  // namespace vexo
