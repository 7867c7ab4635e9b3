// Another process on the same desktop: reads the clipboard's text into a file, or puts a
// file's text on the clipboard, with nothing but the system's own calls.
#include <windows.h>
#include <shellapi.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Another program may hold the clipboard for a moment, so opening is tried up to 40 times, 25 ms
// apart, which is about one second in all before giving up.
bool openClipboard() {
  for (int attempt = 0; attempt < 40; ++attempt) {
    if (OpenClipboard(nullptr)) return true;
    Sleep(25);
  }
  return false;
}

// Always exits with 0. The file gets the marker "<no text>" when no Unicode text is on the
// clipboard or the clipboard cannot be opened, and otherwise the text as UTF-8.
int readClipboard(const wchar_t* outPath) {
  std::string utf8 = "<no text>";
  if (IsClipboardFormatAvailable(CF_UNICODETEXT) && openClipboard()) {
    if (HANDLE block = GetClipboardData(CF_UNICODETEXT)) {
      if (const auto* text = static_cast<const wchar_t*>(GlobalLock(block))) {
        // With a length of -1 the conversion counts the terminating null, so the string is sized
        // one byte less. Empty clipboard text gives bytes of 1 and leaves the string empty.
        const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, -1, nullptr, 0, nullptr, nullptr);
        utf8.assign(static_cast<size_t>(bytes > 0 ? bytes - 1 : 0), '\0');
        if (bytes > 1) WideCharToMultiByte(CP_UTF8, 0, text, -1, utf8.data(), bytes, nullptr, nullptr);
        GlobalUnlock(block);
      }
    }
    CloseClipboard();
  }
  std::ofstream(outPath, std::ios::binary) << utf8;
  return 0;
}

// Takes the file's raw bytes as UTF-8, converts them to UTF-16 in a movable global block and puts
// that block on the clipboard. Returns 1 only when the clipboard cannot be opened.
int writeClipboard(const wchar_t* inPath) {
  std::ifstream in(inPath, std::ios::binary);
  const std::string utf8((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  const int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  // One extra unit is left for the terminator. The conversion gets an explicit length, so it
  // writes no terminator itself.
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, static_cast<SIZE_T>(units + 1) * sizeof(wchar_t));
  auto* text = static_cast<wchar_t*>(GlobalLock(block));
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), text, units);
  text[units] = L'\0';
  GlobalUnlock(block);
  if (!openClipboard()) return 1;
  // Emptying drops every format already there, so only the new text remains afterwards.
  EmptyClipboard();
  SetClipboardData(CF_UNICODETEXT, block);
  CloseClipboard();
  return 0;
}

}  // namespace

// Accepts exactly two arguments after the program name, "read" or "write" and a path, and exits
// with 2 on anything else.
int main() {
  int count = 0;
  wchar_t** args = CommandLineToArgvW(GetCommandLineW(), &count);
  if (!args || count != 3) return 2;
  const std::wstring command = args[1];
  if (command == L"read") return readClipboard(args[2]);
  if (command == L"write") return writeClipboard(args[2]);
  return 2;
}
