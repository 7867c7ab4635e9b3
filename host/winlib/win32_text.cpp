// Conversions between the library's UTF-8 and the UTF-16 that Win32 calls take.
#include "internals.h"

#include <climits>

namespace winlib {

// Measures first and then converts: the call with a null buffer returns the UTF-16 unit count,
// e.g. 2 for "é!" (three bytes). Null, empty, over INT_MAX or rejected input gives an empty
// string.
std::wstring toWide(const char* text, size_t length) {
  if (!text || length == 0 || length > INT_MAX) return std::wstring();
  const int size = static_cast<int>(length);
  const int units = MultiByteToWideChar(CP_UTF8, 0, text, size, nullptr, 0);
  if (units <= 0) return std::wstring();
  std::wstring wide(static_cast<size_t>(units), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, text, size, wide.data(), units);
  return wide;
}

std::wstring toWide(const char* text) { return text ? toWide(text, std::char_traits<char>::length(text)) : std::wstring(); }

// Clears out first, so a false return leaves no stale text. Zero units counts as success with an
// empty result, while a null pointer, over INT_MAX units or rejected input fails.
bool toUtf8(const wchar_t* text, size_t units, std::string& out) {
  out.clear();
  if (units == 0) return true;
  if (!text || units > INT_MAX) return false;
  const int size = static_cast<int>(units);
  const int bytes = WideCharToMultiByte(CP_UTF8, 0, text, size, nullptr, 0, nullptr, nullptr);
  if (bytes <= 0) return false;
  out.resize(static_cast<size_t>(bytes));
  WideCharToMultiByte(CP_UTF8, 0, text, size, out.data(), bytes, nullptr, nullptr);
  return true;
}

}  // namespace winlib
