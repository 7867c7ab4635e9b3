// The private part of a font: the FreeType face, copies of the tables the fit metrics read,
// and one glyph cache per pixel size and hinting mode. Only font and glyph code include this.
#pragma once

#include "toolkit/font.h"
#include "toolkit/glyph_cache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace vexo {

struct FreeTypeLibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FreeTypeFaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

struct Font::Impl {
  // Keys are pixel sizes; the hinted cache of a size has this bit added.
  static constexpr int32_t kHintedKey = 0x100000;

  GlyphCache& cacheFor(int32_t pixelSize, bool hinted);
  // Offset of a glyph's outline in the 'glyf' copy and the offset of the next one; false
  // when 'loca' is too short for both entries.
  bool glyphRange(uint32_t glyphIndex, uint32_t& start, uint32_t& end) const;
  // xMin and xMax of a glyph's 'glyf' header, 0 for empty glyphs or missing bytes.
  void glyphXRange(uint32_t glyphIndex, int& xMin, int& xMax) const;

  std::unordered_map<int32_t, GlyphCache> caches;
  // The face is released before the library it was opened with (reverse field order).
  std::unique_ptr<FT_LibraryRec_, FreeTypeLibraryDeleter> library;
  std::unique_ptr<FT_FaceRec_, FreeTypeFaceDeleter> face;
  size_t faceSize = 0;
  const uint8_t* faceData = nullptr;
  bool initialised = false;
  int32_t ascender = 0;
  int32_t descender = 0;
  std::vector<uint8_t> loca;
  std::vector<uint8_t> glyf;
  bool longOffsets = false;
  int32_t lastPixelSize = -1;
};

}  // namespace vexo

namespace vexo {

// The FreeType call that turns a placed outline into coverage: the costly step of a glyph
// cache miss. Tests replace it to count renders.
struct GlyphRasterCalls {
  FT_Error (*renderGlyph)(FT_GlyphSlot slot, FT_Render_Mode mode) = FT_Render_Glyph;
};
inline GlyphRasterCalls glyphRasterCalls;

// The pixel size M for a text size at a canvas scale: size * text scale * scale, rounded.
// Non-finite results count as 0 and huge ones stop below the hinted-cache key bit.
int32_t pixelSizeFor(float size, float canvasScale);

// A glyph's step along the line in font units: the kerning of the pair (previous glyph, this
// glyph), 0 without a previous glyph, and the advance, which includes that kerning. Lookups
// that fail count 0.
struct GlyphStep {
  float kerning = 0.0f;
  float advance = 0.0f;
};
GlyphStep glyphStepUnits(FT_Face face, bool hasPrevious, FT_UInt previousGlyph, FT_UInt glyphIndex);

// At 14 pixels and less, punctuation advances at least this many pixels (0: no minimum).
float minimumAdvancePx(uint32_t codePoint);

}  // namespace vexo
