// A program linked for the GUI subsystem gets no console, and the C runtime leaves stderr
// unconnected unless the caller passed a usable standard error handle. When there is none,
// the console of the starting process (a command prompt) is borrowed for our messages; it
// keeps its own prompt, since the shell does not wait for a GUI program.
#include "app/standard_error.h"

#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <cstdio>

namespace vexospende {

namespace {

bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// The parent's console, opened for writing; null without one.
HANDLE parentConsoleOutput() {
    if (!AttachConsole(ATTACH_PARENT_PROCESS)) {
        return nullptr;
    }
    HANDLE console = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                 nullptr, OPEN_EXISTING, 0, nullptr);
    if (console == INVALID_HANDLE_VALUE) {
        FreeConsole();
        return nullptr;
    }
    return console;
}

}  // namespace

void connectStandardError() {
    // The C runtime connected descriptor 2 at start-up when the caller's handle was usable.
    if (usable(GetStdHandle(STD_ERROR_HANDLE))) {
        return;
    }
    HANDLE console = parentConsoleOutput();
    if (console == nullptr) {
        return;
    }
    // The descriptor takes the handle over; descriptor 2 gets a duplicate of it.
    const int descriptor = _open_osfhandle(reinterpret_cast<intptr_t>(console), _O_TEXT);
    if (descriptor < 0) {
        CloseHandle(console);
        return;
    }
    if (descriptor != 2) {
        _dup2(descriptor, 2);
        _close(descriptor);
    }
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(2)));
}

void writeStandardError(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace vexospende
