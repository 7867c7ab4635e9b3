// Whole-file reads through the system call, opened so that other processes may still
// replace the file while we read it: a reader must never make another product's save
// fail.
#include "prefs/file_read.h"

#include "prefs/file_calls.h"

#include <windows.h>

#include <memory>

namespace vexo {
namespace {

struct HandleCloser {
    void operator()(HANDLE handle) const { CloseHandle(handle); }
};
using FileHandle = std::unique_ptr<void, HandleCloser>;

}  // namespace

FileBytes readFileBytes(const std::filesystem::path& path) {
    if (path.empty()) return {FileState::Missing, {}};
    HANDLE opened = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (opened == INVALID_HANDLE_VALUE) {
        // Only a name that does not exist is "missing"; anything else (a sharing
        // violation, access denied, a directory) means bytes are there that must not be
        // overwritten unseen.
        const DWORD error = GetLastError();
        const bool missing = error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
        return {missing ? FileState::Missing : FileState::Unreadable, {}};
    }
    const FileHandle file(opened);
    const FileCalls& calls = fileCalls();
    FileBytes result{FileState::Read, {}};
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!calls.readFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return {FileState::Unreadable, {}};
        if (got == 0) break;
        result.bytes.append(buffer, got);
    }
    return result;
}

std::optional<std::uintmax_t> fileSize(const std::filesystem::path& path) {
    WIN32_FILE_ATTRIBUTE_DATA data;
    if (path.empty() || !GetFileAttributesExW(path.c_str(), GetFileExInfoStandard, &data) ||
        (data.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0)
        return std::nullopt;
    return (static_cast<std::uintmax_t>(data.nFileSizeHigh) << 32) | data.nFileSizeLow;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    FileBytes file = readFileBytes(path);
    if (file.state != FileState::Read) return std::nullopt;
    return std::move(file.bytes);
}

}  // namespace vexo
