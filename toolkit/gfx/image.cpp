// Image surfaces: creation, pixel access and the rules for failed surfaces.
#include "toolkit/gfx/image.h"

#include <cairo.h>

namespace vexo::gfx {

void Image::SurfaceDeleter::operator()(cairo_surface_t* surface) const {
  cairo_surface_destroy(surface);
}

bool Image::create(int width, int height, Format format) {
  // Dropping the old surface first means a refused size or a failed surface leaves the image empty
  // rather than still holding the old pixels.
  surface_.reset();
  if (width < 1 || height < 1) return false;
  // Only two cairo formats are used: A8 for a8 and ARGB32 for everything else.
  const cairo_format_t cairoFormat = format == Format::a8 ? CAIRO_FORMAT_A8 : CAIRO_FORMAT_ARGB32;
  *this = adopt(cairo_image_surface_create(cairoFormat, width, height));
  // cairo reports a refused surface as an error surface rather than null; adopt turns that into an
  // empty image, which answers false here.
  return !empty();
}

Image Image::adopt(cairo_surface_t* surface) {
  Image image;
  if (surface == nullptr) return image;
  // A surface that failed is a shared "nil" object without pixels: release it and stay empty.
  if (cairo_surface_status(surface) != CAIRO_STATUS_SUCCESS ||
      cairo_surface_get_type(surface) != CAIRO_SURFACE_TYPE_IMAGE ||
      cairo_image_surface_get_data(surface) == nullptr) {
    cairo_surface_destroy(surface);
    return image;
  }
  image.surface_.reset(surface);
  return image;
}

int Image::width() const { return empty() ? 0 : cairo_image_surface_get_width(surface_.get()); }

int Image::height() const { return empty() ? 0 : cairo_image_surface_get_height(surface_.get()); }

int Image::stride() const { return empty() ? 0 : cairo_image_surface_get_stride(surface_.get()); }

Format Image::format() const {
  // Any surface that is not A8 reports prgb32, and so does an empty image.
  return !empty() && cairo_image_surface_get_format(surface_.get()) == CAIRO_FORMAT_A8
             ? Format::a8
             : Format::prgb32;
}

uint8_t* Image::data() {
  if (empty()) return nullptr;
  // Flushing writes out drawing cairo still holds, so the returned bytes are current.
  cairo_surface_flush(surface_.get());
  return cairo_image_surface_get_data(surface_.get());
}

const uint8_t* Image::data() const {
  if (empty()) return nullptr;
  cairo_surface_flush(surface_.get());
  return cairo_image_surface_get_data(surface_.get());
}

void Image::markDirty() {
  // Tells cairo the memory was changed outside cairo, so it rereads the bytes instead of using
  // anything cached.
  if (!empty()) cairo_surface_mark_dirty(surface_.get());
}

}  // namespace vexo::gfx
