// Files dropped from the shell: a hand-built drop, posted as the shell posts it, fills
// the drag clipboard with one URI line per file.
#include "internals.h"
#include "view_fixture.h"

#include <shellapi.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace winlib_test {
namespace {

// The block the shell hands over: a DROPFILES header, then the zero-separated wide paths
// and a closing zero.
HDROP makeDrop(POINT point, bool onFrame, const std::vector<std::wstring>& paths) {
  // Counts wide units: each path plus its terminator, plus one for the closing zero. For
  // {L"C:\\a"} that is 1 + 4 + 1 = 6.
  size_t units = 1;
  for (const std::wstring& path : paths) units += path.size() + 1;
  // Zero-filled memory already holds every terminator, so the copy below writes only path
  // characters and steps over one unit after each.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DROPFILES) + units * sizeof(wchar_t));
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  // Offset from the start of the block to the first path, which begins right after the header.
  header->pFiles = sizeof(DROPFILES);
  header->pt = point;
  // Marks the point as lying on the window frame rather than in the client area.
  header->fNC = onFrame;
  header->fWide = TRUE;
  // header + 1 is the first byte after the DROPFILES header.
  auto* out = reinterpret_cast<wchar_t*>(header + 1);
  for (const std::wstring& path : paths) {
    std::memcpy(out, path.c_str(), path.size() * sizeof(wchar_t));
    out += path.size() + 1;
  }
  // The handle leaves unlocked, in the form a posted WM_DROPFILES carries it. The frame-drop test
  // checks that even an ignored drop is released on the receiving side.
  GlobalUnlock(block);
  return static_cast<HDROP>(block);
}

std::string utf8Of(const std::wstring& wide) {
  // With a length of -1 the count includes the terminating zero, so the string is sized one byte
  // shorter and the second call writes into it.
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string text(static_cast<size_t>(bytes - 1), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.c_str(), -1, text.data(), bytes, nullptr, nullptr);
  return text;
}

std::string dragText(WinlibView* view) {
  size_t length = 0;
  // Asks for type index 0 and takes the text by the returned length, which is 0 before anything
  // was dropped.
  const auto* data = static_cast<const char*>(winlibGetClipboard(view, WINLIB_CLIPBOARD_DRAG, 0, &length));
  return std::string(data, length);
}

class DropTest : public ViewFixture {
protected:
  void SetUp() override {
    ViewFixture::SetUp();
    // The hint is set before open() realizes the window, and the window then accepts dropped
    // files. The next test shows that a view without the hint does not.
    winlibSetViewHint(view.get(), WINLIB_ACCEPT_DROPS, 1);
    open();
    recorder.events.clear();
  }
};

TEST_F(DropTest, WindowAcceptsFilesOnlyWhenAsked) {
  EXPECT_TRUE(GetWindowLongPtrW(window(), GWL_EXSTYLE) & WS_EX_ACCEPTFILES);
  Recorder otherRecorder;
  ViewPtr other = makeRecordedView(world.get(), otherRecorder);
  ASSERT_EQ(winlibRealize(other.get()), WINLIB_SUCCESS);
  EXPECT_FALSE(GetWindowLongPtrW(static_cast<HWND>(winlibGetNativeView(other.get())), GWL_EXSTYLE) &
               WS_EX_ACCEPTFILES);
}

TEST_F(DropTest, DroppedFilesBecomeUriLinesInOrder) {
  // Before any drop, the drag clipboard holds no type and no data.
  EXPECT_EQ(winlibGetNumClipboardTypes(view.get(), WINLIB_CLIPBOARD_DRAG), 0u);
  EXPECT_EQ(winlibGetClipboardType(view.get(), WINLIB_CLIPBOARD_DRAG, 0), nullptr);
  EXPECT_EQ(dragText(view.get()), "");

  std::wstring longPath = L"C:";
  std::string longUrl = "file:///C:";
  // Twenty levels of "\\folder_number_N" make a 340-character path, longer than the classic
  // 260-character limit, to show that long paths come through whole.
  for (int level = 0; level < 20; ++level) {
    longPath += L"\\folder_number_" + std::to_wstring(level);
    longUrl += "/folder_number_" + std::to_string(level);
  }
  longPath += L"\\end.txt";
  longUrl += "/end.txt";
  ASSERT_GT(longPath.size(), 260u);
  const std::wstring foreign = L"C:\\Vexo\\Zo\u00EB \u0416\u00FCrich.txt";

  // Point (30, 40) with onFrame false is a drop in the client area, and the three paths must come
  // back in this order.
  PostMessageW(window(), WM_DROPFILES,
               reinterpret_cast<WPARAM>(makeDrop({30, 40}, false, {L"C:\\dir\\a b.txt", foreign, longPath})), 0);
  ASSERT_TRUE(pumpUntilEvent(WINLIB_DATA));

  // What the system escapes in a name outside ASCII is its own choice.
  wchar_t foreignUrl[2048];
  DWORD units = 2048;
  ASSERT_EQ(UrlCreateFromPathW(foreign.c_str(), foreignUrl, &units, 0), S_OK);
  // Backslashes become slashes, the space becomes %20, and every line ends in a newline, the last
  // one included.
  const std::string expected = "file:///C:/dir/a%20b.txt\n" + utf8Of(foreignUrl) + "\n" + longUrl + "\n";
  EXPECT_EQ(dragText(view.get()), expected);

  const WinlibDataEvent data = recorder.last(WINLIB_DATA)->data;
  EXPECT_EQ(data.clipboard, uint32_t{WINLIB_CLIPBOARD_DRAG});
  EXPECT_EQ(data.typeIndex, 0u);
  // The data event carries the drop point exactly as given in the DROPFILES header.
  EXPECT_EQ(data.x, 30);
  EXPECT_EQ(data.y, 40);
  // A shell drop delivers its data without an offer before it.
  EXPECT_EQ(recorder.count(WINLIB_DATA_OFFER), 0u);
  EXPECT_EQ(winlibGetNumClipboardTypes(view.get(), WINLIB_CLIPBOARD_DRAG), 1u);
  EXPECT_STREQ(winlibGetClipboardType(view.get(), WINLIB_CLIPBOARD_DRAG, 0), "text/uri-list");
  EXPECT_EQ(winlibGetClipboardType(view.get(), WINLIB_CLIPBOARD_DRAG, 1), nullptr);
}

TEST_F(DropTest, NextDropReplacesTheListAndDropsOnTheFrameAreIgnored) {
  PostMessageW(window(), WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop({5, 5}, false, {L"C:\\one.txt"})), 0);
  ASSERT_TRUE(pumpUntilEvent(WINLIB_DATA));
  PostMessageW(window(), WM_DROPFILES, reinterpret_cast<WPARAM>(makeDrop({5, 5}, false, {L"C:\\two.txt"})), 0);
  // After the second data event the list holds only the second file, not both.
  ASSERT_TRUE(pumpUntil([&] { return recorder.count(WINLIB_DATA) == 2; }));
  EXPECT_EQ(dragText(view.get()), "file:///C:/two.txt\n");

  const HDROP onFrame = makeDrop({5, 5}, true, {L"C:\\three.txt"});
  PostMessageW(window(), WM_DROPFILES, reinterpret_cast<WPARAM>(onFrame), 0);
  // An ignored drop sends nothing to wait for, so the test pumps for a fixed time.
  pumpFor(100);
  EXPECT_EQ(recorder.count(WINLIB_DATA), 2u);
  EXPECT_EQ(dragText(view.get()), "file:///C:/two.txt\n");
  // The ignored drop was still released.
  EXPECT_EQ(GlobalSize(onFrame), 0u);
}

TEST_F(DropTest, AcceptingAnOfferDispatchesDataAtTheGivenPosition) {
  WinlibDataOfferEvent offer{};
  offer.kind = WINLIB_DATA_OFFER;
  offer.clipboard = WINLIB_CLIPBOARD_DRAG;
  // Only type index 0 exists on the drag clipboard, so index 1 is refused and dispatches nothing.
  EXPECT_EQ(winlibAcceptOffer(view.get(), &offer, 1, WinlibRect{}), WINLIB_UNSUPPORTED);
  EXPECT_EQ(recorder.count(WINLIB_DATA), 0u);
  EXPECT_EQ(winlibAcceptOffer(view.get(), &offer, 0, WinlibRect{7, 8, 0, 0}), WINLIB_SUCCESS);
  // The count is checked without pumping: the data event is dispatched within the accept call, at
  // the rectangle's x and y.
  ASSERT_EQ(recorder.count(WINLIB_DATA), 1u);
  EXPECT_EQ(recorder.last(WINLIB_DATA)->data.x, 7);
  EXPECT_EQ(recorder.last(WINLIB_DATA)->data.y, 8);
  EXPECT_EQ(recorder.last(WINLIB_DATA)->data.clipboard, uint32_t{WINLIB_CLIPBOARD_DRAG});
}

TEST_F(DropTest, DragOffersAreOnTheDragClipboardWhichTakesOnlyUriLists) {
  // The offer event is dispatched within this call, on the drag clipboard.
  EXPECT_EQ(winlib::dispatchDragOffer(view.get()), WINLIB_SUCCESS);
  ASSERT_EQ(recorder.count(WINLIB_DATA_OFFER), 1u);
  EXPECT_EQ(recorder.last(WINLIB_DATA_OFFER)->offer.clipboard, uint32_t{WINLIB_CLIPBOARD_DRAG});
  EXPECT_EQ(winlib::checkDragType("text/uri-list"), WINLIB_SUCCESS);
  EXPECT_EQ(winlib::checkDragType("text/plain"), WINLIB_UNSUPPORTED);
  // Only the URI list type is taken, and a null type is refused like an unknown one.
  EXPECT_EQ(winlib::checkDragType(nullptr), WINLIB_UNSUPPORTED);
}

}  // namespace
}  // namespace winlib_test
