// Rendering single glyphs through FreeType and packing them into a cache's atlas.
#include "toolkit/glyph_cache.h"

#include "toolkit/font_impl.h"

#include FT_OUTLINE_H

#include <algorithm>
#include <cmath>
#include <cstring>

namespace vexo {

namespace {

// Shelves keep one free pixel between glyphs and rows; nothing is placed past this.
constexpr int kAtlasLimit = kAtlasSide - 1;

uint64_t sumOfSquares(const GlyphBitmap& bitmap) {
  uint64_t sum = 0;
  for (uint8_t v : bitmap.coverage) sum += uint64_t{v} * v;
  return sum;
}

bool isTiny(const GlyphBitmap& b) {
  return b.width >= 1 && b.width <= 3 && b.height >= 1 && b.height <= 3 && !(b.width == 3 && b.height == 3);
}

// Raises a faint tiny glyph toward full coverage, at most by a factor 2.6.
void boostContrast(GlyphBitmap& bitmap) {
  const uint8_t strongest = *std::max_element(bitmap.coverage.begin(), bitmap.coverage.end());
  if (strongest < 1 || strongest > 254) return;
  const float factor = std::min(255.0f / strongest, 2.6f);
  for (uint8_t& v : bitmap.coverage) {
    v = static_cast<uint8_t>(std::min(255, static_cast<int>(v * factor + 0.5f)));
  }
}

}  // namespace

GlyphCache::GlyphCache(const Font::Impl& face, int32_t size, bool hintedCache)
    : atlas(kAtlasSide, kAtlasSide, gfx::Format::a8), pixelSize(std::max(size, 1)), hinted(hintedCache) {
  unitScale = static_cast<float>(pixelSize) / static_cast<float>(face.ascender - face.descender);
  ascenderPx = face.ascender * unitScale;
  descenderPx = face.descender * unitScale;
}

bool rasterGlyph(Font::Impl& font, const GlyphCache& cache, uint32_t glyphIndex, float xShift,
                 float yOffset, bool hinted, Glyph* fit, GlyphBitmap& out) {
  out = GlyphBitmap();
  FT_Face face = font.face.get();
  if (face == nullptr) return false;
  if (cache.pixelSize != font.lastPixelSize) {
    const FT_F26Dot6 height = std::lround(face->units_per_EM * cache.unitScale * 64.0);
    if (FT_Set_Char_Size(face, 0, height, 72, 72) != 0) {
      // Glyphs would otherwise come out at the previous size.
      font.lastPixelSize = -1;
      return false;
    }
    font.lastPixelSize = cache.pixelSize;
  }

  // Where the outline's left edge sits relative to the pen, beyond what the metrics say.
  float shift = xShift;
  if (!font.glyf.empty() &&
      FT_Load_Glyph(face, glyphIndex, FT_LOAD_NO_SCALE | FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) == 0) {
    int xMin = 0, xMax = 0;
    font.glyphXRange(glyphIndex, xMin, xMax);
    shift = static_cast<float>(xMin - face->glyph->metrics.horiBearingX) * cache.unitScale + xShift;
  }

  const FT_Int32 loadFlags = hinted ? (FT_LOAD_TARGET_LIGHT | FT_LOAD_NO_BITMAP)
                                    : (FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP);
  if (FT_Load_Glyph(face, glyphIndex, loadFlags) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return false;

  Glyph fitted;
  const bool fitting = fit != nullptr && hinted && cache.pixelSize <= kSmallPixelSize && !font.glyf.empty();
  if (fitting) {
    uint32_t start = 0, end = 0;
    double stretch = 1.0;
    if (!font.glyphRange(glyphIndex, start, end)) {
      fitted.inkLeft = xShift;
      fitted.inkWidth = 0.0f;
    } else {
      int xMin = 0, xMax = 0;
      font.glyphXRange(glyphIndex, xMin, xMax);
      fitted.inkLeft = xShift + xMin * cache.unitScale;
      fitted.inkWidth = (xMax - xMin) * cache.unitScale;
      if (fitted.inkWidth >= 2.0f) {
        const double factor = std::round(fitted.inkWidth) / fitted.inkWidth;
        if (factor >= 0.88 && factor <= 1.15) stretch = factor;
      }
    }
    FT_BBox box;
    FT_Outline_Get_CBox(&slot->outline, &box);
    double inkStart = box.xMin / 64.0;
    if (stretch != 1.0) {
      const FT_Matrix widen{static_cast<FT_Fixed>(std::lround(65536.0 * stretch)), 0, 0, 0x10000};
      FT_Outline_Transform(&slot->outline, &widen);
      inkStart *= stretch;
    }
    fitted.fitted = true;
    fitted.fitLeft = static_cast<int32_t>(std::lround(fitted.inkLeft));
    fitted.fittedWidth = static_cast<float>(fitted.inkWidth * stretch);
    // The hinted ink then starts exactly on the whole pixel nearest the unhinted ink.
    shift = static_cast<float>(std::round(fitted.inkLeft) - inkStart);
  }

  const FT_Pos dx = std::lroundf(shift * 64.0f);
  const FT_Pos dy = std::lroundf(-yOffset * 64.0f);
  if (dx != 0 || dy != 0) FT_Outline_Translate(&slot->outline, dx, dy);
  if (FT_Render_Glyph(slot, hinted ? FT_RENDER_MODE_LIGHT : FT_RENDER_MODE_NORMAL) != 0) return false;
  const FT_Bitmap& bitmap = slot->bitmap;
  if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) return false;

  out.width = static_cast<int>(bitmap.width);
  out.height = static_cast<int>(bitmap.rows);
  out.left = slot->bitmap_left;
  out.top = slot->bitmap_top;
  if (out.width >= 1 && out.height >= 1) {
    out.coverage.resize(static_cast<size_t>(out.width) * out.height);
    for (int y = 0; y < out.height; ++y) {
      // A negative pitch means the rows run bottom-up in memory.
      const unsigned char* row = bitmap.pitch >= 0 ? bitmap.buffer + y * bitmap.pitch
                                                   : bitmap.buffer + (out.height - 1 - y) * -bitmap.pitch;
      std::memcpy(&out.coverage[static_cast<size_t>(y) * out.width], row, out.width);
    }
  }
  if (fitting) {
    fit->fitted = true;
    fit->fitLeft = fitted.fitLeft;
    fit->inkLeft = fitted.inkLeft;
    fit->inkWidth = fitted.inkWidth;
    fit->fittedWidth = fitted.fittedWidth;
  }
  return true;
}

const Glyph& glyph(Font::Impl& font, GlyphCache& cache, uint32_t codePoint, int phase) {
  const uint64_t key = uint64_t{codePoint} * 4 + static_cast<uint64_t>(phase);
  auto [entry, inserted] = cache.glyphs.try_emplace(key);
  Glyph& g = entry->second;
  if (!inserted) return g;
  if (font.face == nullptr) return g;

  const uint32_t glyphIndex = FT_Get_Char_Index(font.face.get(), codePoint);
  const float xShift = phase * 0.25f;
  GlyphBitmap bitmap;
  const bool probed = rasterGlyph(font, cache, glyphIndex, xShift, 0.0f, false, nullptr, bitmap);
  bool tiny = false;
  bool rendered = probed;
  if (probed && cache.pixelSize <= kSmallPixelSize && isTiny(bitmap)) {
    // Dots and commas: the vertical position with the most concentrated coverage wins; a
    // later candidate must beat the best so far by 2 percent.
    tiny = true;
    uint64_t bestScore = sumOfSquares(bitmap);
    for (float offset : {0.25f, -0.25f, 0.5f, -0.5f}) {
      GlyphBitmap candidate;
      if (!rasterGlyph(font, cache, glyphIndex, xShift, offset, false, nullptr, candidate)) continue;
      const uint64_t score = sumOfSquares(candidate);
      if (static_cast<double>(score) > 1.02 * static_cast<double>(bestScore)) {
        bestScore = score;
        bitmap = std::move(candidate);
      }
    }
  } else if (cache.hinted) {
    rendered = rasterGlyph(font, cache, glyphIndex, xShift, 0.0f, true, phase == 0 ? &g : nullptr, bitmap) ||
               rasterGlyph(font, cache, glyphIndex, xShift, 0.0f, false, nullptr, bitmap);
  } else if (!probed) {
    rendered = false;
  }
  if (!rendered) return g;

  g.left = static_cast<float>(bitmap.left);
  g.top = static_cast<float>(-bitmap.top);
  if (bitmap.width < 1 || bitmap.height < 1) return g;
  if (tiny) boostContrast(bitmap);

  // A bitmap larger than the atlas would pass the shelf test and be copied past its rows.
  if (bitmap.width > kAtlasLimit || bitmap.height > kAtlasLimit) return g;
  if (cache.shelfX + bitmap.width > kAtlasLimit) {
    cache.shelfX = 0;
    cache.shelfY += cache.shelfHeight + 1;
    cache.shelfHeight = 0;
  }
  if (cache.shelfY + bitmap.height > kAtlasLimit) return g;
  uint8_t* atlas = cache.atlas.data();
  if (atlas == nullptr) return g;
  const int stride = cache.atlas.stride();
  for (int y = 0; y < bitmap.height; ++y) {
    std::memcpy(atlas + static_cast<size_t>(cache.shelfY + y) * stride + cache.shelfX,
                &bitmap.coverage[static_cast<size_t>(y) * bitmap.width], bitmap.width);
  }
  cache.atlas.markDirty();
  g.atlasX = cache.shelfX;
  g.atlasY = cache.shelfY;
  g.width = bitmap.width;
  g.height = bitmap.height;
  cache.shelfX += bitmap.width + 1;
  cache.shelfHeight = std::max(cache.shelfHeight, bitmap.height);
  return g;
}

}  // namespace vexo
