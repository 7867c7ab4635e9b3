// Per-size glyph caches: single glyphs are rendered through FreeType on first use and packed
// on shelves into one 8-bit atlas. Small sizes get their own treatment: light hinting below
// 16 pixels, whole-pixel ink widths and ink edges at 14 pixels and less, and dots and commas
// moved to their crispest vertical position with raised contrast.
#pragma once

#include "toolkit/font.h"
#include "toolkit/gfx/image.h"

#include <cstdint>
#include <unordered_map>
#include <vector>

namespace vexo {

struct Glyph {
  int32_t atlasX = 0;
  int32_t atlasY = 0;
  int32_t width = 0;  // 0: nothing to draw
  int32_t height = 0;
  float left = 0.0f;  // bitmap left edge relative to the pen
  float top = 0.0f;   // bitmap top relative to the baseline, downward positive
  // The four values below are valid: a hinted glyph at 14 pixels or less, phase 0.
  bool fitted = false;
  int32_t fitLeft = 0;
  float inkLeft = 0.0f;  // left ink edge of the unhinted outline relative to the pen, pixels
  float inkWidth = 0.0f;
  float fittedWidth = 0.0f;  // ink width after the horizontal stretch

  bool blank() const { return width == 0 || height == 0; }
};

inline constexpr int kAtlasSide = 1024;
// Up to this pixel size the small-size rules hold: hinted glyphs are fitted to whole-pixel
// inks, dots and commas get their crispest position, punctuation a minimum advance.
inline constexpr int kSmallPixelSize = 14;

struct GlyphCache {
  GlyphCache(const Font::Impl& face, int32_t pixelSize, bool hinted);

  gfx::Image atlas;  // kAtlasSide square, 8-bit coverage
  std::unordered_map<uint64_t, Glyph> glyphs;  // key: code point * 4 + quarter-pixel phase
  int32_t shelfX = 0;
  int32_t shelfY = 0;
  int32_t shelfHeight = 0;
  float ascenderPx = 0.0f;
  float descenderPx = 0.0f;
  int32_t pixelSize = 1;
  float unitScale = 1.0f;  // pixels per font unit
  bool hinted = false;
};

// The cached glyph of a code point at a quarter-pixel phase (0..3), rendered and packed on
// first use. Glyphs that fail or find no room stay blank at this size for good.
const Glyph& glyph(Font::Impl& face, GlyphCache& cache, uint32_t codePoint, int phase);

// One rendered glyph: coverage rows of `width` bytes.
struct GlyphBitmap {
  std::vector<uint8_t> coverage;
  int width = 0;
  int height = 0;
  int left = 0;
  int top = 0;
};

// Renders glyph index `glyphIndex` shifted right by xShift and down by yOffset pixels. With
// `fit` (hinted, 14 pixels or less) the ink is stretched to a whole-pixel width and started
// on a whole pixel, and the fit values are stored in `fit`. A glyph whose bitmap could not fit
// the atlas is refused unrendered.
bool rasterGlyph(Font::Impl& face, const GlyphCache& cache, uint32_t glyphIndex, float xShift,
                 float yOffset, bool hinted, Glyph* fit, GlyphBitmap& out);

}  // namespace vexo
