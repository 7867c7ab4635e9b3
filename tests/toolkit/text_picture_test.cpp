// Text in both faces at the interface sizes, hinted and unhinted, as one picture.
#include "toolkit/canvas.h"
#include "toolkit/env_switch.h"
#include "toolkit/font.h"

#include "pixel_support.h"

#include <gtest/gtest.h>

#include <string>

namespace vexo {
namespace {

// The interface sizes, in pixels, from smallest to largest.
constexpr float kSizes[] = {9, 11, 12, 14, 15, 16, 24};

// Hinting is a global switch, set before any text is drawn. The baseline advances by 1.25 x size
// before each regular line and by 1.2 x size before each bold line: for size 9 the lines fall at 4
// + 11.25 = 15.25 and 15.25 + 10.8 = 26.05.
void drawSamples(Canvas& canvas, float left, bool hinting) {
  setFontHinting(hinting);
  float baseline = 4;
  for (float size : kSizes) {
    baseline += size * 1.25f;
    const std::string label = std::to_string(static_cast<int>(size)) + " ";
    regularFont().draw(canvas, label + "Gain 12.5 dB, Ähnlich; Ωμέγα Жёлтый", left, baseline, size, 0xffe6e6e6);
    baseline += size * 1.2f;
    boldFont().draw(canvas, label + "Knobs: 8 — Start. Faders/Pads-Wheels", left, baseline, size, 0xffe6e6e6);
  }
}

TEST(TextPicture, BothFacesAtInterfaceSizesWithAndWithoutHinting) {
  gfx::Image image(900, 300, gfx::Format::prgb32);
  {
    // The block ends the context before the image is compared; the hinted half starts at 8 and the
    // unhinted half at 458.
    gfx::Context context(image);
    context.setFillStyle(0xff1e2026);
    context.fillAll();
    Canvas canvas(context, 1.0f);
    drawSamples(canvas, 8, true);
    drawSamples(canvas, 458, false);
  }
  rereadEnvSwitchesForTesting();
  EXPECT_TRUE(testing::matchesReference(image, "text_sizes"));
}

}  // namespace
}  // namespace vexo
