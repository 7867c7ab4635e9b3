// What reaches the screen: the view's colours after an update, only the changed pixels
// after a widget changes, everything after an expose or a scale change. Pixels are read
// back from the window, which other windows on the display must not cover, so these cases
// run alone.
#include "host/upload_plan.h"
#include "host_support.h"

#include <gtest/gtest.h>

namespace vexo::testing {
namespace {

constexpr uint32_t kBlack = 0x000000;

class PaintTest : public HostTest {
 protected:
  // A probe window at `scale`, opened, shown and painted.
  void openProbes(float scale) {
    probes = makeProbeWindow(400, 300);
    probes.window->setScale(scale);
    ASSERT_TRUE(probes.window->open("paint"));
    probes.window->show();
    ASSERT_TRUE(showsColour(*probes.window, 200 * scale, 150 * scale, kContentColour));
  }

  ProbeWindow probes;
};

// Paints the whole client area black behind the window's back, so that whatever an update
// copies afterwards stands out.
void blackenClient(const Window& window) {
  const HWND handle = handleOf(window);
  RECT client{};
  GetClientRect(handle, &client);
  const HDC dc = GetDC(handle);
  FillRect(dc, &client, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  ReleaseDC(handle, dc);
}

TEST_F(PaintTest, TheViewsColoursReachTheWindow) {
  openProbes(1.0f);
  Window& window = *probes.window;
  EXPECT_EQ(windowPixel(window, 70, 50), kLeftColour & 0xffffff);
  EXPECT_EQ(windowPixel(window, 330, 50), kRightColour & 0xffffff);

  // An expose copies everything again.
  blackenClient(window);
  InvalidateRect(handleOf(window), nullptr, FALSE);
  EXPECT_TRUE(showsColour(window, 200, 150, kContentColour));
  EXPECT_EQ(windowPixel(window, 70, 50), kLeftColour & 0xffffff);
}

TEST_F(PaintTest, AChangedWidgetUploadsOnlyItsRectangle) {
  openProbes(1.5f);
  Window& window = *probes.window;
  updateFor(window, 100);

  blackenClient(window);
  probes.left->colour = 0xff8040c0;
  probes.left->repaint();
  ASSERT_TRUE(showsColour(window, 100, 75, 0xff8040c0));
  // What the Root painted, widened by the upload's margin, and nothing more.
  const PixelRect copied = snapForUpload(probes.root->lastPaintedBounds, 1.5f, 600, 450);
  ASSERT_FALSE(copied.empty());
  EXPECT_LT(copied.x1, 250);
  EXPECT_EQ(windowPixel(window, copied.x0, 75), kContentColour & 0xffffff);
  EXPECT_EQ(windowPixel(window, copied.x0 - 1, 75), kBlack);
  EXPECT_EQ(windowPixel(window, copied.x1 - 1, copied.y1 - 1), kContentColour & 0xffffff);
  EXPECT_EQ(windowPixel(window, copied.x1, 75), kBlack);
  EXPECT_EQ(windowPixel(window, 100, copied.y1), kBlack);
  EXPECT_EQ(windowPixel(window, 300, 225), kBlack);
  EXPECT_EQ(windowPixel(window, 495, 75), kBlack) << "the right probe was not copied again";
}

TEST_F(PaintTest, AScaleChangeMakesANewFrameAndRepaintsEverything) {
  openProbes(1.0f);
  Window& window = *probes.window;

  window.setScale(1.25f);
  const RECT client = clientOnScreen(window);
  EXPECT_EQ(client.right - client.left, 500);
  EXPECT_EQ(client.bottom - client.top, 375);
  EXPECT_TRUE(showsColour(window, 495, 370, kContentColour));
  EXPECT_EQ(windowPixel(window, 30, 30), kLeftColour & 0xffffff);
  EXPECT_EQ(windowPixel(window, 145, 95), kLeftColour & 0xffffff);
  EXPECT_EQ(windowPixel(window, 155, 105), kContentColour & 0xffffff);
}

}  // namespace
}  // namespace vexo::testing
