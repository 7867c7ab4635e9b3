// The shell call behind shellOpen, reached through one table so that tests open nothing.
#pragma once

#include <windows.h>
#include <shellapi.h>

namespace vexospende {

struct ShellDriver {
    decltype(&::ShellExecuteW) execute;
};

// The table in use; it holds ShellExecuteW until a test replaces it.
ShellDriver& shellDriver();

} // namespace vexospende
