// The shell call behind shellOpen, reached through one table so that tests open nothing.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace vexospende {

struct ShellDriver {
    decltype(&::ShellExecuteW) execute;
    // Whether the shell is Wine's, whose limits differ from Windows'; null counts as Windows.
    bool (*underWine)();
};

// The table in use; it holds ShellExecuteW and the look-up of Wine until a test replaces it.
ShellDriver& shellDriver();

} // namespace vexospende
