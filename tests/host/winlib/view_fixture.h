// A world with one view on the stub backend whose events are recorded, and helpers
// that pump the library until an expected event arrives.
#pragma once

#include "winlib.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

namespace winlib_test {

struct WorldDeleter {
  void operator()(WinlibWorld* world) const { winlibFreeWorld(world); }
};
struct ViewDeleter {
  void operator()(WinlibView* view) const { winlibFreeView(view); }
};
using WorldPtr = std::unique_ptr<WinlibWorld, WorldDeleter>;
using ViewPtr = std::unique_ptr<WinlibView, ViewDeleter>;

// What a view's event function saw, with an optional reaction to each event.
struct Recorder {
  std::vector<WinlibEvent> events;
  std::function<WinlibStatus(WinlibView*, const WinlibEvent&)> react;

  size_t count(uint32_t kind) const;
  const WinlibEvent* last(uint32_t kind) const;
  std::vector<WinlibEvent> all(uint32_t kind) const;
};

WinlibStatus recordEvent(WinlibView* view, const WinlibEvent* event);

// A view of `width` x `height` with its client area at (x, y) on the screen.
ViewPtr makeRecordedView(WinlibWorld* world, Recorder& recorder, int x = 100, int y = 100, int width = 320,
                         int height = 240);

class ViewFixture : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;

  HWND window() const { return static_cast<HWND>(winlibGetNativeView(view.get())); }
  // Realizes and shows without activating, then pumps until the view is mapped.
  void open();
  // Pumps without waiting, sleeping between passes, until `done` or the time runs out.
  bool pumpUntil(const std::function<bool()>& done, int milliseconds = 3000);
  bool pumpUntilEvent(uint32_t kind, int milliseconds = 3000);
  void pumpFor(int milliseconds);

  WorldPtr world;
  Recorder recorder;
  ViewPtr view;
};

}  // namespace winlib_test
