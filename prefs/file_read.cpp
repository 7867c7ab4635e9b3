// Whole-file reads through the system call, opened so that other processes may still
// replace the file while we read it: a reader must never make another product's save
// fail.
#include "prefs/file_read.h"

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
    FileBytes result{FileState::Read, {}};
    char buffer[65536];
    for (;;) {
        DWORD got = 0;
        if (!ReadFile(file.get(), buffer, sizeof buffer, &got, nullptr)) return {FileState::Unreadable, {}};
        if (got == 0) break;
        result.bytes.append(buffer, got);
    }
    return result;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    FileBytes file = readFileBytes(path);
    if (file.state != FileState::Read) return std::nullopt;
    return std::move(file.bytes);
}

}  // namespace vexo
