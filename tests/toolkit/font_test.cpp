/*
 * Checks Font against its embedded faces and against faces read from files. It covers loading and
 * failing to load, measuring with kerning and minimum punctuation advances, the incremental
 * TextWidth, and drawing at several scales and through layers. It also covers glyph caches keyed
 * by pixel size with a hinted flag, the VEXO_FONT_HINT switch, and the textDrawHook that reports
 * each drawn string. Pixel sizes are taken against the face's ascender-minus-descender extent, as
 * advancePx and the unitScale check both use it.
 */
#include "toolkit/font.h"

#include "pixel_support.h"
#include "toolkit/canvas.h"
#include "toolkit/env_switch.h"
#include "toolkit/font_impl.h"

#include FT_ADVANCES_H

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>

namespace vexo {
namespace {

// Opaque white, the colour every draw here uses unless a test gives another.
constexpr uint32_t kWhite = 0xffffffff;

// A transparent 200 x 60 image (or wider) with a canvas at the given scale.
struct Surface : testing::CanvasSurface {
  // The height is fixed at 60; the width defaults to 200 and is widened for the alignment test.
  explicit Surface(float scale, int w = 200) : CanvasSurface(w, 60, scale) {}
};

// Compares over a's size only, so b must be at least as large.
bool samePixels(const gfx::Image& a, const gfx::Image& b) {
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      if (testing::pixelAt(a, x, y) != testing::pixelAt(b, x, y)) return false;
    }
  }
  return true;
}

// Transparent pixels read 0, so any other value counts as ink.
bool anyInk(const gfx::Image& image) {
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      if (testing::pixelAt(image, x, y) != 0) return true;
    }
  }
  return false;
}

// Fresh faces (with empty caches) over the embedded bytes, and a hint switch read anew.
class FontTest : public ::testing::Test {
 protected:
  // Each fixture builds its own Font objects over the embedded bytes, so caches filled by one test
  // cannot decide another test's cache checks.
  FontTest()
      : regular(regularFont().data, regularFont().impl->faceSize),
        bold(boldFont().data, boldFont().impl->faceSize) {}
  void SetUp() override { setHintVariable(nullptr); }
  void TearDown() override {
    textDrawHook = nullptr;
    setHintVariable(nullptr);
  }
  static void setHintVariable(const char* value) {
    // An empty value makes _putenv_s remove the variable. The reread then makes the change visible
    // to the font code at once.
    _putenv_s("VEXO_FONT_HINT", value != nullptr ? value : "");
    rereadEnvSwitchesForTesting();
  }
  float extent(const Font& font) const {
    // Ascender and descender are in font units and the descender is negative, so the difference is
    // the full vertical extent.
    return static_cast<float>(font.impl->ascender - font.impl->descender);
  }
  float advancePx(Font& font, uint32_t c, float pixels) {
    FT_Fixed advance = 0;
    // FT_LOAD_NO_SCALE gives the advance in font units; multiplying by pixels over the extent
    // turns it into pixels at that size.
    FT_Get_Advance(font.impl->face.get(), FT_Get_Char_Index(font.impl->face.get(), c), FT_LOAD_NO_SCALE, &advance);
    return static_cast<float>(advance) * pixels / extent(font);
  }
  bool hasCache(const Font& font, int32_t key) const { return font.impl->caches.count(key) != 0; }

  Font regular;
  Font bold;
};

TEST_F(FontTest, EmbeddedFacesAreLoadedTrueTypeWithOutlineTables) {
  for (Font* font : {&regularFont(), &boldFont()}) {
    ASSERT_TRUE(font->loaded);
    EXPECT_GT(font->impl->ascender, 0);
    EXPECT_LT(font->impl->descender, 0);
    EXPECT_FALSE(font->impl->glyf.empty());
    EXPECT_FALSE(font->impl->loca.empty());
    EXPECT_TRUE(font->bytes.empty());  // used in place, not copied
  }
  // The two faces come from separate embedded data.
  EXPECT_NE(regularFont().data, boldFont().data);
  // Greek and Cyrillic are covered.
  for (uint32_t c : {0x03A9u, 0x0436u, 0x00C4u, 0x20ACu}) {
    EXPECT_NE(FT_Get_Char_Index(regularFont().impl->face.get(), c), 0u) << c;
    EXPECT_NE(FT_Get_Char_Index(boldFont().impl->face.get(), c), 0u) << c;
  }
}

// The face the build embeds, read from the system's folder (the Wine drive Z: on Windows).
#ifdef _WIN32
constexpr const char* kSystemFace = "Z:/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#else
constexpr const char* kSystemFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
#endif

TEST_F(FontTest, FontsThatCannotBeReadDrawAndMeasureNothing) {
  const std::string emptyPath = testing::outputPath("empty.ttf");
  const std::string junkPath = testing::outputPath("junk.ttf");
  // Opening for writing and closing at once leaves an empty file for the second case.
  std::fclose(std::fopen(emptyPath.c_str(), "wb"));
  if (FILE* junk = std::fopen(junkPath.c_str(), "wb")) {
    std::fputs("not a font at all", junk);
    std::fclose(junk);
  }
  for (const std::string& path : {std::string("Z:/no/such/folder/face.ttf"), emptyPath, junkPath}) {
    SCOPED_TRACE(path);
    Font font(path);
    EXPECT_FALSE(font.loaded);
    Surface surface(1.0f);
    EXPECT_EQ(font.draw(surface.canvas, "Gain", 10, 20, 14, kWhite), 0.0f);
    EXPECT_EQ(font.drawCentered(surface.canvas, "Gain", 10, 20, 14, kWhite), 0.0f);
    EXPECT_EQ(font.measure("Gain", 14, 1.0f), 0.0f);
    EXPECT_FALSE(anyInk(surface.finish()));
  }
  // Null data with size zero loads nothing as well.
  Font none(nullptr, 0);
  EXPECT_FALSE(none.loaded);
}

TEST_F(FontTest, AFaceReadFromAFileKeepsItsOwnCopy) {
  Font font{std::string(kSystemFace)};
  ASSERT_TRUE(font.loaded);
  // data points into the font's own bytes. The byte count matching the embedded face and the equal
  // widths show that the file holds the same face.
  EXPECT_EQ(font.data, font.bytes.data());
  EXPECT_EQ(font.bytes.size(), regular.impl->faceSize);
  EXPECT_FLOAT_EQ(font.measure("Knobs and faders", 14, 1.0f), regular.measure("Knobs and faders", 14, 1.0f));
}

TEST_F(FontTest, ALaterLoadLeavesTheOpenFaceAndItsBytesAlone) {
  Font font{std::string(kSystemFace)};
  ASSERT_TRUE(font.loaded);
  const uint8_t* before = font.data;
  const float width = font.measure("Faders", 14, 1.0f);
  // A load on a font that already has a face is ignored: data, bytes and widths all stay those of
  // the file.
  font.load(boldFont().data, boldFont().impl->faceSize, true);
  EXPECT_EQ(font.data, before);
  EXPECT_EQ(font.bytes.data(), before);
  EXPECT_FLOAT_EQ(font.measure("Faders", 14, 1.0f), width);
}

TEST_F(FontTest, PunctuationGetsMinimumAdvancesAtSmallSizesOnly) {
  // The embedded faces give wide full stops; the hyphen is narrow enough to be widened.
  ASSERT_LT(advancePx(regular, '-', 11), 3.6f);
  // Three hyphens measure exactly 3 x 3.6, so each is raised to a 3.6 pixel minimum at size 11.
  EXPECT_FLOAT_EQ(regular.measure("---", 11, 1.0f), 3 * 3.6f);
  ASSERT_LT(advancePx(regular, '.', 8), 2.4f);
  // Full stops at 8 pixels are raised to at least 2.4 each, which is 7.2 for three.
  EXPECT_GE(regular.measure("...", 8, 1.0f), 7.2f);
  // At 15 pixels the hyphen keeps its own advance.
  EXPECT_FLOAT_EQ(regular.measure("-", 15, 1.0f), advancePx(regular, '-', 15));
  // At scale 2 a size of 7 is 14 device pixels: the minimum applies in device pixels.
  EXPECT_NEAR(regular.measure("-", 5.5f, 2.0f), 3.6f / 2.0f, 1e-5);
}

TEST_F(FontTest, MeasureGivesTheWidestLine) {
  // Only the widest line counts, whether it comes first or last.
  EXPECT_FLOAT_EQ(regular.measure("ab\ncdef", 14, 1.0f), regular.measure("cdef", 14, 1.0f));
  EXPECT_FLOAT_EQ(regular.measure("abcdef\ncd", 14, 1.0f), regular.measure("abcdef", 14, 1.0f));
  EXPECT_EQ(regular.measure("", 14, 1.0f), 0.0f);
  // Measuring works in device pixels and returns units: size 16 at scale 2 equals size 32 at scale
  // 1, halved. A scale of zero gives zero.
  EXPECT_NEAR(regular.measure("Faders", 16, 2.0f), regular.measure("Faders", 32, 1.0f) / 2.0f, 1e-4);
  EXPECT_EQ(regular.measure("Faders", 16, 0.0f), 0.0f);
}

TEST_F(FontTest, GrowingWidthsEqualTheMeasureOfEveryPrefix) {
  // The face kerns: a pair is not the sum of its two letters.
  ASSERT_NE(regular.measure("AV", 14, 1.0f), regular.measure("A", 14, 1.0f) + regular.measure("V", 14, 1.0f));
  // Kerned pairs, characters of two, three and four bytes, a line break, punctuation that
  // small sizes widen, and broken UTF-8.
  const std::string texts[] = {
      "AVATAR To Wave, LT-Yo. ff",
      "Zo\xC3\xAB \xCE\xA9\xCE\xBC\xCE\xAD\xCE\xB3\xCE\xB1 \xE2\x82\xAC" "5 \xF0\x9F\x8E\xB9 Keys",
      "long line AV\nshort\nAW.",
      "\xC3" "A\x80\x80V\xE2\x82",
  };
  // Pairs of size and scale, covering small sizes and scales below and above 1.
  const std::pair<float, float> sizes[] = {{14.0f, 1.0f}, {14.0f, 1.5f}, {11.0f, 1.0f}, {7.0f, 2.0f}, {14.0f, 0.5f}};
  for (const std::string& text : texts) {
    for (const auto& [size, scale] : sizes) {
      SCOPED_TRACE(text + " at " + std::to_string(size) + " x " + std::to_string(scale));
      TextWidth width(regular, size, scale);
      EXPECT_EQ(width.width(), 0.0f);
      size_t at = 0;
      while (at < text.size()) {
        // Decodes one character starting at at and moves at past it, so text.substr(0, at) is the
        // prefix consumed so far.
        const uint32_t c = decodeUtf8Step(text, at);
        // widthWith predicts the width after c without adding it, and add must then land on
        // exactly that value.
        const float predicted = width.widthWith(c);
        width.add(c);
        EXPECT_EQ(predicted, width.width());
        // EXPECT_EQ, not a float tolerance: the running width must equal a fresh measure of the
        // prefix exactly.
        EXPECT_EQ(width.width(), regular.measure(text.substr(0, at), size, scale)) << at;
      }
    }
  }
}

TEST_F(FontTest, DrawingReturnsTheMeasuredWidth) {
  Surface surface(1.0f);
  for (float size : {9.0f, 14.0f, 24.0f}) {
    // At scale 1, draw returns exactly what measure gives for the same text and size.
    EXPECT_FLOAT_EQ(regular.draw(surface.canvas, "Pads, wheels", 4, 30, size, kWhite),
                    regular.measure("Pads, wheels", size, 1.0f));
  }
}

TEST_F(FontTest, SecondLinesArePixelSizeLower) {
  Surface twoLines(1.0f);
  // A leading newline moves the line down by the pixel size: 20 + 14 = 34 matches drawing "cd"
  // directly at 34.
  regular.draw(twoLines.canvas, "\ncd", 10, 20, 14, kWhite);
  Surface oneLine(1.0f);
  regular.draw(oneLine.canvas, "cd", 10, 34, 14, kWhite);
  EXPECT_TRUE(anyInk(oneLine.finish()));
  // oneLine.finish() was already called above, so its image is read directly.
  EXPECT_TRUE(samePixels(twoLines.finish(), oneLine.image));
}

TEST_F(FontTest, FourteenPixelTextUsesAHintedFourteenPixelCache) {
  Surface surface(1.0f);
  regular.draw(surface.canvas, "Gain", 0, 20, 14, kWhite);
  ASSERT_TRUE(hasCache(regular, 14 | Font::Impl::kHintedKey));
  // The hinted 14-pixel cache's unitScale is the pixel size over the extent.
  EXPECT_FLOAT_EQ(regular.impl->caches.at(14 | Font::Impl::kHintedKey).unitScale, 14.0f / extent(regular));
  regular.draw(surface.canvas, "Gain", 0, 20, 12, kWhite);  // 24 device pixels at scale 2
  Surface doubled(2.0f);
  regular.draw(doubled.canvas, "Gain", 0, 20, 12, kWhite);
  // Size 12 at scale 2 is 24 device pixels, and its cache key carries no hinted flag.
  EXPECT_TRUE(hasCache(regular, 24));
}

TEST_F(FontTest, HintingCoversFifteenPixelsAndFittingFourteen) {
  // SetUp removed VEXO_FONT_HINT, and with it unset hinting is on.
  ASSERT_TRUE(fontHinting());
  Surface surface(1.0f);
  for (float size : {14.0f, 15.0f, 16.0f}) regular.draw(surface.canvas, "Knobs", 0, 30, size, kWhite);
  EXPECT_TRUE(hasCache(regular, 14 | Font::Impl::kHintedKey));
  EXPECT_TRUE(hasCache(regular, 15 | Font::Impl::kHintedKey));
  EXPECT_TRUE(hasCache(regular, 16));
  EXPECT_FALSE(hasCache(regular, 16 | Font::Impl::kHintedKey));
  // Glyphs in the hinted 14 cache are fitted, those in the hinted 15 cache are not, and 16 has no
  // hinted cache at all.
  EXPECT_TRUE(regular.impl->caches.at(14 | Font::Impl::kHintedKey).glyphs.at('K' * 4).fitted);
  for (const auto& [key, g] : regular.impl->caches.at(15 | Font::Impl::kHintedKey).glyphs) EXPECT_FALSE(g.fitted);
}

TEST_F(FontTest, HintSwitchOffMeansNoHintedCacheAndNoFitting) {
  setHintVariable("0");
  EXPECT_FALSE(fontHinting());
  Surface surface(1.0f);
  regular.draw(surface.canvas, "Knobs", 0, 30, 12, kWhite);
  EXPECT_TRUE(hasCache(regular, 12));
  for (const auto& [key, cache] : regular.impl->caches) {
    EXPECT_FALSE(cache.hinted);
    for (const auto& [code, g] : cache.glyphs) EXPECT_FALSE(g.fitted);
  }
  setHintVariable("00x");  // atoi gives 0 as well
  EXPECT_FALSE(fontHinting());
  setHintVariable("1");
  EXPECT_TRUE(fontHinting());
  // setFontHinting(false) wins over the switch just read as 1.
  setFontHinting(false);
  EXPECT_FALSE(fontHinting());
}

TEST_F(FontTest, AFractionOfNineTenthsDrawsAWholePixelFurtherAtPhaseZero) {
  Surface nearly(1.0f);
  regular.draw(nearly.canvas, "H", 10.9f, 30, 24, kWhite);
  Surface whole(1.0f);
  regular.draw(whole.canvas, "H", 11.0f, 30, 24, kWhite);
  Surface half(1.0f);
  regular.draw(half.canvas, "H", 10.5f, 30, 24, kWhite);
  // A pen at 10.9 draws the same pixels as one at 11, while 10.5 draws different ones.
  EXPECT_TRUE(samePixels(nearly.finish(), whole.finish()));
  EXPECT_FALSE(samePixels(half.finish(), whole.image));
}

TEST_F(FontTest, TextIsPlacedRelativeToOriginAndTopLayer) {
  Surface plain(1.0f);
  regular.draw(plain.canvas, "Pads", 15, 30, 16, kWhite);
  Surface layered(1.0f);
  // originX 5 plus x 10 puts the text at 15. A layer at full opacity lands its pixels where they
  // would have been drawn, so the layered drawing matches the plain one.
  layered.canvas.originX = 5;
  layered.canvas.pushLayer({3, 7, 80, 40}, 1.0f);
  regular.draw(layered.canvas, "Pads", 10, 30, 16, kWhite);
  layered.canvas.popLayer(1.0f);
  EXPECT_TRUE(samePixels(plain.finish(), layered.finish()));
}

TEST_F(FontTest, CentredAndRightAlignedTextStartsAtTheMeasuredOffset) {
  std::vector<TextDrawInfo> drawn;
  // textDrawHook is global and this lambda captures a local by reference, which is why TearDown
  // resets the hook.
  textDrawHook = [&](const TextDrawInfo& info) { drawn.push_back(info); };
  Surface surface(1.0f, 300);
  const float width = bold.measure("Start", 16, 1.0f);
  // Placing the text by hand at 100 - width / 2 must match drawCentered, and 200 - width must
  // match drawRight.
  bold.draw(surface.canvas, "Start", 100 - width / 2, 30, 16, kWhite);
  bold.drawCentered(surface.canvas, "Start", 100, 30, 16, kWhite);
  bold.draw(surface.canvas, "Start", 200 - width, 30, 16, kWhite);
  bold.drawRight(surface.canvas, "Start", 200, 30, 16, kWhite);
  ASSERT_EQ(drawn.size(), 4u);
  EXPECT_FLOAT_EQ(drawn[1].bounds.x, drawn[0].bounds.x);
  EXPECT_FLOAT_EQ(drawn[3].bounds.x, drawn[2].bounds.x);
}

TEST_F(FontTest, EmptyTextDrawsNothingAndCallsNoHook) {
  int calls = 0;
  textDrawHook = [&](const TextDrawInfo&) { ++calls; };
  Surface surface(1.0f);
  EXPECT_EQ(regular.draw(surface.canvas, "", 10, 20, 14, kWhite), 0.0f);
  // Spaces advance the pen, yet with no ink the hook is never called.
  EXPECT_GT(regular.draw(surface.canvas, "  ", 10, 20, 14, kWhite), 0.0f);  // spaces advance
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(anyInk(surface.finish()));
}

TEST_F(FontTest, TheHookLearnsLayerOpacityOffsetAndBounds) {
  std::vector<TextDrawInfo> drawn;
  textDrawHook = [&](const TextDrawInfo& info) { drawn.push_back(info); };
  // The flag is copied into the reported info, and it is reset before the checks so it cannot
  // reach later tests.
  textDrawFlag = true;
  Surface surface(2.0f);
  surface.canvas.pushLayer({10, 5, 60, 20}, 0.5f);
  surface.canvas.pushLayer({12, 6, 40, 15}, 0.8f);
  regular.draw(surface.canvas, "Gain", 14, 18, 12, 0xff336699);
  surface.canvas.popLayer(0.8f);
  surface.canvas.popLayer(0.5f);
  textDrawFlag = false;
  ASSERT_EQ(drawn.size(), 1u);
  const TextDrawInfo& info = drawn[0];
  EXPECT_EQ(info.text, "Gain");
  EXPECT_EQ(info.colour, 0xff336699u);
  // Layer opacities multiply: 0.5 x 0.8 = 0.4.
  EXPECT_FLOAT_EQ(info.opacity, 0.4f);
  EXPECT_FLOAT_EQ(info.size, 12.0f);
  EXPECT_TRUE(info.flag);
  // The inner layer sits at (12, 6), which at scale 2 is the device offset (24, 12).
  EXPECT_FLOAT_EQ(info.layerOffsetX, 24.0f);
  EXPECT_FLOAT_EQ(info.layerOffsetY, 12.0f);
  // Device pixels of the inner layer: the baseline at (18 - 6) * 2 = 24.
  EXPECT_GT(info.bounds.w, 0.0f);
  EXPECT_LE(info.bounds.y + info.bounds.h, 24.0f + 1.0f);
  // The text starts 14 - 12 = 2 units into the layer, 4 device pixels, give or take 2.
  EXPECT_NEAR(info.bounds.x, (14 - 12) * 2, 2.0f);
}

}  // namespace
}  // namespace vexo
