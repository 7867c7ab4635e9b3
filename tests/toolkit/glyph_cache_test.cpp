#include "toolkit/glyph_cache.h"

#include "pixel_support.h"
#include "toolkit/font_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace vexo {
namespace {

// Fresh faces for every test, so caches start empty.
class GlyphCacheTest : public ::testing::Test {
 protected:
  GlyphCacheTest() : font(regularFont().data, regularFont().impl->faceSize) {}

  Font::Impl& face() { return *font.impl; }
  FT_UInt indexOf(uint32_t c) { return FT_Get_Char_Index(face().face.get(), c); }

  static uint8_t strongest(const GlyphBitmap& b) {
    return b.coverage.empty() ? 0 : *std::max_element(b.coverage.begin(), b.coverage.end());
  }

  GlyphBitmap atlasBitmap(const GlyphCache& cache, const Glyph& g) {
    GlyphBitmap b;
    b.width = g.width;
    b.height = g.height;
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) b.coverage.push_back(testing::alphaAt(cache.atlas, g.atlasX + x, g.atlasY + y));
    }
    return b;
  }

  static uint64_t score(const GlyphBitmap& b) {
    uint64_t sum = 0;
    for (uint8_t v : b.coverage) sum += uint64_t{v} * v;
    return sum;
  }

  Font font;
};

TEST_F(GlyphCacheTest, ScaleComesFromTheFaceExtent) {
  GlyphCache& cache = face().cacheFor(14, true);
  const float extent = static_cast<float>(face().ascender - face().descender);
  EXPECT_FLOAT_EQ(cache.unitScale, 14.0f / extent);
  EXPECT_FLOAT_EQ(cache.ascenderPx - cache.descenderPx, 14.0f);
  EXPECT_EQ(cache.atlas.width(), 1024);
  EXPECT_EQ(cache.atlas.format(), gfx::Format::a8);
  EXPECT_EQ(&face().cacheFor(14, true), &cache);
  EXPECT_NE(&face().cacheFor(14, false), &cache);
}

TEST_F(GlyphCacheTest, FullStopAtSmallSizesTakesItsCrispestPositionAndContrast) {
  GlyphCache& cache = face().cacheFor(12, true);
  const Glyph& dot = glyph(face(), cache, '.', 0);
  ASSERT_FALSE(dot.blank());
  EXPECT_FALSE(dot.fitted);
  const GlyphBitmap cached = atlasBitmap(cache, dot);
  // The cached bitmap is one candidate position, brightened: same shape, no value lower.
  auto isBrightened = [&](const GlyphBitmap& candidate) {
    if (candidate.width != cached.width || candidate.height != cached.height) return false;
    for (size_t i = 0; i < cached.coverage.size(); ++i) {
      if ((candidate.coverage[i] == 0) != (cached.coverage[i] == 0) || cached.coverage[i] < candidate.coverage[i]) {
        return false;
      }
    }
    return true;
  };
  uint64_t bestScore = 0;
  uint64_t chosenScore = 0;
  uint8_t chosenStrongest = 0;
  for (float offset : {0.0f, 0.25f, -0.25f, 0.5f, -0.5f}) {
    GlyphBitmap candidate;
    ASSERT_TRUE(rasterGlyph(face(), cache, indexOf('.'), 0.0f, offset, false, nullptr, candidate));
    bestScore = std::max(bestScore, score(candidate));
    if (chosenScore == 0 && isBrightened(candidate)) {
      chosenScore = score(candidate);
      chosenStrongest = strongest(candidate);
    }
  }
  ASSERT_GT(chosenScore, 0u) << "the cached dot matches no candidate position";
  EXPECT_GE(chosenScore * 1.02, static_cast<double>(bestScore));
  ASSERT_LT(chosenStrongest, 255) << "this dot needs no contrast boost; pick another size";
  EXPECT_TRUE(strongest(cached) == 255 || strongest(cached) >= chosenStrongest * 2.5);
}

TEST_F(GlyphCacheTest, FullStopAtFifteenPixelsIsAnOrdinaryHintedGlyph) {
  GlyphCache& cache = face().cacheFor(15, true);
  const Glyph& dot = glyph(face(), cache, '.', 0);
  GlyphBitmap hinted;
  ASSERT_TRUE(rasterGlyph(face(), cache, indexOf('.'), 0.0f, 0.0f, true, nullptr, hinted));
  EXPECT_EQ(atlasBitmap(cache, dot).coverage, hinted.coverage);
  EXPECT_FALSE(dot.fitted);
}

TEST_F(GlyphCacheTest, HintedSmallGlyphsAreStretchedToWholePixelInkWidths) {
  GlyphCache& cache = face().cacheFor(12, true);
  int stretched = 0;
  int kept = 0;
  for (uint32_t c = 'A'; c <= 'z'; ++c) {
    if (c > 'Z' && c < 'a') continue;
    SCOPED_TRACE(static_cast<char>(c));
    const Glyph& g = glyph(face(), cache, c, 0);
    ASSERT_TRUE(g.fitted);
    const float factor = std::round(g.inkWidth) / g.inkWidth;
    if (g.inkWidth >= 2.0f && factor >= 0.88f && factor <= 1.15f) {
      EXPECT_NEAR(g.fittedWidth, std::round(g.inkWidth), 1e-4);
      ++stretched;
    } else {
      EXPECT_FLOAT_EQ(g.fittedWidth, g.inkWidth);
      ++kept;
    }
    EXPECT_EQ(g.fitLeft, std::lround(g.inkLeft));
    EXPECT_FALSE(glyph(face(), cache, c, 1).fitted);
  }
  EXPECT_GT(stretched, 20);
  EXPECT_GT(kept, 0);  // narrow glyphs such as l and i
}

TEST_F(GlyphCacheTest, HintedSmallStemsCoverWholePixels) {
  // The stem of an l lands on one pixel column when hinted and fitted; unhinted at half a
  // pixel it is smeared over two.
  GlyphCache& hinted = face().cacheFor(12, true);
  GlyphCache& plain = face().cacheFor(12, false);
  auto strongestColumnMinimum = [&](const GlyphCache& cache, const Glyph& g) {
    int best = 0;
    for (int x = 0; x < g.width; ++x) {
      int minimum = 255;
      for (int y = 1; y + 1 < g.height; ++y) minimum = std::min<int>(minimum, testing::alphaAt(cache.atlas, g.atlasX + x, g.atlasY + y));
      best = std::max(best, minimum);
    }
    return best;
  };
  EXPECT_GE(strongestColumnMinimum(hinted, glyph(face(), hinted, 'l', 0)), 200);
  EXPECT_LT(strongestColumnMinimum(plain, glyph(face(), plain, 'l', 2)), 180);
}

TEST_F(GlyphCacheTest, SpacesAreBlankAndNeverPacked) {
  GlyphCache& cache = face().cacheFor(16, false);
  const Glyph& space = glyph(face(), cache, ' ', 0);
  EXPECT_TRUE(space.blank());
  EXPECT_EQ(cache.shelfX, 0);
  EXPECT_EQ(cache.glyphs.size(), 1u);
}

TEST_F(GlyphCacheTest, AFullAtlasLeavesNewGlyphsBlankAndKeepsTheOldOnes) {
  GlyphCache& cache = face().cacheFor(400, false);
  std::vector<uint32_t> placed;
  uint32_t firstBlank = 0;
  for (uint32_t c = 'A'; c <= 'Z' && firstBlank == 0; ++c) {
    if (glyph(face(), cache, c, 0).blank()) {
      firstBlank = c;
    } else {
      placed.push_back(c);
    }
  }
  ASSERT_NE(firstBlank, 0u) << "the atlas never filled up";
  ASSERT_GT(placed.size(), 3u);
  for (uint32_t c = firstBlank + 1; c <= 'Z'; ++c) EXPECT_TRUE(glyph(face(), cache, c, 0).blank());
  for (uint32_t c : placed) {
    const Glyph& g = glyph(face(), cache, c, 0);
    EXPECT_FALSE(g.blank());
    EXPECT_LE(g.atlasY + g.height, 1023);
  }
  EXPECT_TRUE(glyph(face(), cache, firstBlank, 0).blank());  // not retried
}

TEST_F(GlyphCacheTest, GlyphsLargerThanTheAtlasStayBlankAndTouchNothing) {
  GlyphCache& cache = face().cacheFor(1500, false);
  const Glyph& wide = glyph(face(), cache, 'W', 0);
  EXPECT_TRUE(wide.blank());
  EXPECT_EQ(cache.shelfX, 0);
  EXPECT_EQ(cache.shelfY, 0);
  const Glyph& dot = glyph(face(), cache, '.', 0);
  EXPECT_FALSE(dot.blank());
  EXPECT_EQ(dot.atlasX, 0);
  EXPECT_EQ(dot.atlasY, 0);
}

TEST_F(GlyphCacheTest, ShelvesFillLeftToRightWithOnePixelBetweenGlyphs) {
  GlyphCache& cache = face().cacheFor(40, false);
  const Glyph& a = glyph(face(), cache, 'A', 0);
  const Glyph& b = glyph(face(), cache, 'B', 0);
  EXPECT_EQ(a.atlasX, 0);
  EXPECT_EQ(b.atlasX, a.width + 1);
  EXPECT_EQ(b.atlasY, 0);
  EXPECT_EQ(cache.shelfHeight, std::max(a.height, b.height));
}

}  // namespace
}  // namespace vexo
