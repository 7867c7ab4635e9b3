// Worlds: the owner of the window class and of the list of views, with the clock that
// event times are measured against.
#include "internals.h"

#include <new>

using winlib::kNumStrings;

// The unique_ptr frees the half-built world on every early return, so a null result leaks nothing;
// the flags argument is ignored.
WinlibWorld* winlibNewWorld(WinlibWorldType type, uint32_t /*flags*/) {
  std::unique_ptr<WinlibWorld> world(new (std::nothrow) WinlibWorld);
  if (!world) return nullptr;
  world->internals = winlib::createWorldInternals(type);
  if (!world->internals) return nullptr;
  // Every new world starts with "Winlib" as its class-name string; a failed copy fails the whole
  // creation.
  if (winlib::assignString(world->strings[winlib::kClassNameString], "Winlib") != WINLIB_SUCCESS) return nullptr;
  world->type = type;
  // Divided by the same frequency winlibGetTime uses, so times are measured from this moment and
  // start near zero.
  world->startTime = winlib::performanceCounter() / world->internals->frequency;
  return world.release();
}

void winlibFreeWorld(WinlibWorld* world) {
  if (!world) return;
  // The window class is unregistered while the world and its strings still exist.
  winlib::unregisterWindowClass(world);
  delete world;
}

void winlibSetWorldHandle(WinlibWorld* world, void* handle) { world->handle = handle; }

void* winlibGetWorldHandle(const WinlibWorld* world) { return world->handle; }

WinlibStatus winlibSetWorldString(WinlibWorld* world, uint32_t index, const char* text) {
  // Indices of kNumStrings and above are rejected without touching any string.
  if (index >= kNumStrings) return WINLIB_BAD_PARAMETER;
  return winlib::assignString(world->strings[index], text);
}

const char* winlibGetWorldString(const WinlibWorld* world, uint32_t index) {
  // An out-of-range index gives null rather than reading past the array.
  return index < kNumStrings ? world->strings[index].get() : nullptr;
}

// The world is not used; the handle of the running module is returned.
void* winlibGetNativeWorld(const WinlibWorld* /*world*/) { return GetModuleHandleW(nullptr); }

double winlibGetTime(const WinlibWorld* world) {
  return winlib::performanceCounter() / world->internals->frequency - world->startTime;
}
