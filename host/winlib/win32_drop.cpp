// Files dropped from the shell: their paths become a URI list in the drag clipboard,
// announced to the view as a data event.
#include "internals.h"

#include <shellapi.h>
#include <shlwapi.h>

#include <cstring>

namespace winlib {

namespace {

// UrlCreateFromPathW gets a buffer of this many units; a path whose URL does not fit fails and is
// left out of the list.
constexpr DWORD kMaxUrlUnits = 2048;
constexpr UINT kFileCountQuery = 0xFFFFFFFF;

// The whole path of one dropped file, however long; empty when it cannot be read.
std::wstring droppedPath(HDROP drop, UINT index) {
  // With no buffer the call returns the length without the terminating zero. The string holds that
  // many units, and the second call may write one more, so its zero lands in the string's own
  // terminator. The resize keeps what was actually copied.
  const UINT units = DragQueryFileW(drop, index, nullptr, 0);
  if (units == 0) return std::wstring();
  std::wstring path(units, L'\0');
  const UINT copied = DragQueryFileW(drop, index, path.data(), units + 1);
  path.resize(copied);
  return path;
}

// On failure nothing is appended. handleDrop ignores the result and moves on, so the list holds
// one line per file that converted.
bool appendUrlLine(const std::wstring& path, std::string& list) {
  wchar_t url[kMaxUrlUnits];
  DWORD units = kMaxUrlUnits;
  if (FAILED(UrlCreateFromPathW(path.c_str(), url, &units, 0))) return false;
  std::string utf8;
  if (!toUtf8(url, units, utf8)) return false;
  list += utf8;
  list += '\n';
  return true;
}

WinlibStatus dispatchData(WinlibView* view, double x, double y, uint32_t clipboard, uint32_t flags) {
  WinlibEvent event{};
  event.data.kind = WINLIB_DATA;
  event.data.flags = flags;
  event.data.time = messageTime();
  event.data.x = x;
  event.data.y = y;
  event.data.clipboard = clipboard;
  event.data.typeIndex = 0;
  return winlibDispatchEvent(view, &event);
}

}  // namespace

WinlibStatus handleDrop(WinlibView* view, HDROP drop, uint32_t flags) {
  const DropHandle owner(drop);
  POINT point{};
  if (!DragQueryPoint(owner.get(), &point)) return WINLIB_SUCCESS;  // dropped on the frame

  // Each drop replaces the previous list, and winlibGetClipboard hands out this buffer for the
  // drag clipboard. The event is sent even when no line was added.
  std::string& list = view->internals->dragBuffer;
  list.clear();
  const UINT count = DragQueryFileW(owner.get(), kFileCountQuery, nullptr, 0);
  for (UINT index = 0; index < count; ++index) {
    const std::wstring path = droppedPath(owner.get(), index);
    if (!path.empty()) appendUrlLine(path, list);
  }
  return dispatchData(view, point.x, point.y, WINLIB_CLIPBOARD_DRAG, flags);
}

WinlibStatus dispatchDragOffer(WinlibView* view) {
  WinlibEvent event{};
  event.offer.kind = WINLIB_DATA_OFFER;
  event.offer.time = messageTime();
  event.offer.clipboard = WINLIB_CLIPBOARD_DRAG;
  return winlibDispatchEvent(view, &event);
}

WinlibStatus checkDragType(const char* type) {
  return type && std::strcmp(type, "text/uri-list") == 0 ? WINLIB_SUCCESS : WINLIB_UNSUPPORTED;
}

}  // namespace winlib

// Only type index 0, the URI list, exists. Accepting sends the data event again at the region's
// origin, with no flags.
WinlibStatus winlibAcceptOffer(WinlibView* view, const WinlibDataOfferEvent* offer, uint32_t typeIndex,
                               WinlibRect region) {
  if (typeIndex != 0) return WINLIB_UNSUPPORTED;
  return winlib::dispatchData(view, region.x, region.y, offer->clipboard, 0);
}
