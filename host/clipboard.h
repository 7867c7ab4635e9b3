// Plain UTF-8 text on the system clipboard (stored there as UTF-16).
#pragma once

#include <string>

namespace vexo {

// `window` owns the clipboard while it is open. The clipboard is retried for a while when
// another program holds it. True only when the text is on the clipboard.
bool setClipboardText(void* window, const std::string& utf8);
// Empty when the clipboard holds no text or stays busy.
std::string getClipboardText(void* window);

}  // namespace vexo
