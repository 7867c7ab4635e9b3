// The system display scale: the system's dots per inch over 96, to the nearest quarter.
#pragma once

namespace vexo {

// 1.0 to 3.0 in quarter steps.
float systemDpiScale();

// floor(x * 4 + 0.5) / 4, at least 1.0.
float roundToQuarterScale(float x);

// The two ways of asking the system for its dots per inch, in one table so that tests
// can give any value; 0 means "not available".
struct DpiCalls {
    unsigned (*systemDpi)();  // GetDpiForSystem, where the system has it
    int (*screenDpi)();       // LOGPIXELSX of the screen's device context
};

DpiCalls& dpiCalls();

}  // namespace vexo
