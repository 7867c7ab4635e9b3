// Where the report files are saved and how one is written. Paths are UTF-8 here and UTF-16
// at the system calls, so a user folder outside the ANSI code page works and shows right.
#pragma once

#include <string>

namespace vexospende {

// `saveDir` when it is not empty; else VEXO_SPENDE_OUT when it is not empty; else the
// Documents folder of USERPROFILE when that folder exists, else USERPROFILE itself; else
// ".". Nothing is created.
std::string reportFolder(const std::string& saveDir);

// The folder and the stem joined by "/", unless the folder is empty or already ends in a
// separator.
std::string reportBasePath(const std::string& folder, const std::string& stem);

// Replaces the file with the bytes; true only once they are flushed and the file closed.
// A failed write leaves whatever was there before.
bool writeReportFile(const std::string& path, const std::string& bytes);

}  // namespace vexospende
