// Writing the settings store, and single entries, back to the shared file under the
// file's lock.
#include "prefs/entry_rewrite.h"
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

const SettingsFileCalls& systemFileCalls() {
    static const SettingsFileCalls calls{readFileBytes, replaceFileContents};
    return calls;
}

bool SettingsFile::save() const {
    if (path_.empty()) return false;
    createParentDirectories(path_);
    const FileLock lock(path_);
    if (lock.busy()) return false;
    return replaceFileContents(path_, document());
}

bool storeSetting(const std::filesystem::path& path, const std::string& key, const std::string& value) {
    if (path.empty()) return false;
    createParentDirectories(path);
    // Taken before reading: another product's change made between our read and our
    // replace would otherwise be lost.
    const FileLock lock(path);
    if (lock.busy()) return false;
    return rewriteEntry(systemFileCalls(), path, key, value);
}

}  // namespace vexo
