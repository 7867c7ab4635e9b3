// Writing the settings store back to the shared file under the file's lock.
#include "prefs/file_lock.h"
#include "prefs/file_read.h"
#include "prefs/replace_file.h"
#include "prefs/settings_file.h"

#include <system_error>

namespace vexo {
namespace {

// The lock file lies beside the settings file, so the directory must exist first.
void createParentDirectories(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
}

}  // namespace

bool SettingsFile::save() const {
    if (path_.empty()) return false;
    createParentDirectories(path_);
    const FileLock lock(path_);
    return save(lock);
}

bool SettingsFile::save(const FileLock&) const {
    return replaceFileContents(path_, document());
}

bool storeSetting(const std::filesystem::path& path, const std::string& key, const std::string& value) {
    if (path.empty()) return false;
    createParentDirectories(path);
    const FileLock lock(path);
    const FileBytes current = readFileBytes(path);
    if (current.state == FileState::Unreadable) return false;

    SettingsFile store(path);
    store.parse(current.bytes);
    if (store.value(key) == value) return true;
    store.set(key, value);
    return store.save(lock);
}

}  // namespace vexo
