// Window icons from the installed source, made with CreateIcon from 32-bit pixels.
#include "host/window_icons.h"

#include <windows.h>

#include <utility>

namespace vexo {

namespace {

IconSource& iconSource() {
  static IconSource source;
  return source;
}

constexpr int kSmallIcon = 16;
constexpr int kBigIcon = 32;

HICON makeIcon(int size) {
  const IconSource& source = iconSource();
  if (!source) return nullptr;
  const std::vector<std::uint32_t> pixels = source(size);
  if (pixels.size() != static_cast<size_t>(size) * size) return nullptr;
  // The alpha channel carries the shape, so the AND mask is all zero: rows of one bit per
  // pixel, padded to 16 bits.
  const std::vector<BYTE> mask(static_cast<size_t>((size + 15) / 16) * 2 * size, 0);
  return CreateIcon(GetModuleHandleA(nullptr), size, size, 1, 32, mask.data(),
                    reinterpret_cast<const BYTE*>(pixels.data()));
}

}  // namespace

void setIconSource(IconSource source) { iconSource() = std::move(source); }

void WindowIcons::IconDestroyer::operator()(void* icon) const { DestroyIcon(static_cast<HICON>(icon)); }

void WindowIcons::apply(void* nativeWindow) {
  const HWND window = static_cast<HWND>(nativeWindow);
  if (!window) return;
  if (HICON bigIcon = makeIcon(kBigIcon)) {
    SendMessageA(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(bigIcon));
    big_.reset(bigIcon);
  }
  if (HICON smallIcon = makeIcon(kSmallIcon)) {
    SendMessageA(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(smallIcon));
    small_.reset(smallIcon);
  }
}

void WindowIcons::release() {
  small_.reset();
  big_.reset();
}

}  // namespace vexo
