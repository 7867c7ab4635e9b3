// Proves the cross-built cairo and FreeType link statically and work under Wine.
#include <cairo.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

#include <cstdint>

TEST(Dependencies, CairoFillsAnImageSurface) {
  // A 4 by 4 ARGB32 surface is painted fully red. The flush happens before the pixel memory is
  // read.
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, 4, 4);
  cairo_t* cr = cairo_create(surface);
  cairo_set_source_rgb(cr, 1.0, 0.0, 0.0);
  cairo_paint(cr);
  cairo_surface_flush(surface);
  const auto* pixels = reinterpret_cast<const uint32_t*>(cairo_image_surface_get_data(surface));
  // Pixel 5 is row 1, column 1: opaque red as one native 32-bit ARGB word.
  EXPECT_EQ(pixels[5], 0xffff0000u);
  cairo_destroy(cr);
  cairo_surface_destroy(surface);
}

TEST(Dependencies, FreeTypeInitialises) {
  FT_Library library = nullptr;
  // FT_Init_FreeType returns 0 on success.
  ASSERT_EQ(FT_Init_FreeType(&library), 0);
  FT_Int major = 0, minor = 0, patch = 0;
  FT_Library_Version(library, &major, &minor, &patch);
  // Only the major version is checked.
  EXPECT_EQ(major, 2);
  FT_Done_FreeType(library);
}
