// Environment access through the wide system call, which sees every change made with
// SetEnvironmentVariableW as well as the runtime's own putenv.
#include "prefs/environment.h"

#include "prefs/utf.h"

#include <windows.h>

namespace vexo {

std::string getEnv(const char* name) {
    const auto wideName = utf8ToUtf16(name ? name : "");
    if (!wideName || wideName->empty()) return {};
    std::wstring value(64, L'\0');
    for (;;) {
        const DWORD capacity = static_cast<DWORD>(value.size());
        const DWORD length = GetEnvironmentVariableW(wideName->c_str(), value.data(), capacity);
        if (length == 0) return {};
        if (length < capacity) {
            value.resize(length);
            break;
        }
        value.resize(length);  // too small: length is the size needed, NUL included
    }
    return utf16ToUtf8(value).value_or(std::string());
}

}  // namespace vexo
