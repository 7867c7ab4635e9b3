// Recorded views and pumping helpers shared by the window tests.
#include "view_fixture.h"

namespace winlib_test {

size_t Recorder::count(uint32_t kind) const {
  size_t found = 0;
  // The comparison adds 1 for each match and 0 otherwise.
  for (const WinlibEvent& event : events) found += event.kind == kind;
  return found;
}

// Searches from the newest event. The pointer points into events, so it is only good until the
// vector next grows or is cleared.
const WinlibEvent* Recorder::last(uint32_t kind) const {
  for (auto it = events.rbegin(); it != events.rend(); ++it) {
    if (it->kind == kind) return &*it;
  }
  return nullptr;
}

// Returns copies, in arrival order.
std::vector<WinlibEvent> Recorder::all(uint32_t kind) const {
  std::vector<WinlibEvent> found;
  for (const WinlibEvent& event : events) {
    if (event.kind == kind) found.push_back(event);
  }
  return found;
}

WinlibStatus recordEvent(WinlibView* view, const WinlibEvent* event) {
  // The view's handle is the Recorder that makeRecordedView set. The event is copied, and react,
  // if set, decides the status returned to the library.
  auto* recorder = static_cast<Recorder*>(winlibGetHandle(view));
  recorder->events.push_back(*event);
  return recorder->react ? recorder->react(view, *event) : WINLIB_SUCCESS;
}

ViewPtr makeRecordedView(WinlibWorld* world, Recorder& recorder, int x, int y, int width, int height) {
  // Handle, stub backend, event function and default geometry are all set before returning, so the
  // view is ready to realize and report to the recorder.
  ViewPtr view(winlibNewView(world));
  winlibSetHandle(view.get(), &recorder);
  winlibSetBackend(view.get(), winlibStubBackend());
  winlibSetEventFunc(view.get(), recordEvent);
  winlibSetSizeHint(view.get(), WINLIB_DEFAULT_SIZE, width, height);
  winlibSetPositionHint(view.get(), WINLIB_DEFAULT_POSITION, x, y);
  return view;
}

void ViewFixture::SetUp() {
  world.reset(winlibNewWorld(WINLIB_MODULE, 0));
  // A failed world stops the test before any view is made from it.
  ASSERT_TRUE(world);
  view = makeRecordedView(world.get(), recorder);
  ASSERT_TRUE(view);
}

void ViewFixture::TearDown() {
  // The view is freed before the world it came from.
  view.reset();
  world.reset();
}

void ViewFixture::open() {
  ASSERT_EQ(winlibRealize(view.get()), WINLIB_SUCCESS);
  ASSERT_EQ(winlibShow(view.get(), WINLIB_SHOW_PASSIVE), WINLIB_SUCCESS);
  // The mapped bit may show only after messages are pumped, so open() waits for it instead of
  // checking once.
  ASSERT_TRUE(pumpUntil([&] { return (winlibGetViewStyle(view.get()) & WINLIB_VIEW_MAPPED) != 0; }));
}

bool ViewFixture::pumpUntil(const std::function<bool()>& done, int milliseconds) {
  const ULONGLONG deadline = GetTickCount64() + static_cast<ULONGLONG>(milliseconds);
  for (;;) {
    // A timeout of 0 makes each pass return without waiting. done is checked after each pass and
    // before the deadline, so a condition already met returns true after one pass, and the 5 ms
    // sleep keeps the loop from spinning.
    winlibUpdate(world.get(), 0);
    if (done()) return true;
    if (GetTickCount64() > deadline) return false;
    Sleep(5);
  }
}

bool ViewFixture::pumpUntilEvent(uint32_t kind, int milliseconds) {
  return pumpUntil([&] { return recorder.count(kind) > 0; }, milliseconds);
}

void ViewFixture::pumpFor(int milliseconds) {
  // The condition is never met, so this always pumps for the whole time.
  pumpUntil([] { return false; }, milliseconds);
}

}  // namespace winlib_test
