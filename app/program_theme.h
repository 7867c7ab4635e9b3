// The colours, metrics and faces of the program's whole interface.
#pragma once

#include "toolkit/theme.h"

#include <memory>

namespace vexospende {

// The dark theme with the embedded regular and bold faces, which it creates if needed.
std::unique_ptr<vexo::Theme> programTheme();

}  // namespace vexospende
