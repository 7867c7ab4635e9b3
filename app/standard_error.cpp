// A program linked for the GUI subsystem gets no console, and the C runtime leaves stderr
// unconnected unless the caller passed a usable standard error handle. When there is none,
// the console of the starting process (a command prompt) is borrowed for our messages; it
// keeps its own prompt, since the shell does not wait for a GUI program.
#include "app/standard_error.h"

#include <windows.h>

#include <io.h>

#include <cstdio>

namespace vexospende {

namespace {

bool usable(HANDLE handle) {
    return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// True when the process now shares the console of the process that started it.
bool attachParentConsole() {
    if (AttachConsole(ATTACH_PARENT_PROCESS)) {
        return true;
    }
    // Denied means a console is attached already: Wine hands a GUI child its parent's.
    return GetLastError() == ERROR_ACCESS_DENIED;
}

}  // namespace

void connectStandardError() {
    // The C runtime connected stderr at start-up when the caller's handle was usable.
    if (usable(GetStdHandle(STD_ERROR_HANDLE))) {
        return;
    }
    if (!attachParentConsole()) {
        return;
    }
    // A runtime that found no handle at start-up may have cut the stream off from every
    // descriptor (Wine's msvcrt marks it -2), and freopen reopens only a stream that has one.
#if !defined(_UCRT)
    if (_fileno(stderr) < 0) {
        stderr->_file = 2;
    }
#endif
    if (std::freopen("CONOUT$", "w", stderr) == nullptr) {
        return;
    }
    std::setvbuf(stderr, nullptr, _IONBF, 0);
    SetStdHandle(STD_ERROR_HANDLE, reinterpret_cast<HANDLE>(_get_osfhandle(_fileno(stderr))));
}

void writeStandardError(const std::string& text) {
    std::fputs(text.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace vexospende
