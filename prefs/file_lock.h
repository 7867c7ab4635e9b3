// The cross-process lock that the maker's products take before they replace the shared
// settings file: an exclusive lock on byte 0 of "<settings file>.lock".
#pragma once

#include <filesystem>
#include <string>

namespace vexo {

class FileLock {
public:
    // Waits until no other holder has the lock. The lock belongs to the open handle,
    // so the system releases it when a holder exits or is killed.
    explicit FileLock(const std::filesystem::path& settingsPath);
    ~FileLock();

    FileLock(const FileLock&) = delete;
    FileLock& operator=(const FileLock&) = delete;

    const std::string& lockPath() const { return lockPath_; }
    bool locked() const { return locked_; }

private:
    std::string lockPath_;  // UTF-8, generic separators
    void* handle_;          // the lock file's HANDLE, or INVALID_HANDLE_VALUE
    bool locked_ = false;
};

}  // namespace vexo
