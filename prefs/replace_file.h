// Replacing a file whole, so that a reader sees the old or the new contents, never a
// mixture, and a failed write never costs the old contents.
#pragma once

#include "prefs/wait_deadline.h"

#include <filesystem>
#include <string>

namespace vexo {

enum class ReplaceOutcome {
    Replaced,
    // Another program kept the file open: without sharing its deletion, or as a reader
    // that shares it and still makes the system refuse the replace. A refusal that waiting
    // will not mend is Busy too when both files can still be opened for deletion, for it
    // cannot be told from such a reader.
    Busy,
    Failed,  // anything else: the disk, rights, a bad name
};

// Writes the bytes to "<path>.tmp", flushes and closes it, and moves it over the path
// only when all of that succeeded; a move refused while another program has the file
// open is tried again until the deadline. On any failure the temporary file is removed
// and the file at the path is left as it was.
ReplaceOutcome replaceFile(const std::filesystem::path& path, const std::string& bytes, const WaitDeadline& deadline);

// Whether another program has the file open without sharing its deletion, so that a
// replace of it is refused for as long as it keeps it open. Reads nothing and waits for
// nothing.
bool heldOpenElsewhere(const std::filesystem::path& path);

// replaceFile, waiting about a second for readers; true when replaced.
bool replaceFileContents(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vexo
