// Standard error for a program without a console window of its own.
#pragma once

#include <string>

namespace vexospende {

// Makes the C runtime's stderr reach whoever can read it: the standard error handle the
// caller handed down (a redirect or a pipe), else the console the program was started
// from. With neither, messages go nowhere. Call once, before anything writes to stderr.
void connectStandardError();

// Writes the text to stderr at once.
void writeStandardError(const std::string& text);

}  // namespace vexospende
