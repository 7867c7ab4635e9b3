// The system's touch and pointer functions, looked up in the loaded user32 because older
// systems lack them. Tests replace entries to play a touch screen.
#pragma once

#include <windows.h>

namespace vexo {

struct TouchApi {
  BOOL(WINAPI* getPointerType)(UINT32 pointerId, POINTER_INPUT_TYPE* type);
  BOOL(WINAPI* getPointerInfo)(UINT32 pointerId, POINTER_INFO* info);
  BOOL(WINAPI* registerTouchWindow)(HWND window, ULONG flags);
  BOOL(WINAPI* getTouchInputInfo)(HTOUCHINPUT input, UINT count, PTOUCHINPUT inputs, int size);
  BOOL(WINAPI* closeTouchInputHandle)(HTOUCHINPUT input);
};

// Filled at first use; an entry is null when the system does not offer the function.
TouchApi& touchApi();

}  // namespace vexo
