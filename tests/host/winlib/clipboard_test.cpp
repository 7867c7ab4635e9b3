// The general clipboard: UTF-8 text round trips through the system clipboard, text of
// other programs is read within its block, and failures are reported as such.
#include "view_fixture.h"
#include "win32_seams.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace winlib_test {
namespace {

// Reads CF_UNICODETEXT straight through Win32, past winlib, and returns an empty string if the
// clipboard cannot be opened or holds no text.
std::wstring systemClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
    if (auto* units = static_cast<const wchar_t*>(GlobalLock(block))) {
      text = units;
      GlobalUnlock(block);
    }
  }
  CloseClipboard();
  return text;
}

// Copies raw bytes into a movable global block; once SetClipboardData accepts it the system owns
// it, otherwise the caller must free it, as the unterminated-text test does.
HGLOBAL wideBlock(const void* units, size_t bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes);
  std::memcpy(GlobalLock(block), units, bytes);
  GlobalUnlock(block);
  return block;
}

std::string readGeneral(WinlibView* view) {
  size_t length = 0;
  // A null result turns into "<null>", so a failed read cannot be mistaken for empty text.
  const auto* data = static_cast<const char*>(winlibGetClipboard(view, WINLIB_CLIPBOARD_GENERAL, 0, &length));
  return data ? std::string(data, length) : std::string("<null>");
}

class ClipboardTest : public ViewFixture {
protected:
  void SetUp() override {
    ViewFixture::SetUp();
    ASSERT_EQ(winlibRealize(view.get()), WINLIB_SUCCESS);
  }
  // The destructor puts back the hooks copied when the fixture was built, so each test may replace
  // any of them.
  ~ClipboardTest() override { winlib::clipboardApi() = saved; }

  WinlibStatus write(const std::string& text, const char* type = "text/plain") {
    return winlibSetClipboard(view.get(), WINLIB_CLIPBOARD_GENERAL, type, text.data(), text.size());
  }

  // Initialised on construction, before any test body swaps hooks.
  winlib::ClipboardApi saved = winlib::clipboardApi();
};

TEST_F(ClipboardTest, TextRoundTripsThroughTheSystemClipboard) {
  const std::string text = "Grüße – \xF0\x9F\x98\x80 ok";
  ASSERT_EQ(write(text), WINLIB_SUCCESS);
  // The written UTF-8 lands on the system clipboard as wide text.
  EXPECT_EQ(systemClipboardText(), L"Grüße – \U0001F600 ok");
  EXPECT_EQ(winlibGetNumClipboardTypes(view.get(), WINLIB_CLIPBOARD_GENERAL), 1u);
  EXPECT_STREQ(winlibGetClipboardType(view.get(), WINLIB_CLIPBOARD_GENERAL, 5), "text/plain");
  EXPECT_EQ(readGeneral(view.get()), text);
  // Only type index 0 exists, so asking for index 1 gives null.
  EXPECT_EQ(winlibGetClipboard(view.get(), WINLIB_CLIPBOARD_GENERAL, 1, nullptr), nullptr);
}

TEST_F(ClipboardTest, TextOfAnotherProgramIsReadAsUtf8) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const wchar_t text[] = L"Zoë\r\n";
  SetClipboardData(CF_UNICODETEXT, wideBlock(text, sizeof(text)));
  CloseClipboard();
  // Wide text put there by another program reads back as UTF-8, with the CR LF kept as it is.
  EXPECT_EQ(readGeneral(view.get()), "Zo\xC3\xAB\r\n");
}

TEST_F(ClipboardTest, WritingReplacesEveryFormatOfThePreviousContents) {
  const UINT otherFormat = RegisterClipboardFormatW(L"Vexo test rich text");
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  const char rich[] = "<b>old</b>";
  // The registered format holds narrow bytes; it only has to be some format other than text.
  SetClipboardData(otherFormat, wideBlock(rich, sizeof(rich)));
  CloseClipboard();
  ASSERT_TRUE(IsClipboardFormatAvailable(otherFormat));

  ASSERT_EQ(write("new"), WINLIB_SUCCESS);
  // Writing empties the clipboard first, so the older format is gone and only the new text is
  // left.
  EXPECT_FALSE(IsClipboardFormatAvailable(otherFormat));
  EXPECT_EQ(systemClipboardText(), L"new");
}

TEST_F(ClipboardTest, RefusesTheDragClipboardAndOtherTypes) {
  // The drag clipboard is refused with a plain failure, a type other than text with UNSUPPORTED,
  // null data with a nonzero length with BAD_PARAMETER, and a null type is taken as text.
  EXPECT_EQ(winlibSetClipboard(view.get(), WINLIB_CLIPBOARD_DRAG, nullptr, "x", 1), WINLIB_FAILURE);
  EXPECT_EQ(write("x", "image/png"), WINLIB_UNSUPPORTED);
  EXPECT_EQ(winlibSetClipboard(view.get(), WINLIB_CLIPBOARD_GENERAL, nullptr, nullptr, 3), WINLIB_BAD_PARAMETER);
  EXPECT_EQ(write("untyped", nullptr), WINLIB_SUCCESS);
  EXPECT_EQ(readGeneral(view.get()), "untyped");
}

// A block handed over by another program, holding text without a terminating zero.
HGLOBAL unterminatedBlock = nullptr;
// The hooks below capture nothing, so the counters and the block they share live at namespace
// scope and are reset before use.
int openAttempts = 0;
int sleeps = 0;

TEST_F(ClipboardTest, UnterminatedTextOfAnotherProgramIsReadWithinItsBlock) {
  const wchar_t units[] = {L'a', L'b', L'c', L'd'};
  unterminatedBlock = wideBlock(units, sizeof(units));
  winlib::ClipboardApi& api = winlib::clipboardApi();
  // With open, close, the format check and getData all faked, the read can go only by the block's
  // size: four units and no terminator must give exactly "abcd".
  api.openClipboard = [](HWND) -> BOOL { return TRUE; };
  api.closeClipboard = []() -> BOOL { return TRUE; };
  api.isFormatAvailable = [](UINT) -> BOOL { return TRUE; };
  api.getData = [](UINT) -> HANDLE { return unterminatedBlock; };
  EXPECT_EQ(readGeneral(view.get()), "abcd");
  // The block never reached the system clipboard, so the test frees it itself.
  GlobalFree(unterminatedBlock);
}

TEST_F(ClipboardTest, ReadingRetriesABusyClipboardSixteenTimesAndWritingOnce) {
  winlib::ClipboardApi& api = winlib::clipboardApi();
  api.isFormatAvailable = [](UINT) -> BOOL { return TRUE; };
  // Every open fails: reading tries 16 times and sleeps after each try, 16 sleeps in all, then
  // gives null; writing tries once and reports WINLIB_UNKNOWN_ERROR.
  api.openClipboard = [](HWND) -> BOOL {
    ++openAttempts;
    return FALSE;
  };
  api.sleep = [](DWORD) { ++sleeps; };
  openAttempts = sleeps = 0;
  EXPECT_EQ(readGeneral(view.get()), "<null>");
  EXPECT_EQ(openAttempts, 16);
  EXPECT_EQ(sleeps, 16);

  openAttempts = 0;
  EXPECT_EQ(write("x"), WINLIB_UNKNOWN_ERROR);
  EXPECT_EQ(openAttempts, 1);
}

TEST_F(ClipboardTest, TextTheSystemRefusesIsReportedAsFailure) {
  winlib::ClipboardApi& api = winlib::clipboardApi();
  // The system refuses the data: the write fails and must still close the clipboard, which opening
  // the real one afterwards proves.
  api.setData = [](UINT, HANDLE) -> HANDLE { return nullptr; };
  EXPECT_EQ(write("lost"), WINLIB_UNKNOWN_ERROR);
  // The clipboard was closed again: the real one can be opened.
  ASSERT_TRUE(OpenClipboard(nullptr));
  CloseClipboard();
}

}  // namespace
}  // namespace winlib_test
