/*
 * Tests for the per-size glyph caches of a font face. Each test builds its own Font, asks
 * Font::Impl::cacheFor for a cache by pixel size and hinting, and looks glyphs up through glyph().
 * The tests then check the result in three ways: against rasterGlyph renders made by hand, against
 * pixels read back from the shared a8 atlas, or against the cache's shelf-packing fields.
 * RenderCount swaps the global render hook so a test can count how many FreeType renders a lookup
 * costs.
 */
#include "toolkit/glyph_cache.h"

#include "pixel_support.h"
#include "toolkit/font_impl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include FT_OUTLINE_H

namespace vexo {
namespace {

// Counts the glyph renders made while it lives.
class RenderCount {
 public:
  // Saves the whole hook table, then routes renderGlyph through a counter that still calls
  // FT_Render_Glyph. count_ is static so the captureless lambda can reach it. Building a second
  // RenderCount therefore resets the shared count.
  RenderCount() : saved_(glyphRasterCalls) {
    count_ = 0;
    glyphRasterCalls.renderGlyph = [](FT_GlyphSlot slot, FT_Render_Mode mode) {
      ++count_;
      return FT_Render_Glyph(slot, mode);
    };
  }
  // Restores the saved table, so later tests render through the hook that was there before.
  ~RenderCount() { glyphRasterCalls = saved_; }
  int renders() const { return count_; }

 private:
  static inline int count_ = 0;
  GlyphRasterCalls saved_;
};

// Fresh faces for every test, so caches start empty.
class GlyphCacheTest : public ::testing::Test {
 protected:
  // Builds a new Font from the shared regular font's data and face size, so every cache this test
  // touches is new.
  GlyphCacheTest() : font(regularFont().data, regularFont().impl->faceSize) {}

  Font::Impl& face() { return *font.impl; }
  FT_UInt indexOf(uint32_t c) { return FT_Get_Char_Index(face().face.get(), c); }

  // Peak coverage of a bitmap, or 0 when it has no pixels.
  static uint8_t strongest(const GlyphBitmap& b) {
    return b.coverage.empty() ? 0 : *std::max_element(b.coverage.begin(), b.coverage.end());
  }

  // Copies the glyph's rectangle out of the atlas row by row. The result is laid out like a
  // rasterGlyph bitmap, so the two coverage vectors compare element by element.
  GlyphBitmap atlasBitmap(const GlyphCache& cache, const Glyph& g) {
    GlyphBitmap b;
    b.width = g.width;
    b.height = g.height;
    for (int y = 0; y < g.height; ++y) {
      for (int x = 0; x < g.width; ++x) b.coverage.push_back(testing::alphaAt(cache.atlas, g.atlasX + x, g.atlasY + y));
    }
    return b;
  }

  // Sum of squared coverage, which favours ink gathered into few strong pixels: two pixels at 128
  // score 32768, while one at 255 scores 65025.
  static uint64_t score(const GlyphBitmap& b) {
    uint64_t sum = 0;
    for (uint8_t v : b.coverage) sum += uint64_t{v} * v;
    return sum;
  }

  Font font;
};

// unitScale maps font units to pixels so that the ascender-to-descender span is exactly the
// requested size. The cache is keyed by both size and hinting: the same pair returns the same
// object, and a different hinting flag returns another.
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

// For 9 to 14 pixels the cached full stop must equal one of the five offset renders, possibly
// brightened. It must score within 2% of the best render, and when that render is faint it must be
// lifted.
TEST_F(GlyphCacheTest, FullStopsAtSmallSizesTakeTheirCrispestPositionAndContrast) {
  int boosted = 0;
  for (int32_t size = 9; size <= 14; ++size) {
    SCOPED_TRACE(size);
    GlyphCache& cache = face().cacheFor(size, true);
    const Glyph& dot = glyph(face(), cache, '.', 0);
    ASSERT_FALSE(dot.blank());
    // It joins the fit run like any glyph of the hinted cache, its ink on a whole pixel.
    EXPECT_TRUE(dot.fitted);
    EXPECT_EQ(dot.fitLeft, std::lround(dot.inkLeft));
    const GlyphBitmap cached = atlasBitmap(cache, dot);
    // The cached bitmap is one candidate position, brightened: same shape, no value lower.
    auto isBrightened = [&](const GlyphBitmap& candidate) {
      if (candidate.width != cached.width || candidate.height != cached.height) return false;
      for (size_t i = 0; i < cached.coverage.size(); ++i) {
        // Same zero pattern and no pixel darker than the candidate: the cached glyph can only have
        // been made brighter.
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
      Glyph fit;
      ASSERT_TRUE(rasterGlyph(face(), cache, indexOf('.'), 0.0f, offset, false, &fit, candidate));
      bestScore = std::max(bestScore, score(candidate));
      // Offsets are tried in the listed order, so the first matching candidate counts as the
      // chosen one.
      if (chosenScore == 0 && isBrightened(candidate)) {
        chosenScore = score(candidate);
        chosenStrongest = strongest(candidate);
      }
    }
    ASSERT_GT(chosenScore, 0u) << "the cached glyph matches no candidate position";
    // Example: with a best score of 10000, the chosen render must score at least about 9804.
    EXPECT_GE(chosenScore * 1.02, static_cast<double>(bestScore));
    if (chosenStrongest < 255) {
      // A peak below 255 must reach 255, or 2.5 times its old value: a peak of 60 must reach at
      // least 150.
      EXPECT_TRUE(strongest(cached) == 255 || strongest(cached) >= chosenStrongest * 2.5);
      ++boosted;
    }
  }
  // At least one size has to exercise the brightening, or the check above never ran.
  EXPECT_GT(boosted, 0) << "no faint full stop to boost at any small size";
}

// At 15 pixels the cached full stop is exactly the plain hinted render, with no fitting, so the
// full-stop handling above stops at 14.
TEST_F(GlyphCacheTest, FullStopAtFifteenPixelsIsAnOrdinaryHintedGlyph) {
  GlyphCache& cache = face().cacheFor(15, true);
  const Glyph& dot = glyph(face(), cache, '.', 0);
  GlyphBitmap hinted;
  ASSERT_TRUE(rasterGlyph(face(), cache, indexOf('.'), 0.0f, 0.0f, true, nullptr, hinted));
  EXPECT_EQ(atlasBitmap(cache, dot).coverage, hinted.coverage);
  EXPECT_FALSE(dot.fitted);
}

// At 12 pixels, hinted, phase 0: each letter's ink width is stretched to a whole pixel count when
// it is at least 2 pixels and round(ink)/ink lies in [0.88, 1.15]. Example: ink 6.6 rounds to 7,
// factor 1.06, stretched; ink 2.4 rounds to 2, factor 0.83, kept.
TEST_F(GlyphCacheTest, HintedSmallGlyphsAreStretchedToWholePixelInkWidths) {
  GlyphCache& cache = face().cacheFor(12, true);
  // Recomputes the scale from the FreeType face rather than the cache, so the test does not trust
  // the cache's own numbers.
  const float unitScale = 12.0f / static_cast<float>(face().face->ascender - face().face->descender);
  auto totalCoverage = [](const GlyphBitmap& b) {
    double sum = 0;
    for (uint8_t v : b.coverage) sum += v;
    return sum;
  };
  int stretched = 0;
  int kept = 0;
  for (uint32_t c = 'A'; c <= 'z'; ++c) {
    // Skips the punctuation code points that sit between Z and a.
    if (c > 'Z' && c < 'a') continue;
    SCOPED_TRACE(static_cast<char>(c));
    // The ink width straight from the unscaled outline, not from the cache's own reading.
    ASSERT_EQ(FT_Load_Glyph(face().face.get(), indexOf(c), FT_LOAD_NO_SCALE), 0);
    FT_BBox box;
    FT_Outline_Get_CBox(&face().face->glyph->outline, &box);
    const float ink = static_cast<float>(box.xMax - box.xMin) * unitScale;
    const float factor = std::round(ink) / ink;
    const bool stretches = ink >= 2.0f && factor >= 0.88f && factor <= 1.15f;

    const Glyph& g = glyph(face(), cache, c, 0);
    ASSERT_TRUE(g.fitted);
    EXPECT_NEAR(g.inkWidth, ink, 1e-3);
    EXPECT_NEAR(g.fittedWidth, stretches ? std::round(ink) : ink, 1e-3);
    EXPECT_EQ(g.fitLeft, std::lround(g.inkLeft));
    // Only phase 0 is fitted; phase 1 of the same letter is not.
    EXPECT_FALSE(glyph(face(), cache, c, 1).fitted);
    // The pixels carry the stretch: the ink grows or shrinks by the factor against the same
    // glyph hinted but not fitted.
    GlyphBitmap plain;
    ASSERT_TRUE(rasterGlyph(face(), cache, indexOf(c), 0.0f, 0.0f, true, nullptr, plain));
    // Total coverage scales with ink width, so the ratio of fitted to plain coverage measures the
    // stretch actually drawn.
    const double ratio = totalCoverage(atlasBitmap(cache, g)) / totalCoverage(plain);
    // Stretches within 4% of 1 are neither checked nor counted; they are too close to the 0.025
    // tolerance to tell apart.
    if (stretches && std::abs(factor - 1.0f) > 0.04f) {
      EXPECT_NEAR(ratio, factor, 0.025);
      ++stretched;
    } else if (!stretches) {
      EXPECT_NEAR(ratio, 1.0, 0.025);
      ++kept;
    }
  }
  EXPECT_GT(stretched, 15);
  EXPECT_GT(kept, 0);  // narrow glyphs such as l and i
}

TEST_F(GlyphCacheTest, HintedSmallStemsCoverWholePixels) {
  // The stem of an l lands on one pixel column when hinted and fitted; unhinted at half a
  // pixel it is smeared over two.
  GlyphCache& hinted = face().cacheFor(12, true);
  GlyphCache& plain = face().cacheFor(12, false);
  // For each column takes the weakest pixel, leaving out the top and bottom rows, then returns the
  // strongest such column; a solid one-pixel stem gives a high value.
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

// A space takes no atlas room and leaves the shelf cursor at 0, yet its blank entry is still
// stored as the cache's only glyph.
TEST_F(GlyphCacheTest, SpacesAreBlankAndNeverPacked) {
  GlyphCache& cache = face().cacheFor(16, false);
  const Glyph& space = glyph(face(), cache, ' ', 0);
  EXPECT_TRUE(space.blank());
  EXPECT_EQ(cache.shelfX, 0);
  EXPECT_EQ(cache.glyphs.size(), 1u);
}

// At 400 pixels capital letters fill the atlas. From the first letter that does not fit, every
// later letter comes back blank, and the letters placed earlier stay intact inside the atlas.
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
  // Not retried: the blank entry stands, without a second render.
  RenderCount count;
  EXPECT_TRUE(glyph(face(), cache, firstBlank, 0).blank());
  EXPECT_EQ(count.renders(), 0);
}

// A glyph too big for the atlas moves neither shelf cursor, so the next glyph that fits is placed
// at the origin.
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

TEST_F(GlyphCacheTest, GlyphsLargerThanTheAtlasAreRefusedBeforeTheyAreRendered) {
  // Sizes range up to one below Font::Impl::kHintedKey; each must be refused at both phases with
  // no FreeType render at all.
  for (int32_t size : {1500, 40000, Font::Impl::kHintedKey - 1}) {
    SCOPED_TRACE(size);
    GlyphCache& cache = face().cacheFor(size, false);
    RenderCount count;
    EXPECT_TRUE(glyph(face(), cache, 'W', 0).blank());
    EXPECT_TRUE(glyph(face(), cache, 'W', 3).blank());
    EXPECT_EQ(count.renders(), 0);
  }
}

// The first lookup of each key renders once (five times for a small hinted full stop, one per
// offset); the second lookup hits the cache and adds none.
TEST_F(GlyphCacheTest, EachMissRendersOnceAndAHitNotAtAll) {
  struct Case {
    const char* name;
    int32_t size;
    bool hinted;
    uint32_t codePoint;
    int phase;
    int renders;
  };
  const Case cases[] = {
      {"hinted and fitted", 12, true, 'a', 0, 1},
      {"hinted at a quarter-pixel phase", 12, true, 'a', 2, 1},
      {"hinted above the fitted sizes", 15, true, 'g', 1, 1},
      {"unhinted", 40, false, 'W', 3, 1},
      {"a blank", 12, true, ' ', 0, 1},
      {"a dot tries its five heights", 12, true, '.', 0, 5},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    GlyphCache& cache = face().cacheFor(c.size, c.hinted);
    RenderCount count;
    glyph(face(), cache, c.codePoint, c.phase);
    EXPECT_EQ(count.renders(), c.renders);
    glyph(face(), cache, c.codePoint, c.phase);
    EXPECT_EQ(count.renders(), c.renders);
  }
}

// In a fresh 40-pixel cache A starts the first shelf, B follows after a one-pixel gap on the same
// row, and the shelf is as tall as the taller of the two.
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
