// Owning handle to a pixel image: premultiplied 32-bit ARGB or 8-bit alpha.
#pragma once

#include <cstdint>
#include <memory>

typedef struct _cairo_surface cairo_surface_t;

namespace vexo::gfx {

enum class Format { prgb32, a8 };

class Image {
 public:
  Image() = default;
  Image(int width, int height, Format format) { create(width, height, format); }

  // Replaces the pixels with a new, fully transparent image. A size below 1 or one the
  // graphics library refuses leaves the image empty and answers false.
  bool create(int width, int height, Format format);
  void reset() { surface_.reset(); }
  // Takes over a surface made elsewhere; a failed ("nil") surface gives an empty image.
  static Image adopt(cairo_surface_t* surface);

  bool empty() const { return surface_ == nullptr; }
  int width() const;
  int height() const;
  // Bytes per row; rows of 8-bit images are padded to four bytes.
  int stride() const;
  Format format() const;

  // Pending drawing is finished first, so the bytes are current. After writing through
  // this pointer call markDirty() before drawing with the image again.
  uint8_t* data();
  const uint8_t* data() const;
  void markDirty();

  cairo_surface_t* surface() const { return surface_.get(); }

 private:
  struct SurfaceDeleter {
    void operator()(cairo_surface_t* surface) const;
  };
  std::unique_ptr<cairo_surface_t, SurfaceDeleter> surface_;
};

}  // namespace vexo::gfx
