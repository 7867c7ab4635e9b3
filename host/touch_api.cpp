// Run-time lookup of the touch functions; nothing is loaded that is not loaded already.
#include "host/touch_api.h"

namespace vexo {

namespace {

template <typename Function>
Function lookUp(HMODULE user32, const char* name) {
  // Without the module, every entry stays null.
  if (!user32) return nullptr;
  // The function address passes through void* on its way to the typed function pointer.
  return reinterpret_cast<Function>(reinterpret_cast<void*>(GetProcAddress(user32, name)));
}

TouchApi loadTouchApi() {
  // Only finds user32 if it is already loaded; it neither loads the module nor adds a reference.
  const HMODULE user32 = GetModuleHandleA("user32.dll");
  TouchApi api{};
  api.getPointerType = lookUp<decltype(api.getPointerType)>(user32, "GetPointerType");
  api.getPointerInfo = lookUp<decltype(api.getPointerInfo)>(user32, "GetPointerInfo");
  api.registerTouchWindow = lookUp<decltype(api.registerTouchWindow)>(user32, "RegisterTouchWindow");
  api.getTouchInputInfo = lookUp<decltype(api.getTouchInputInfo)>(user32, "GetTouchInputInfo");
  api.closeTouchInputHandle = lookUp<decltype(api.closeTouchInputHandle)>(user32, "CloseTouchInputHandle");
  return api;
}

}  // namespace

TouchApi& touchApi() {
  // Looked up once on first call. The entry is returned by reference, so tests can overwrite
  // entries in place.
  static TouchApi api = loadTouchApi();
  return api;
}

}  // namespace vexo
