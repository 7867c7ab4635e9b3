// The icons of a top-level window, taken from a process-wide source of icon pixels that the
// program installs (the host does not know the program's artwork).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace vexo {

// size x size pixels 0xAARRGGBB, rows top to bottom; empty when there is no icon of that size.
using IconSource = std::function<std::vector<std::uint32_t>(int size)>;

// Replaces the source used by every window opened from now on; empty means no icons.
void setIconSource(IconSource source);

// The icons one native window shows. Each icon is destroyed once nothing shows it any
// more: when newer ones replace it, and when the window goes away.
class WindowIcons {
 public:
  // Makes the small (16) and big (32) icons from the source and hands them to the window.
  void apply(void* nativeWindow);
  // Call after the native window is gone.
  void release();

 private:
  struct IconDestroyer {
    void operator()(void* icon) const;
  };
  using IconOwner = std::unique_ptr<void, IconDestroyer>;
  IconOwner small_;
  IconOwner big_;
};

}  // namespace vexo
