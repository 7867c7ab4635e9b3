// Scale and size: fitting into the work area, the scale floor and step cap, resizable and
// fixed views, resize requests and scale changes.
#include "host/work_area.h"
#include "host_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <limits>

namespace vexo::testing {
namespace {

using SizingTest = HostTest;

// Limits from half to double the size, with zoomRange set, make the window treat the view as
// resizable.
std::unique_ptr<RecordingView> zoomableView(int width, int height) {
  auto view = std::make_unique<RecordingView>(width, height);
  view->zoomRange = true;
  view->minWidth = width / 2;
  view->minHeight = height / 2;
  view->maxWidth = width * 2;
  view->maxHeight = height * 2;
  return view;
}

TEST_F(SizingTest, AFixedViewLowersItsScaleUntilItFitsAndIsCentred) {
  ScopedEnv area("VEXO_GUI_WORKAREA", "1280x720");
  Window window(std::make_unique<RecordingView>(900, 660));
  window.setScale(1.5f);
  // At 1.5 the view needs 1350 x 990, too tall for 720; the scale drops by factors of 0.95, and
  // 1.5 x 0.95^7 ≈ 1.0475 is the first to fit, giving 943 x 691 while the logical size stays 900 x
  // 660.
  EXPECT_TRUE(window.fitToWorkArea());
  EXPECT_EQ(pixelSizeOf(window), std::make_pair(943, 691));
  EXPECT_NEAR(window.scale(), 1.0475f, 0.0001f);
  EXPECT_EQ(logicalSizeOf(window), std::make_pair(900, 660));

  ASSERT_TRUE(window.open("fit"));
  const RECT client = clientOnScreen(window);
  // Centred in the work area: (1280 - 943) / 2 = 168.5 and (720 - 691) / 2 = 14.5, both rounded
  // down.
  EXPECT_EQ(client.left, 168);
  EXPECT_EQ(client.top, 14);
  EXPECT_EQ(client.right - client.left, 943);
  EXPECT_EQ(client.bottom - client.top, 691);
  // Opened, the window no longer fits itself.
  EXPECT_FALSE(window.fitToWorkArea());
}

TEST_F(SizingTest, AScaleThatFitsTheRealWorkAreaStays) {
  ScopedEnv area("VEXO_GUI_WORKAREA", nullptr);
  WorkArea system;
  ASSERT_TRUE(workArea(system));
  // The display must hold 1350 x 990 plus 8 and 40 pixels of frame, or the case cannot hold.
  ASSERT_GE(system.width - 8, 1350);
  ASSERT_GE(system.height - 40, 990);
  Window window(std::make_unique<RecordingView>(900, 660));
  window.setScale(1.5f);
  EXPECT_FALSE(window.fitToWorkArea());
  EXPECT_EQ(window.scale(), 1.5f);
}

TEST_F(SizingTest, TheScaleStopsAtOneHalfAndAfterFortySteps) {
  ScopedEnv area("VEXO_GUI_WORKAREA", "100x100");
  Window floored(std::make_unique<RecordingView>(900, 660));
  floored.setScale(1.5f);
  EXPECT_TRUE(floored.fitToWorkArea());
  // Nothing fits 100 x 100; from 1.5 the steps pass below 0.5 after 22 of them, so the floor of
  // 0.5 ends the search.
  EXPECT_EQ(floored.scale(), 0.5f);

  Window capped(std::make_unique<RecordingView>(900, 660));
  capped.setScale(5.0f);
  EXPECT_TRUE(capped.fitToWorkArea());
  // From 5.0, forty steps end near 0.643, above the floor, so the step cap stops first; the same
  // float products make exact equality hold.
  float expected = 5.0f;
  for (int step = 0; step < 40; ++step) expected *= 0.95f;
  EXPECT_EQ(capped.scale(), expected);
  EXPECT_GT(capped.scale(), 0.5f);
}

TEST_F(SizingTest, AnyHugeScaleStartsAtTheLargestDisplayScaleAndFits) {
  ScopedEnv area("VEXO_GUI_WORKAREA", "1920x1080");
  for (const float huge : {5.5f, 3000.0f, 1e6f, std::numeric_limits<float>::infinity()}) {
    SCOPED_TRACE(huge);
    Window window(std::make_unique<RecordingView>(900, 660));
    window.setScale(huge);
    // setScale clamps every value above 5, infinity included, to 5.
    EXPECT_EQ(window.scale(), 5.0f);
    EXPECT_TRUE(window.fitToWorkArea());
    const auto [width, height] = pixelSizeOf(window);
    EXPECT_LE(width, 1920);
    EXPECT_LE(height, 1080);
    EXPECT_GT(height, 1080 * 0.95f) << "the fit stops at the first step that fits";
  }
}

TEST_F(SizingTest, AResizableViewShrinksBeforeTheScaleDrops) {
  ScopedEnv area("VEXO_GUI_WORKAREA", "800x600");
  auto owned = zoomableView(900, 660);
  RecordingView* view = owned.get();
  Window window(std::move(owned));
  window.setScale(1.0f);
  ASSERT_TRUE(window.resizable());
  EXPECT_TRUE(window.fitToWorkArea());
  EXPECT_EQ(window.scale(), 1.0f);
  // The view shrinks to the work area's width at scale 1, and 800 / (900 / 660) = 586.7 rounds to
  // 587 to keep the aspect.
  EXPECT_EQ(logicalSizeOf(window), std::make_pair(800, 587));
  ASSERT_FALSE(view->viewSizes.empty());
  EXPECT_EQ(view->viewSizes.back(), std::make_pair(800, 587));
}

TEST_F(SizingTest, AnUnfittedWindowIsLimitedOnceWhenItsSizeIsAsked) {
  ScopedEnv area("VEXO_GUI_WORKAREA", "800x600");
  // Asking the pixel size keeps 600 - 600 / 25 = 576 rows and 576 x 900 / 660 = 785.5 columns,
  // kept as 785; the fixed view below keeps its full size.
  Window window(zoomableView(900, 660));
  window.setScale(1.0f);
  // A twenty-fifth of the height stays free; no frame allowance.
  EXPECT_EQ(pixelSizeOf(window), std::make_pair(785, 576));

  Window fixed(std::make_unique<RecordingView>(900, 660));
  fixed.setScale(1.0f);
  EXPECT_EQ(pixelSizeOf(fixed), std::make_pair(900, 660));
}

TEST_F(SizingTest, AFixedViewIsNotResizable) {
  Window window(std::make_unique<RecordingView>(300, 200));
  window.setScale(1.5f);
  EXPECT_FALSE(window.resizable());
  int limits[4] = {};
  window.sizeLimits(limits[0], limits[1], limits[2], limits[3]);
  // A fixed view at 1.5 has 450 x 300 as both minimum and maximum, and any requested size is
  // forced to it.
  EXPECT_THAT(limits, ::testing::ElementsAre(450, 300, 450, 300));
  std::pair<int, int> asked{1000, 1000};
  window.constrainSize(asked.first, asked.second);
  EXPECT_EQ(asked, std::make_pair(450, 300));

  ASSERT_TRUE(window.open("fixed"));
  const LONG_PTR style = GetWindowLongPtrW(handleOf(window), GWL_STYLE);
  EXPECT_EQ(style & WS_THICKFRAME, 0);
  EXPECT_EQ(style & WS_MAXIMIZEBOX, 0);
  // The user can make the window neither smaller nor larger than it is.
  MINMAXINFO tracking{};
  // The answer to WM_GETMINMAXINFO is compared with the outer rectangle, frame included.
  SendMessageW(handleOf(window), WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&tracking));
  RECT frame{};
  GetWindowRect(handleOf(window), &frame);
  EXPECT_EQ(tracking.ptMinTrackSize.x, frame.right - frame.left);
  EXPECT_EQ(tracking.ptMaxTrackSize.x, frame.right - frame.left);
  EXPECT_EQ(tracking.ptMinTrackSize.y, frame.bottom - frame.top);
  EXPECT_EQ(tracking.ptMaxTrackSize.y, frame.bottom - frame.top);
}

TEST_F(SizingTest, ScaleChangesAndResizeRequests) {
  auto owned = zoomableView(400, 300);
  RecordingView* view = owned.get();
  Window window(std::move(owned));
  std::vector<std::pair<int, int>> requests;
  window.setResizeHandler([&](int& width, int& height) { requests.emplace_back(width, height); });

  window.setScale(1.0f);
  // Zero and negative scales are ignored, and reapplying the unchanged scale asks for no resize.
  window.setScale(0.0f);
  window.setScale(-2.0f);
  EXPECT_EQ(window.scale(), 1.0f);
  window.applyScale(true);
  EXPECT_TRUE(requests.empty());

  window.setScale(1.5f);
  EXPECT_EQ(window.scale(), 1.5f);
  EXPECT_EQ(view->scales.back(), 1.5f);
  view->requestResize(500, 375);
  ASSERT_EQ(requests.size(), 1u);
  // The handler receives pixels: 500 x 375 at 1.5 is 750 x 562.5, rounded to 563.
  EXPECT_EQ(requests.back(), std::make_pair(750, 563));

  // Without a handler the request resizes the view within its limits and aspect.
  window.setResizeHandler(nullptr);
  // 5000 wide overruns the maximum 800, whose aspect would need 600 rows against the 300 asked, so
  // the size narrows to 300 x 4 / 3 = 400.
  view->requestResize(5000, 300);
  EXPECT_EQ(logicalSizeOf(window), std::make_pair(400, 300));
  view->requestResize(500, 375);
  EXPECT_EQ(logicalSizeOf(window), std::make_pair(500, 375));
  EXPECT_EQ(view->viewSizes.back(), std::make_pair(500, 375));
}

TEST_F(SizingTest, SizeChangesPrintTheirTimingLines) {
  ScopedEnv timingOn("VEXO_GUI_TIMING", "1");
  auto owned = zoomableView(400, 300);
  RecordingView* view = owned.get();
  Window window(std::move(owned));
  window.setScale(1.0f);
  const std::string lines = capturedStderr([&] { view->requestResize(500, 375); });
  EXPECT_NE(lines.find("VEXO_GUI_SRC frame: host set_size 500x375\n"), std::string::npos) << lines;
  EXPECT_NE(lines.find("VEXO_GUI_SRC frame: new size 500x375 (was 400x300)\n"), std::string::npos) << lines;
}

}  // namespace
}  // namespace vexo::testing
