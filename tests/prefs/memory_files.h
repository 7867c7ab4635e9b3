// Files held in memory behind the settings file layer, for rewrites that must be watched
// byte for byte or run many thousand times (the fuzz target). Builds on any system.
#pragma once

#include "prefs/entry_rewrite.h"

#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>

namespace prefs_test {

class MemoryFiles {
public:
    std::optional<std::string> get(const std::filesystem::path& path) const;
    void put(const std::filesystem::path& path, std::string bytes) { files_[path] = std::move(bytes); }

    // The file is there but reads fail, as for a file another program keeps open.
    void makeUnreadable(const std::filesystem::path& path) { unreadable_.insert(path); }
    // Replacing this file fails, as on a full disk.
    void makeUnwritable(const std::filesystem::path& path) { unwritable_.insert(path); }

    int replaceCount() const { return replaceCount_; }
    int readCount(const std::filesystem::path& path) const;

    // Calls that read and replace the files of this object; valid while it lives.
    vexo::SettingsFileCalls calls();

private:
    std::map<std::filesystem::path, std::string> files_;
    std::set<std::filesystem::path> unreadable_;
    std::set<std::filesystem::path> unwritable_;
    std::map<std::filesystem::path, int> reads_;
    int replaceCount_ = 0;
};

}  // namespace prefs_test
