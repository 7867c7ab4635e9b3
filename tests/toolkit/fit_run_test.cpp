#include "toolkit/fit_run.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vexo {
namespace {

Glyph fittedGlyph(float inkLeft, float inkWidth, float fittedWidth) {
  Glyph g;
  g.width = 1;
  g.height = 1;
  g.fitted = true;
  g.inkLeft = inkLeft;
  g.fitLeft = static_cast<int32_t>(std::lround(inkLeft));
  g.inkWidth = inkWidth;
  g.fittedWidth = fittedWidth;
  return g;
}

// The first glyph's ink starts at 10.4 exactly and is fitted at 10; its fitted ink ends at
// 10 + fitted width (every pixel it reaches into), its exact ink at 10.4 + ink width. The
// second glyph's ink starts `gap` after the first glyph's exact ink; the table gives where
// its fitted ink starts.
TEST(FitRun, KeepsInksApartAndGapsNearTheExactOnes) {
  struct Case {
    const char* name;
    float firstInk, firstFitted;
    float gap;
    int secondInkAt;
  };
  const Case cases[] = {
      {"gap 0.3 still leaves one pixel", 5.0f, 5.0f, 0.3f, 16},
      {"gap 0 still leaves one pixel", 5.0f, 5.0f, 0.0f, 16},
      {"kerned inks that reach over each other keep their overlap", 5.0f, 5.0f, -0.4f, 15},
      {"a deeper kerned overlap stays rounded", 5.0f, 5.0f, -1.2f, 14},
      {"gap 2.4 keeps two pixels, one more toward the exact place", 5.0f, 5.0f, 2.4f, 18},
      {"gap 1.6 after a widened glyph is corrected back", 5.4f, 6.0f, 1.6f, 17},
      {"gap 1.2 after a narrowed glyph moves one pixel on", 6.4f, 6.0f, 1.2f, 18},
      {"gap 3 lands exactly", 5.0f, 5.0f, 2.6f, 18},
      {"a narrow ink counts the pixel it reaches into", 1.35f, 1.35f, 1.0f, 13},
      {"a hair beyond a whole pixel does not count", 5.01f, 5.01f, 1.0f, 16},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FitRun run;
    const Glyph first = fittedGlyph(0.4f, c.firstInk, c.firstFitted);
    EXPECT_EQ(run.place(first, 10.0f), 10);
    const Glyph second = fittedGlyph(0.4f, 3.0f, 3.0f);
    const float exactInk = 10.4f + c.firstInk + c.gap;
    const int drawnAt = run.place(second, exactInk - second.inkLeft);
    EXPECT_EQ(drawnAt + second.fitLeft, c.secondInkAt);
  }
}

// Glyphs stretched wider than their exact inks, with gaps that round up, would drift right;
// the gaps pull each ink back once it is more than half a pixel off, and stay within one
// pixel of their exact width.
TEST(FitRun, DriftIsPulledBackWithinOnePixelPerGap) {
  FitRun run;
  const Glyph g = fittedGlyph(0.0f, 3.6f, 4.0f);  // each fitted ink is 0.4 wider than exact
  float exactInk = 10.0f;
  int previousEnd = 0;
  for (int i = 0; i < 12; ++i) {
    SCOPED_TRACE(i);
    const int at = run.place(g, exactInk);
    EXPECT_LE(std::abs(at - exactInk), 1.0f);
    if (i > 0) {
      EXPECT_GE(at - previousEnd, 1);                // inks stay apart
      EXPECT_LE(std::abs((at - previousEnd) - 1.9f), 1.0f);  // the exact gap is 1.9
    }
    previousEnd = at + 4;
    exactInk += 3.6f + 1.9f;
  }
}

TEST(FitRun, AnEndedRunStartsAtTheRoundedInk) {
  FitRun run;
  const Glyph g = fittedGlyph(1.6f, 4.0f, 4.0f);
  run.place(g, 10.0f);
  run.end();
  // Without the run the second glyph would be pushed one pixel past the first one.
  EXPECT_EQ(run.place(g, 12.0f), 14 - 2);
}

}  // namespace
}  // namespace vexo
