// Reading a whole file as raw bytes, telling a missing file from one that is there but
// cannot be read (locked by another program, access denied, a directory).
#pragma once

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>

namespace vexo {

enum class FileState { Read, Missing, Unreadable };

struct FileBytes {
    FileState state = FileState::Missing;
    std::string bytes;  // empty unless state is Read
};

FileBytes readFileBytes(const std::filesystem::path& path);

// The size of the file, without opening it; nothing when there is no such file.
std::optional<std::uintmax_t> fileSize(const std::filesystem::path& path);

// The whole file, or nothing when it cannot be opened (an empty file is present and
// empty).
std::optional<std::string> readFile(const std::filesystem::path& path);

}  // namespace vexo
