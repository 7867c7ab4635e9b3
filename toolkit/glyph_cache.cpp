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

bool isTiny(int width, int height) {
  return width >= 1 && width <= 3 && height >= 1 && height <= 3 && !(width == 3 && height == 3);
}

// The bitmap FreeType's gray renderers make of an outline covers its control box rounded out
// to whole pixels; knowing it beforehand spares a render.
void bitmapSizeOf(const FT_Outline& outline, int& width, int& height) {
  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  width = static_cast<int>(((box.xMax + 63) >> 6) - (box.xMin >> 6));
  height = static_cast<int>(((box.yMax + 63) >> 6) - (box.yMin >> 6));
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

namespace {

// Loads the glyph into the face's slot as an outline, placed as it is to be rendered (see
// rasterGlyph); false when it cannot be loaded.
bool placeOutline(Font::Impl& font, const GlyphCache& cache, uint32_t glyphIndex, float xShift,
                  float yOffset, bool hinted, Glyph* fit) {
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

  const bool fitting = fit != nullptr && cache.pixelSize <= kSmallPixelSize && !font.glyf.empty();
  if (fitting) {
    uint32_t start = 0, end = 0;
    double stretch = 1.0;
    if (!font.glyphRange(glyphIndex, start, end)) {
      fit->inkLeft = xShift;
      fit->inkWidth = 0.0f;
    } else {
      int xMin = 0, xMax = 0;
      font.glyphXRange(glyphIndex, xMin, xMax);
      fit->inkLeft = xShift + xMin * cache.unitScale;
      fit->inkWidth = (xMax - xMin) * cache.unitScale;
      if (fit->inkWidth >= 2.0f) {
        const double factor = std::round(fit->inkWidth) / fit->inkWidth;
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
    fit->fitted = true;
    fit->fitLeft = static_cast<int32_t>(std::lround(fit->inkLeft));
    fit->fittedWidth = static_cast<float>(fit->inkWidth * stretch);
    // The hinted ink then starts exactly on the whole pixel nearest the unhinted ink.
    shift = static_cast<float>(std::round(fit->inkLeft) - inkStart);
  }

  const FT_Pos dx = std::lroundf(shift * 64.0f);
  const FT_Pos dy = std::lroundf(-yOffset * 64.0f);
  if (dx != 0 || dy != 0) FT_Outline_Translate(&slot->outline, dx, dy);
  return true;
}

// The size of the bitmap the unhinted glyph would render to, without rendering it.
bool probeBitmapSize(Font::Impl& font, const GlyphCache& cache, uint32_t glyphIndex, float xShift, int& width,
                     int& height) {
  if (!placeOutline(font, cache, glyphIndex, xShift, 0.0f, false, nullptr)) return false;
  bitmapSizeOf(font.face->glyph->outline, width, height);
  return true;
}

}  // namespace

bool rasterGlyph(Font::Impl& font, const GlyphCache& cache, uint32_t glyphIndex, float xShift,
                 float yOffset, bool hinted, Glyph* fit, GlyphBitmap& out) {
  out = GlyphBitmap();
  Glyph fitValues;
  if (!placeOutline(font, cache, glyphIndex, xShift, yOffset, hinted, fit != nullptr ? &fitValues : nullptr)) {
    return false;
  }
  FT_GlyphSlot slot = font.face->glyph;
  // A glyph larger than the atlas could never be stored: it is refused before its bitmap,
  // whose size grows with the square of the pixel size, is ever made.
  int width = 0, height = 0;
  bitmapSizeOf(slot->outline, width, height);
  if (width > kAtlasLimit || height > kAtlasLimit) return false;
  if (glyphRasterCalls.renderGlyph(slot, hinted ? FT_RENDER_MODE_LIGHT : FT_RENDER_MODE_NORMAL) != 0) return false;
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
  if (fitValues.fitted) {
    fit->fitted = true;
    fit->fitLeft = fitValues.fitLeft;
    fit->inkLeft = fitValues.inkLeft;
    fit->inkWidth = fitValues.inkWidth;
    fit->fittedWidth = fitValues.fittedWidth;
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
  int probeWidth = 0, probeHeight = 0;
  const bool probed = probeBitmapSize(font, cache, glyphIndex, xShift, probeWidth, probeHeight);
  const bool tiny = probed && cache.pixelSize <= kSmallPixelSize && isTiny(probeWidth, probeHeight);
  bool rendered = false;
  // At the fitted sizes a hinted cache's glyphs join the fit run, so that their inks keep
  // even gaps with their neighbours'.
  Glyph* fitTo = cache.hinted && phase == 0 ? &g : nullptr;
  if (tiny) {
    // Dots and commas: the vertical position with the most concentrated coverage wins; a
    // later candidate must beat the best so far by 2 percent.
    uint64_t bestScore = 0;
    for (float offset : {0.0f, 0.25f, -0.25f, 0.5f, -0.5f}) {
      GlyphBitmap candidate;
      if (!rasterGlyph(font, cache, glyphIndex, xShift, offset, false, fitTo, candidate)) {
        if (offset == 0.0f) break;  // the glyph does not render at all
        continue;
      }
      const uint64_t score = sumOfSquares(candidate);
      if (!rendered || static_cast<double>(score) > 1.02 * static_cast<double>(bestScore)) {
        bestScore = score;
        bitmap = std::move(candidate);
        rendered = true;
      }
    }
  } else if (cache.hinted) {
    rendered = rasterGlyph(font, cache, glyphIndex, xShift, 0.0f, true, fitTo, bitmap) ||
               rasterGlyph(font, cache, glyphIndex, xShift, 0.0f, false, nullptr, bitmap);
  } else {
    rendered = rasterGlyph(font, cache, glyphIndex, xShift, 0.0f, false, nullptr, bitmap);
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
