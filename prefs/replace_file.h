// Replacing a file whole, so that a reader sees the old or the new contents, never a
// mixture, and a failed write never costs the old contents.
#pragma once

#include <filesystem>
#include <string>

namespace vexo {

// Writes the bytes to "<path>.tmp", flushes and closes it, and moves it over the path
// only when all of that succeeded. On any failure the temporary file is removed, the
// file at the path is left as it was, and the result is false.
bool replaceFileContents(const std::filesystem::path& path, const std::string& bytes);

}  // namespace vexo
