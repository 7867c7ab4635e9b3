// The baseline of the program benchmark: the least a Win32 window program does that shows a
// 900 x 660 frame it draws itself. It keeps the program's order and loop (frame painted and
// uploaded before the window is shown, a full upload on expose, polling and 15 ms sleeps),
// so that the benchmark can set each of the program's figures beside the same figure of this.
// Its frame is one flat colour; a click repaints it whole. It prints the program's per-frame
// timing line on standard error for every frame.
//   minimal_window.exe [--scale <factor>]
#include <windows.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <thread>

namespace {

constexpr int kLogicalWidth = 900;
constexpr int kLogicalHeight = 660;
constexpr auto kLoopSleep = std::chrono::milliseconds(15);
constexpr std::uint32_t kColours[] = {0xff1b1e24, 0xff23262e};

double nowMs() {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

struct Frame {
    int width = 0;
    int height = 0;
    std::unique_ptr<std::uint32_t[]> pixels;
    int paints = 0;
};

Frame frame;
bool quit = false;

void upload(HWND window) {
    BITMAPINFOHEADER header{};
    header.biSize = sizeof header;
    header.biWidth = frame.width;
    header.biHeight = -frame.height;
    header.biPlanes = 1;
    header.biBitCount = 32;
    header.biCompression = BI_RGB;
    HDC dc = GetDC(window);
    SetDIBitsToDevice(dc, 0, 0, frame.width, frame.height, 0, 0, 0, frame.height, frame.pixels.get(),
                      reinterpret_cast<const BITMAPINFO*>(&header), DIB_RGB_COLORS);
    ReleaseDC(window, dc);
}

// Paints the whole frame (the first time into memory never touched) when `paint` is set,
// uploads it, and reports the frame as the program does.
void showFrame(HWND window, bool paint) {
    const double t0 = nowMs();
    if (paint) {
        const std::uint32_t colour = kColours[frame.paints++ % 2];
        std::uint32_t* pixel = frame.pixels.get();
        for (std::size_t i = 0, n = std::size_t(frame.width) * std::size_t(frame.height); i < n; ++i) {
            pixel[i] = colour;
        }
    }
    const double t1 = nowMs();
    upload(window);
    const double t2 = nowMs();
    std::fprintf(stderr, "VEXO_GUI_FRAME paint %.3f upload %.3f px %.0f\n", t1 - t0, t2 - t1,
                 double(frame.width) * double(frame.height));
    std::fflush(stderr);
}

LRESULT CALLBACK windowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            BeginPaint(window, &paint);
            EndPaint(window, &paint);
            showFrame(window, false);
            return 0;
        }
        case WM_LBUTTONDOWN:
            showFrame(window, true);
            return 0;
        case WM_CLOSE:
            quit = true;
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int main(int argc, char** argv) {
    float scale = 1.0f;
    if (argc == 3 && std::strcmp(argv[1], "--scale") == 0) {
        scale = std::strtof(argv[2], nullptr);
    }
    frame.width = int(kLogicalWidth * scale + 0.5f);
    frame.height = int(kLogicalHeight * scale + 0.5f);
    // Not zeroed: the first paint touches the memory first, as the program's first frame does.
    frame.pixels.reset(new std::uint32_t[std::size_t(frame.width) * std::size_t(frame.height)]);

    const HINSTANCE instance = GetModuleHandleW(nullptr);
    WNDCLASSW windowClass{};
    windowClass.style = CS_OWNDC;
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = instance;
    windowClass.hCursor = LoadCursorW(nullptr, reinterpret_cast<LPCWSTR>(IDC_ARROW));
    windowClass.lpszClassName = L"MinimalWindow";
    if (!RegisterClassW(&windowClass)) {
        return 1;
    }
    const DWORD style = WS_OVERLAPPEDWINDOW & ~(WS_THICKFRAME | WS_MAXIMIZEBOX);
    RECT bounds{0, 0, frame.width, frame.height};
    AdjustWindowRect(&bounds, style, FALSE);
    HWND window = CreateWindowW(L"MinimalWindow", L"Minimal Window", style, CW_USEDEFAULT, CW_USEDEFAULT,
                                bounds.right - bounds.left, bounds.bottom - bounds.top, nullptr, nullptr, instance,
                                nullptr);
    if (window == nullptr) {
        return 1;
    }
    showFrame(window, true);
    ShowWindow(window, SW_SHOW);

    while (!quit) {
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&message);
            DispatchMessageW(&message);
        }
        std::this_thread::sleep_for(kLoopSleep);
    }
    DestroyWindow(window);
    return 0;
}
