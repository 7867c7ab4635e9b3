// PNG helpers go through cairo directly: the product itself never reads or writes PNG.
#include "pixel_support.h"

#include <cairo.h>

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>

namespace vexo::testing {

// `image`, `context` and `canvas` are built in that order, since the context draws into the image
// and the canvas wraps the context.
CanvasSurface::CanvasSurface(int width, int height, float scale, uint32_t background)
    : image(width, height, gfx::Format::prgb32),
      context(std::make_unique<gfx::Context>(image)),
      canvas(*context, scale) {
  // The background is filled before the scale is set, so `fillAll` covers the image in whole
  // pixels; 0 skips the fill and leaves it transparent.
  if (background != 0) {
    context->setFillStyle(background);
    context->fillAll();
  }
  // From here on, drawing is in root units: at scale 2 one unit is two pixels.
  context->scale(scale, scale);
}

const gfx::Image& CanvasSurface::finish() {
  context->end();
  return image;
}

uint32_t pixelAt(const gfx::Image& image, int x, int y) {
  // Outside the image, or on an empty one, the answer is 0, the same as a transparent pixel, so
  // tests may probe just past an edge.
  if (image.empty() || x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
  uint32_t value;
  // Four bytes per pixel at `y * stride + x * 4`; memcpy reads them without depending on the row's
  // alignment.
  std::memcpy(&value, image.data() + static_cast<size_t>(y) * image.stride() + x * 4, 4);
  return value;
}

uint8_t alphaAt(const gfx::Image& image, int x, int y) {
  if (image.empty() || x < 0 || y < 0 || x >= image.width() || y >= image.height()) return 0;
  // One byte per pixel, so the column is the byte offset within the row.
  return image.data()[static_cast<size_t>(y) * image.stride() + x];
}

::testing::AssertionResult colourNear(uint32_t actual, uint32_t expected, int tolerance) {
  // Compares each of the four bytes on its own: with tolerance 2, 0xff404042 matches 0xff404040,
  // while 0xff404043 fails on the lowest byte's difference of 3.
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = static_cast<int>((actual >> shift) & 0xff);
    const int e = static_cast<int>((expected >> shift) & 0xff);
    if (std::abs(a - e) > tolerance) {
      char text[96];
      std::snprintf(text, sizeof text, "0x%08x is not within %d levels of 0x%08x", actual, tolerance,
                    expected);
      return ::testing::AssertionFailure() << text;
    }
  }
  return ::testing::AssertionSuccess();
}

std::string outputPath(const std::string& name) {
  const char* dir = std::getenv("VEXO_TEST_OUTPUT_DIR");
  // An unset or empty `VEXO_TEST_OUTPUT_DIR` falls back to the working folder.
  return std::string(dir != nullptr && *dir != '\0' ? dir : ".") + "/" + name;
}

bool writePng(const gfx::Image& image, const std::string& path) {
  if (image.empty()) return false;
  image.data();  // finishes pending drawing
  return cairo_surface_write_to_png(image.surface(), path.c_str()) == CAIRO_STATUS_SUCCESS;
}

gfx::Image readPng(const std::string& path) {
  // The cairo surface is handed to an Image, which then owns it.
  return gfx::Image::adopt(cairo_image_surface_create_from_png(path.c_str()));
}

::testing::AssertionResult matchesReference(const gfx::Image& image, const std::string& name,
                                            int tolerance) {
  const std::string referencePath = std::string(VEXO_TEST_SOURCE_DIR) + "/reference/" + name + ".png";
  const gfx::Image reference = readPng(referencePath);
  const std::string actualPath = outputPath(name + ".actual.png");
  // Without a reference the rendering is still written, so it can be looked at and copied in.
  if (reference.empty()) {
    writePng(image, actualPath);
    return ::testing::AssertionFailure() << "no reference picture " << referencePath
                                         << "; the rendering is in " << actualPath;
  }
  // A size mismatch stops before any pixel is read, since the pixel loop would index the reference
  // out of step.
  if (reference.width() != image.width() || reference.height() != image.height()) {
    writePng(image, actualPath);
    return ::testing::AssertionFailure() << "reference is " << reference.width() << "x"
                                         << reference.height() << ", rendering " << image.width()
                                         << "x" << image.height();
  }
  gfx::Image diff(image.width(), image.height(), gfx::Format::prgb32);
  uint8_t* diffRows = diff.data();
  int wrong = 0;
  for (int y = 0; y < image.height(); ++y) {
    auto* diffRow = reinterpret_cast<uint32_t*>(diffRows + y * diff.stride());
    for (int x = 0; x < image.width(); ++x) {
      const bool same = colourNear(pixelAt(image, x, y), pixelAt(reference, x, y), tolerance);
      // The diff marks matching pixels opaque black and differing ones opaque red.
      diffRow[x] = same ? 0xff000000u : 0xffff0000u;
      if (!same) ++wrong;
    }
  }
  // The rows were written through the raw pointer, so the image is marked dirty before cairo reads
  // it for the PNG.
  diff.markDirty();
  // On success nothing is written to the output folder.
  if (wrong == 0) return ::testing::AssertionSuccess();
  writePng(image, actualPath);
  writePng(diff, outputPath(name + ".diff.png"));
  return ::testing::AssertionFailure() << wrong << " pixels differ from " << referencePath
                                       << "; see " << actualPath;
}

}  // namespace vexo::testing
