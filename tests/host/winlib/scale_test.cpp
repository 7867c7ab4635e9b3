// The monitor scale: read through Shcore only when it is there, complete and the
// process is DPI-aware; 1.0 otherwise.
#include "internals.h"
#include "view_fixture.h"
#include "win32_seams.h"

#include <gtest/gtest.h>

#include <string>

namespace winlib_test {
namespace {

// The values the fakes hand back, set by scaleWith before each query.
int fakeAwareness = 0;
int fakePercent = 0;

HRESULT WINAPI fakeGetProcessDpiAwareness(HANDLE, int* awareness) {
  *awareness = fakeAwareness;
  return S_OK;
}

HRESULT WINAPI fakeGetScaleFactorForMonitor(HMONITOR, int* percent) {
  *percent = fakePercent;
  return S_OK;
}

// Any module that really loads will do: the fake lookup never asks it for anything.
HMODULE loadSomeLibrary() { return LoadLibraryW(L"kernel32.dll"); }
// Stands in for a system where Shcore does not load.
HMODULE loadNothing() { return nullptr; }

// Function pointers pass through void* to become the FARPROC that the lookup returns.
template <typename Function>
FARPROC asProcedure(Function function) {
  return reinterpret_cast<FARPROC>(reinterpret_cast<void*>(function));
}

// Resolves the two names to the fakes and any other name to null, whatever the module.
FARPROC findFakes(HMODULE, const char* name) {
  if (std::string(name) == "GetProcessDpiAwareness") return asProcedure(fakeGetProcessDpiAwareness);
  if (std::string(name) == "GetScaleFactorForMonitor") return asProcedure(fakeGetScaleFactorForMonitor);
  return nullptr;
}

// Acts as a module that has the awareness call but lacks the monitor scale call.
FARPROC findOnlyAwareness(HMODULE module, const char* name) {
  return std::string(name) == "GetProcessDpiAwareness" ? findFakes(module, name) : nullptr;
}

class ScaleTest : public ::testing::Test {
protected:
  // Puts back the lookup saved at construction, so later tests see the real one.
  ~ScaleTest() override { winlib::scaleApi() = saved; }

  double scaleWith(HMODULE (*load)(), FARPROC (*find)(HMODULE, const char*), int awareness, int percent) {
    winlib::scaleApi() = winlib::ScaleApi{load, find};
    fakeAwareness = awareness;
    fakePercent = percent;
    return winlibGetScaleFactor(view.get());
  }

  // Declared first, so it holds the real lookup before any test replaces it.
  winlib::ScaleApi saved = winlib::scaleApi();
  WorldPtr world{winlibNewWorld(WINLIB_MODULE, 0)};
  ViewPtr view{winlibNewView(world.get())};
};

TEST_F(ScaleTest, AwareProcessGetsTheMonitorPercentage) {
  // Awareness 2 with 150 percent gives 150 / 100 = 1.5.
  EXPECT_DOUBLE_EQ(scaleWith(loadSomeLibrary, findFakes, 2, 150), 1.5);
}

TEST_F(ScaleTest, EveryOtherCaseGivesOne) {
  // Awareness 0 means not DPI-aware, so the monitor percentage is ignored. The next two lines
  // cover Shcore missing and Shcore lacking the scale call.
  EXPECT_DOUBLE_EQ(scaleWith(loadSomeLibrary, findFakes, 0, 150), 1.0);
  EXPECT_DOUBLE_EQ(scaleWith(loadNothing, findFakes, 2, 150), 1.0);
  EXPECT_DOUBLE_EQ(scaleWith(loadSomeLibrary, findOnlyAwareness, 2, 150), 1.0);
}

TEST_F(ScaleTest, TheSystemHereReportsOne) { EXPECT_DOUBLE_EQ(winlibGetScaleFactor(view.get()), 1.0); }

}  // namespace
}  // namespace winlib_test
