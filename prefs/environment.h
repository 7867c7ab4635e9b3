// Reading the process environment as UTF-8.
#pragma once

#include <string>

namespace vexo {

// The variable's value as UTF-8; empty when it is unset. The value is read in UTF-16
// because the narrow runtime hands out the ANSI code page, which would turn a profile
// folder such as "café" into bytes that are not UTF-8. A value that is not valid
// UTF-16 counts as unset.
std::string getEnv(const char* name);

}  // namespace vexo
