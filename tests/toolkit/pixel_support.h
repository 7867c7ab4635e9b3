// Pixel reading, PNG files and reference-picture comparison for toolkit tests.
#pragma once

#include "toolkit/canvas.h"
#include "toolkit/gfx/context.h"
#include "toolkit/gfx/image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>

namespace vexo::testing {

// An image whose context maps root units to its pixels, with a canvas over it: a frame as
// the host prepares one. A background of 0 leaves the image transparent.
struct CanvasSurface {
  CanvasSurface(int width, int height, float scale, uint32_t background = 0);
  // Finishes drawing and gives the pixels.
  const gfx::Image& finish();

  gfx::Image image;
  std::unique_ptr<gfx::Context> context;
  Canvas canvas;
};

// Premultiplied 0xAARRGGBB of a 32-bit image.
uint32_t pixelAt(const gfx::Image& image, int x, int y);
// Coverage of an 8-bit image.
uint8_t alphaAt(const gfx::Image& image, int x, int y);

// Every channel of `actual` within `tolerance` levels of `expected`.
::testing::AssertionResult colourNear(uint32_t actual, uint32_t expected, int tolerance = 2);

// A file name inside the test's output folder.
std::string outputPath(const std::string& name);
bool writePng(const gfx::Image& image, const std::string& path);
gfx::Image readPng(const std::string& path);

// Compares with tests/reference/<name>.png, allowing `tolerance` levels per channel. A
// mismatch writes <name>.actual.png and <name>.diff.png into the output folder; a missing
// reference fails (and writes the actual picture, to be looked at and copied in by hand).
::testing::AssertionResult matchesReference(const gfx::Image& image, const std::string& name,
                                            int tolerance = 3);

}  // namespace vexo::testing
