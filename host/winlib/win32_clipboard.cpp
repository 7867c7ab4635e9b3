// The general clipboard: UTF-8 text in the library, UTF-16 text (CF_UNICODETEXT) on
// the system clipboard; and which types each of the two clipboards offers.
#include "internals.h"
#include "win32_seams.h"

#include <cstring>
#include <cwchar>

namespace winlib {

ClipboardApi& clipboardApi() {
  static ClipboardApi api = {OpenClipboard, CloseClipboard,   EmptyClipboard, IsClipboardFormatAvailable,
                             GetClipboardData, SetClipboardData, Sleep};
  return api;
}

namespace {

constexpr const char* kTextType = "text/plain";
constexpr int kOpenAttempts = 16;

// Closes the clipboard on every way out once it is open.
class OpenedClipboard {
public:
  explicit OpenedClipboard(bool opened) : opened_(opened) {}
  OpenedClipboard(const OpenedClipboard&) = delete;
  OpenedClipboard& operator=(const OpenedClipboard&) = delete;
  ~OpenedClipboard() {
    if (opened_) clipboardApi().closeClipboard();
  }
  explicit operator bool() const { return opened_; }

private:
  bool opened_;
};

bool hasSystemText() { return clipboardApi().isFormatAvailable(CF_UNICODETEXT) != 0; }

// Another program may be holding the clipboard for a moment.
bool openWithRetries(HWND owner) {
  ClipboardApi& api = clipboardApi();
  for (int attempt = 0; attempt < kOpenAttempts; ++attempt) {
    if (api.openClipboard(owner)) return true;
    api.sleep(0);
  }
  return false;
}

// The block belongs to another program, which need not have ended its text with a zero:
// the block's own size is the limit.
size_t boundedLength(const wchar_t* text, HGLOBAL block) {
  const size_t units = GlobalSize(block) / sizeof(wchar_t);
  const wchar_t* end = std::wmemchr(text, L'\0', units);
  return end ? static_cast<size_t>(end - text) : units;
}

}  // namespace

}  // namespace winlib

using winlib::nativeWindow;

uint32_t winlibGetNumClipboardTypes(const WinlibView* view, uint32_t clipboard) {
  switch (clipboard) {
    case WINLIB_CLIPBOARD_GENERAL: return winlib::hasSystemText() ? 1 : 0;
    case WINLIB_CLIPBOARD_DRAG: return view->internals->dragBuffer.empty() ? 0 : 1;
    default: return 0;
  }
}

const char* winlibGetClipboardType(const WinlibView* view, uint32_t clipboard, uint32_t index) {
  switch (clipboard) {
    case WINLIB_CLIPBOARD_GENERAL: return winlib::hasSystemText() ? winlib::kTextType : nullptr;
    case WINLIB_CLIPBOARD_DRAG: return index == 0 && !view->internals->dragBuffer.empty() ? "text/uri-list" : nullptr;
    default: return nullptr;
  }
}

const void* winlibGetClipboard(WinlibView* view, uint32_t clipboard, uint32_t typeIndex, size_t* length) {
  size_t ignored = 0;
  size_t& size = length ? *length : ignored;
  size = 0;
  winlib::ViewInternals& internals = *view->internals;
  if (clipboard == WINLIB_CLIPBOARD_DRAG) {
    size = internals.dragBuffer.size();
    return internals.dragBuffer.c_str();
  }
  if (clipboard != WINLIB_CLIPBOARD_GENERAL || typeIndex != 0 || !winlib::hasSystemText()) return nullptr;

  const winlib::OpenedClipboard opened(winlib::openWithRetries(nativeWindow(view)));
  if (!opened) return nullptr;
  const HANDLE block = winlib::clipboardApi().getData(CF_UNICODETEXT);
  if (!block) return nullptr;
  const winlib::GlobalLockGuard lock(block);
  const auto* text = static_cast<const wchar_t*>(lock.data());
  if (!text) return nullptr;

  std::string utf8;
  if (!winlib::toUtf8(text, winlib::boundedLength(text, block), utf8)) return nullptr;
  if (!internals.clipboard.assign(utf8.data(), utf8.size())) return nullptr;
  size = internals.clipboard.length();
  return internals.clipboard.data();
}

WinlibStatus winlibSetClipboard(WinlibView* view, uint32_t clipboard, const char* type, const void* data,
                                size_t length) {
  if (clipboard == WINLIB_CLIPBOARD_DRAG) return WINLIB_FAILURE;
  if (clipboard != WINLIB_CLIPBOARD_GENERAL || (!data && length > 0)) return WINLIB_BAD_PARAMETER;
  winlib::ViewInternals& internals = *view->internals;
  if (!internals.clipboard.assign(data, length)) return WINLIB_NO_MEMORY;
  if (type && std::strcmp(type, winlib::kTextType) != 0) return WINLIB_UNSUPPORTED;

  winlib::ClipboardApi& api = winlib::clipboardApi();
  const winlib::OpenedClipboard opened(api.openClipboard(nativeWindow(view)) != 0);
  if (!opened) return WINLIB_UNKNOWN_ERROR;
  // Emptying takes ownership and drops the other formats of the previous contents, which
  // would otherwise still be pasted by programs that prefer them.
  if (!api.emptyClipboard()) return WINLIB_UNKNOWN_ERROR;

  const std::wstring wide = winlib::toWide(internals.clipboard.data(), internals.clipboard.length());
  const size_t bytes = (wide.size() + 1) * sizeof(wchar_t);
  winlib::GlobalBlock block(GlobalAlloc(GMEM_MOVEABLE, bytes));
  if (!block) return WINLIB_UNKNOWN_ERROR;
  {
    const winlib::GlobalLockGuard lock(block.get());
    if (!lock.data()) return WINLIB_UNKNOWN_ERROR;
    std::memcpy(lock.data(), wide.c_str(), bytes);
  }
  if (!api.setData(CF_UNICODETEXT, block.get())) return WINLIB_UNKNOWN_ERROR;
  block.release();  // the system owns it now
  return WINLIB_SUCCESS;
}
