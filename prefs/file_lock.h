// The cross-process lock that the maker's products take before they replace the shared
// settings file: an exclusive lock on byte 0 of "<settings file>.lock".
#pragma once

#include "prefs/wait_deadline.h"

#include <filesystem>
#include <string>

namespace vexo {

class FileLock {
public:
    // Waits for another holder to let go until the deadline at most (see settings_wait.h):
    // the writers run on the interface thread, which must not freeze while another
    // program keeps the lock. The lock belongs to the open handle, so the system releases
    // it when a holder exits or is killed.
    FileLock(const std::filesystem::path& settingsPath, const WaitDeadline& deadline);
    ~FileLock();

    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const std::string& lockPath() const { return lockPath_; }
    bool locked() const { return locked_; }
    // Another holder kept the lock for the whole wait, which is noted as the settings file
    // found busy; a writer then writes nothing. (A lock file that cannot be opened or
    // locked at all is not busy: the writer goes on.)
    bool busy() const { return busy_; }

private:
    std::string lockPath_;  // UTF-8, generic separators
    void* handle_;          // the lock file's HANDLE, or INVALID_HANDLE_VALUE
    bool locked_ = false;
    bool busy_ = false;
};

}  // namespace vexo
