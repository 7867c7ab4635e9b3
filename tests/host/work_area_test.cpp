// The work area from the environment, narrowed to the monitor under the pointer, else the
// system's.
#include "host/work_area.h"
#include "host_support.h"

#include <gtest/gtest.h>

namespace vexo::testing {
namespace {

// Each row sets the three environment variables read by workArea; a nullptr field is handed to
// ScopedEnv for a variable the case does not set, and expected holds the rectangle that should
// come back.
struct AreaCase {
  const char* name;
  const char* workArea;
  const char* monitors;
  const char* pointer;
  WorkArea expected;
};

// Traced for "partial overlap": the pointer 1600,600 lies in the monitor 1500,500,1000,1000, whose
// meet with the area 0,0,2000,1000 spans x 1500..2000 and y 500..1000, giving 1500,500,500,500. A
// monitor that does not meet the area at all is returned whole, and a list cut to one entry by a
// broken item leaves the area as set.
TEST(WorkAreaTest, TheEnvironmentDescribesTheArea) {
  const AreaCase cases[] = {
      {"size only", "1280x720", nullptr, nullptr, {0, 0, 1280, 720, false}},
      {"position and size", "10,20,800,600", nullptr, nullptr, {10, 20, 800, 600, false}},
      {"monitor under the pointer", "0,0,3840,1080", "0,0,1920,1080;1920,0,1920,1080", "2500,300",
       {1920, 0, 1920, 1080, false}},
      {"no pointer means the first monitor", "0,0,3840,1080", "0,0,1920,1080;1920,0,1920,1080", nullptr,
       {0, 0, 1920, 1080, false}},
      {"pointer on no monitor", "0,0,3840,1080", "0,0,1920,1080;1920,0,1920,1080", "-5,-5",
       {0, 0, 1920, 1080, false}},
      {"one monitor changes nothing", "0,0,3840,1080", "1920,0,1920,1080", "2500,300", {0, 0, 3840, 1080, false}},
      {"a broken item ends the list", "0,0,3840,1080", "0,0,1920,1080;junk;1920,0,1920,1080", "2500,300",
       {0, 0, 3840, 1080, false}},
      {"monitor beside the area", "0,0,1000,1000", "2000,0,500,400;3000,0,500,400", "3100,10",
       {3000, 0, 500, 400, false}},
      {"partial overlap", "0,0,2000,1000", "1500,500,1000,1000;0,0,10,10", "1600,600", {1500, 500, 500, 500, false}},
  };
  for (const AreaCase& c : cases) {
    SCOPED_TRACE(c.name);
    ScopedEnv area("VEXO_GUI_WORKAREA", c.workArea);
    ScopedEnv monitors("VEXO_GUI_MONITORS", c.monitors);
    ScopedEnv pointer("VEXO_GUI_POINTER", c.pointer);
    WorkArea got;
    ASSERT_TRUE(workArea(got));
    EXPECT_EQ(got.x, c.expected.x);
    EXPECT_EQ(got.y, c.expected.y);
    EXPECT_EQ(got.width, c.expected.width);
    EXPECT_EQ(got.height, c.expected.height);
    // Values taken from the environment are never marked real, even when a monitor narrowed them.
    EXPECT_FALSE(got.real);
  }
}

// Each text lacks a usable width or height, or is not a rectangle at all, so the system's area is
// expected, and the monitor list set here must not narrow it.
TEST(WorkAreaTest, UnusableDescriptionsFallBackToTheSystem) {
  RECT system{};
  // The system's work area comes with right and bottom as edges, so width and height below are the
  // differences of the edges.
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &system, 0));
  ScopedEnv monitors("VEXO_GUI_MONITORS", "0,0,10,10;10,0,10,10");
  for (const char* text : {static_cast<const char*>(nullptr), "abc", "0x720", "10,10,0,5", "-3x4"}) {
    SCOPED_TRACE(text ? text : "unset");
    ScopedEnv area("VEXO_GUI_WORKAREA", text);
    WorkArea got;
    ASSERT_TRUE(workArea(got));
    EXPECT_TRUE(got.real);
    EXPECT_EQ(got.x, system.left);
    EXPECT_EQ(got.y, system.top);
    EXPECT_EQ(got.width, system.right - system.left);
    EXPECT_EQ(got.height, system.bottom - system.top);
  }
}

}  // namespace
}  // namespace vexo::testing
