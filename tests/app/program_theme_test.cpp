// The theme the program starts with, and the copy the toolkit's tests paint with.
#include "app/program_theme.h"

#include "tests/theme_values.h"
#include "tests/toolkit/root_support.h"

#include <gtest/gtest.h>

namespace {

TEST(ProgramTheme, HoldsTheInterfaceColoursMetricsAndFaces) {
    vexo::testing::expectProgramThemeValues(*vexospende::programTheme());
}

// The toolkit's tests cannot reach the program's theme; their copy must not drift from it.
TEST(ProgramTheme, TheToolkitTestsCopyIsTheSame) {
    vexo::testing::expectProgramThemeValues(*vexo::testing::programTheme());
}

}  // namespace
