// The settings store: the entries of the shared "plugins.settings" in the order in
// which they were first set, read from and written back to that file.
#pragma once

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace vexo {

class FileLock;

class SettingsFile {
public:
    explicit SettingsFile(std::filesystem::path path) : path_(std::move(path)) {}

    const std::filesystem::path& path() const { return path_; }
    const std::map<std::string, std::string>& values() const { return values_; }
    const std::vector<std::string>& order() const { return order_; }
    std::optional<std::string> value(const std::string& key) const;

    // A key set again keeps its first position.
    void set(const std::string& key, const std::string& value);

    // Adds every <VALUE name="..." val="..."> inside <PROPERTIES> of the text. A
    // tolerant scan, not an XML parser: what it cannot read is skipped.
    void parse(const std::string& text);

    // The whole document: declaration, empty line, one line per key, CR LF line ends.
    std::string document() const;

    // Replaces the file with document(), under the file's lock. Entries of the file
    // that were not parsed into this store first are lost: to change one entry of a
    // shared file use storeSetting.
    bool save() const;
    // The same for a caller that already holds the file's lock.
    bool save(const FileLock& held) const;

private:
    std::filesystem::path path_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> order_;
};

// Sets one entry of the settings file and keeps every entry the file holds. The file
// is read, changed and replaced under its lock, so a change that another product
// makes meanwhile is not overwritten. A file that exists but cannot be read is never
// replaced. True when the file holds the value afterwards.
bool storeSetting(const std::filesystem::path& path, const std::string& key, const std::string& value);

}  // namespace vexo
