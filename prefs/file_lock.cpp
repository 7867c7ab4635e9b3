// Byte-range locking of the settings lock file. The file is never deleted and holds
// no data: deleting it while another process waits on it would split the lock.
#include "prefs/file_lock.h"

#include "prefs/settings_wait.h"
#include "prefs/utf.h"

#include <windows.h>

namespace vexo {

FileLock::FileLock(const std::filesystem::path& settingsPath, const WaitDeadline& deadline)
    : handle_(INVALID_HANDLE_VALUE) {
    if (settingsPath.empty()) return;
    const std::wstring wideLockPath = settingsPath.generic_wstring() + L".lock";
    lockPath_ = utf16ToUtf8(wideLockPath).value_or(std::string());
    handle_ = CreateFileW(wideLockPath.c_str(), GENERIC_READ | GENERIC_WRITE,
                          FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                          FILE_ATTRIBUTE_NORMAL, nullptr);
    if (handle_ == INVALID_HANDLE_VALUE) return;
    // A waiting LockFileEx has no time limit, so the lock is asked for without waiting
    // and asked again after short pauses until the time is up.
    for (;;) {
        OVERLAPPED at{};
        if (LockFileEx(handle_, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at)) {
            locked_ = true;
            return;
        }
        if (GetLastError() != ERROR_LOCK_VIOLATION) return;
        if (deadline.passed()) {
            busy_ = true;
            noteSettingsBusy();
            return;
        }
        deadline.pause();
    }
}

FileLock::~FileLock() {
    if (locked_) {
        OVERLAPPED at{};
        UnlockFileEx(handle_, 0, 1, 0, &at);
    }
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
}

}  // namespace vexo
