// Clipboard text through CF_UNICODETEXT, with retries while another program holds it.
#include "host/clipboard.h"

#include <windows.h>

#include <climits>
#include <wchar.h>
#include <memory>

namespace vexo {

namespace {

// With kRetryMs, up to ten tries 50 ms apart; a clipboard that stays busy costs about half a
// second of sleeping.
constexpr int kAttempts = 10;
constexpr DWORD kRetryMs = 50;

struct GlobalFreer {
  void operator()(void* block) const { GlobalFree(block); }
};
using GlobalBlock = std::unique_ptr<void, GlobalFreer>;

// Sleeps after every failed attempt, including the last, so the calling thread blocks for about
// 500 ms before this returns false.
bool openClipboardPatiently(HWND window) {
  for (int attempt = 0; attempt < kAttempts; ++attempt) {
    if (OpenClipboard(window)) return true;
    Sleep(kRetryMs);
  }
  return false;
}

GlobalBlock utf16Block(const std::string& utf8) {
  // Longer input is refused before the length is narrowed to the int that MultiByteToWideChar
  // takes.
  if (utf8.size() > static_cast<size_t>(INT_MAX / 2)) return nullptr;
  const int length = static_cast<int>(utf8.size());
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, nullptr, 0);
  // This first call only counts UTF-16 units. Zero for non-empty input means the conversion
  // failed, while an empty string gives a block holding just the terminator.
  if (units < 0 || (units == 0 && length > 0)) return nullptr;
  // Two bytes per unit plus two for the terminator, so "héllo" (5 units) needs 12 bytes.
  // SetClipboardData takes moveable global memory.
  GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(units) * 2 + 2));
  if (!block) return nullptr;
  auto* data = static_cast<wchar_t*>(GlobalLock(block.get()));
  // On every early return, GlobalFreer frees the block when `block` goes out of scope.
  if (!data) return nullptr;
  if (units > 0) MultiByteToWideChar(CP_UTF8, 0, utf8.data(), length, data, units);
  data[units] = L'\0';
  GlobalUnlock(block.get());
  return block;
}

// The block's text up to its terminator, never past the block's end.
std::string utf8OfBlock(HANDLE block) {
  const auto* data = static_cast<const wchar_t*>(GlobalLock(block));
  if (!data) return {};
  // The count stops at the block's end, so text with no terminator is still read only within the
  // block.
  const size_t units = wcsnlen(data, GlobalSize(block) / sizeof(wchar_t));
  std::string text;
  if (units > 0 && units <= static_cast<size_t>(INT_MAX)) {
    const int count = static_cast<int>(units);
    const int bytes = WideCharToMultiByte(CP_UTF8, 0, data, count, nullptr, 0, nullptr, nullptr);
    if (bytes > 0) {
      text.resize(static_cast<size_t>(bytes));
      WideCharToMultiByte(CP_UTF8, 0, data, count, text.data(), bytes, nullptr, nullptr);
    }
  }
  // Reached on every path after a successful lock, so the block is never left locked.
  GlobalUnlock(block);
  return text;
}

}  // namespace

bool setClipboardText(void* window, const std::string& utf8) {
  GlobalBlock block = utf16Block(utf8);
  if (!block) return false;
  if (!openClipboardPatiently(static_cast<HWND>(window))) return false;
  // Makes the window that opened the clipboard its owner and drops whatever formats were there
  // before.
  EmptyClipboard();
  // Once set, the block belongs to the system.
  const bool stored = SetClipboardData(CF_UNICODETEXT, block.get()) != nullptr;
  // Ownership is given up only on success; on failure the unique_ptr frees the block on return.
  if (stored) block.release();
  CloseClipboard();
  return stored;
}

std::string getClipboardText(void* window) {
  // Checked before opening, so a clipboard holding no text costs no retries.
  if (!IsClipboardFormatAvailable(CF_UNICODETEXT)) return {};
  if (!openClipboardPatiently(static_cast<HWND>(window))) return {};
  std::string text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) text = utf8OfBlock(data);
  CloseClipboard();
  return text;
}

}  // namespace vexo
