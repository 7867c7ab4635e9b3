// Single owners for the Win32 handles the library holds: each is released in exactly
// one place, when its owner goes away or hands it on.
#pragma once

#include <windows.h>
#include <shellapi.h>

#include <memory>
#include <utility>

namespace winlib {

struct WindowDestroyer {
  void operator()(HWND window) const { DestroyWindow(window); }
};
using WindowOwner = std::unique_ptr<HWND__, WindowDestroyer>;

struct GlobalFreer {
  void operator()(void* block) const { GlobalFree(block); }
};
using GlobalBlock = std::unique_ptr<void, GlobalFreer>;

struct LibraryFreer {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using LibraryOwner = std::unique_ptr<HINSTANCE__, LibraryFreer>;

// The window's own device context (CS_OWNDC): released before its window is destroyed.
class WindowDc {
public:
  WindowDc() = default;
  WindowDc(HWND window, HDC dc) : window_(window), dc_(dc) {}
  WindowDc(WindowDc&& other) noexcept
      : window_(std::exchange(other.window_, nullptr)), dc_(std::exchange(other.dc_, nullptr)) {}
  WindowDc& operator=(WindowDc&& other) noexcept {
    if (this != &other) {
      reset();
      window_ = std::exchange(other.window_, nullptr);
      dc_ = std::exchange(other.dc_, nullptr);
    }
    return *this;
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;
  ~WindowDc() { reset(); }

  HDC get() const { return dc_; }
  void reset() {
    if (dc_) ReleaseDC(window_, dc_);
    window_ = nullptr;
    dc_ = nullptr;
  }

private:
  HWND window_ = nullptr;
  HDC dc_ = nullptr;
};

// Keeps a global memory block locked for as long as it lives.
class GlobalLockGuard {
public:
  explicit GlobalLockGuard(HGLOBAL block) : block_(block), data_(block ? GlobalLock(block) : nullptr) {}
  GlobalLockGuard(const GlobalLockGuard&) = delete;
  GlobalLockGuard& operator=(const GlobalLockGuard&) = delete;
  ~GlobalLockGuard() {
    if (data_) GlobalUnlock(block_);
  }
  void* data() const { return data_; }

private:
  HGLOBAL block_;
  void* data_;
};

// Ends a dropped-files transfer (DragFinish) on every path out of the drop handler.
class DropHandle {
public:
  explicit DropHandle(HDROP drop) : drop_(drop) {}
  DropHandle(const DropHandle&) = delete;
  DropHandle& operator=(const DropHandle&) = delete;
  ~DropHandle() {
    if (drop_) DragFinish(drop_);
  }
  HDROP get() const { return drop_; }

private:
  HDROP drop_;
};

}  // namespace winlib
