// Reading the display scale. GetDpiForSystem is looked up at run time because older
// systems lack it; the screen's device context answers there instead.
#include "prefs/display_scale.h"

#include <windows.h>

#include <cmath>

namespace vexo {
namespace {

unsigned dpiForSystem() {
    // A handle of the loaded module, not LoadLibrary: nothing to release afterwards.
    HMODULE user32 = GetModuleHandleW(L"user32.dll");
    if (!user32) return 0;
    using GetDpiForSystemFn = UINT(WINAPI*)();
    const auto getDpi = reinterpret_cast<GetDpiForSystemFn>(
        reinterpret_cast<void*>(GetProcAddress(user32, "GetDpiForSystem")));
    return getDpi ? getDpi() : 0;
}

int screenLogPixels() {
    HDC screen = GetDC(nullptr);
    if (!screen) return 0;
    const int dpi = GetDeviceCaps(screen, LOGPIXELSX);
    ReleaseDC(nullptr, screen);
    return dpi;
}

}  // namespace

DpiCalls& dpiCalls() {
    static DpiCalls calls{dpiForSystem, screenLogPixels};
    return calls;
}

float systemDpiScale() {
    const DpiCalls& calls = dpiCalls();
    long long dpi = calls.systemDpi();
    if (dpi == 0) dpi = calls.screenDpi();
    if (dpi <= 0) return 1.0f;
    const float scale = std::floor(static_cast<float>(dpi) / 96.0f * 4.0f + 0.5f) * 0.25f;
    if (scale <= 1.0f) return 1.0f;
    return scale > 3.0f ? 3.0f : scale;
}

float roundToQuarterScale(float x) {
    const float scale = std::floor(x * 4.0f + 0.5f) * 0.25f;
    return scale <= 1.0f ? 1.0f : scale;
}

}  // namespace vexo
