// The system calls that read and replace a file, in one table so that tests can make them
// fail (a full disk, a failed close) without a full disk, and count what they read.
#pragma once

#include <windows.h>

namespace vexo {

struct FileCalls {
    decltype(&::CreateFileW) createFile = ::CreateFileW;
    decltype(&::ReadFile) readFile = ::ReadFile;
    decltype(&::WriteFile) writeFile = ::WriteFile;
    decltype(&::FlushFileBuffers) flushFileBuffers = ::FlushFileBuffers;
    decltype(&::CloseHandle) closeHandle = ::CloseHandle;
    decltype(&::MoveFileExW) moveFileEx = ::MoveFileExW;
    decltype(&::DeleteFileW) deleteFile = ::DeleteFileW;
};

// The table in use; tests replace entries and restore the defaults afterwards.
FileCalls& fileCalls();

}  // namespace vexo
