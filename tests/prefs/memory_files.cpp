// The in-memory file layer.
#include "memory_files.h"

namespace prefs_test {

// The lookup does not count as a read and ignores the unreadable mark, so a test sees the stored
// bytes however the file is marked.
std::optional<std::string> MemoryFiles::get(const std::filesystem::path& path) const {
    const auto it = files_.find(path);
    if (it == files_.end()) return std::nullopt;
    return it->second;
}

// Counts every call of the read hook on this path, misses and refused reads included, since the
// count is raised before either check; zero for a path never read.
int MemoryFiles::readCount(const std::filesystem::path& path) const {
    const auto it = reads_.find(path);
    return it == reads_.end() ? 0 : it->second;
}

vexo::SettingsFileCalls MemoryFiles::calls() {
    vexo::SettingsFileCalls calls;
    calls.read = [this](const std::filesystem::path& path) {
        ++reads_[path];
        if (unreadable_.count(path)) return vexo::FileBytes{vexo::FileState::Unreadable, {}};
        const auto it = files_.find(path);
        if (it == files_.end()) return vexo::FileBytes{vexo::FileState::Missing, {}};
        return vexo::FileBytes{vexo::FileState::Read, it->second};
    };
    // Looks only at the stored bytes, so a file marked unreadable still reports its size.
    calls.size = [this](const std::filesystem::path& path) -> std::optional<std::uintmax_t> {
        const auto it = files_.find(path);
        if (it == files_.end()) return std::nullopt;
        return it->second.size();
    };
    calls.replace = [this](const std::filesystem::path& path, const std::string& bytes) {
        // A refused replace leaves the old bytes and replaceCount untouched; the count grows only
        // with stored writes.
        if (unwritable_.count(path)) return false;
        files_[path] = bytes;
        ++replaceCount_;
        return true;
    };
    return calls;
}

}  // namespace prefs_test
