// The colours, metrics and faces the program's interface is drawn with, written out once
// for the tests that check a theme the code builds.
#pragma once

#include "toolkit/font.h"
#include "toolkit/theme.h"

#include <gtest/gtest.h>

namespace vexo::testing {

inline void expectProgramThemeValues(const Theme& theme) {
  EXPECT_EQ(theme.background, 0xFF1B1E24u);
  EXPECT_EQ(theme.surface, 0xFF23262Eu);
  EXPECT_EQ(theme.line, 0xFF3A3F4Bu);
  EXPECT_EQ(theme.accent, 0xFF79C7A3u);
  EXPECT_EQ(theme.text, 0xFFE8E6DFu);
  EXPECT_EQ(theme.mutedText, 0xFFB9B6ADu);
  EXPECT_EQ(theme.focusRing, 0xFF79C7A3u);
  EXPECT_EQ(theme.auxColour, 0x80000000u);
  EXPECT_FLOAT_EQ(theme.radius, 4.0f);
  EXPECT_FLOAT_EQ(theme.auxMetric, 2.0f);
  EXPECT_FLOAT_EQ(theme.focusWidth, 2.0f);
  EXPECT_FLOAT_EQ(theme.focusGap, 2.0f);
  EXPECT_EQ(theme.regular, &regularFont());
  EXPECT_EQ(theme.bold, &boldFont());
}

}  // namespace vexo::testing
