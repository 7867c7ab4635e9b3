// Writing the settings store, and single entries, back to the shared file under the
// file's lock.
#include "prefs/entry_rewrite.h"
#include "prefs/file_lock.h"
#include "prefs/file_read.h"
#include "prefs/replace_file.h"
#include "prefs/settings_file.h"
#include "prefs/settings_wait.h"

#include <system_error>

namespace vexo {
namespace {

// The lock file lies beside the settings file, so the directory must exist first.
void createParentDirectories(const std::filesystem::path& path) {
    std::error_code ec;
    std::filesystem::create_directories(path.parent_path(), ec);
}

// Replaces a file of the settings (the file or its copy) and remembers whether another
// program kept it busy, so that the next writes do not wait for it again at once.
bool replaceSettingsFile(const std::filesystem::path& path, const std::string& bytes) {
    const ReplaceOutcome outcome = replaceFile(path, bytes, mayWaitForSettings());
    if (outcome == ReplaceOutcome::Busy) noteSettingsBusy();
    if (outcome == ReplaceOutcome::Replaced) noteSettingsWritten();
    return outcome == ReplaceOutcome::Replaced;
}

}  // namespace

const SettingsFileCalls& systemFileCalls() {
    static const SettingsFileCalls calls{readFileBytes, replaceSettingsFile};
    return calls;
}

bool SettingsFile::save() const {
    if (path_.empty()) return false;
    createParentDirectories(path_);
    const FileLock lock(path_);
    if (lock.busy()) return false;
    return replaceSettingsFile(path_, document());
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
