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

// Replaces the settings file or its copy, waiting no longer than the write's deadline.
// What it finds is remembered for the writes that follow: a busy file or copy makes them
// brief, and only a replace of the settings file itself ends that, since the copy says
// nothing of whether the file can be replaced.
ReplaceOutcome replaceSettingsFile(const std::filesystem::path& settings, const std::filesystem::path& path,
                                   const std::string& bytes, const WaitDeadline& deadline) {
    const ReplaceOutcome outcome = replaceFile(path, bytes, deadline);
    if (outcome == ReplaceOutcome::Busy) noteSettingsBusy();
    if (outcome == ReplaceOutcome::Replaced && path == settings) noteSettingsWritten();
    return outcome;
}

}  // namespace

bool SettingsFile::save() const {
    if (path_.empty()) return false;
    createParentDirectories(path_);
    const WaitDeadline deadline = usualSettingsDeadline();
    const FileLock lock(path_, deadline);
    if (lock.busy()) return false;
    return replaceSettingsFile(path_, path_, document(), deadline) == ReplaceOutcome::Replaced;
}

SettingWrite writeSetting(const std::filesystem::path& path, const std::string& key, const std::string& value,
                          const WaitDeadline& deadline, const TextCheck& stillWanted) {
    if (path.empty()) return {};
    createParentDirectories(path);
    // Taken before reading: another product's change made between our read and our
    // replace would otherwise be lost.
    const FileLock lock(path, deadline);
    if (lock.busy()) return {StoreOutcome::Busy, std::nullopt};
    bool busy = false;
    SettingsFileCalls calls;
    calls.read = [&](const std::filesystem::path& target) {
        FileBytes bytes = readFileBytes(target);
        // A program that keeps the file open without sharing it keeps it busy, too.
        if (bytes.state == FileState::Unreadable && heldOpenElsewhere(target)) {
            busy = true;
            noteSettingsBusy();
        }
        return bytes;
    };
    calls.size = fileSize;
    calls.replace = [&](const std::filesystem::path& target, const std::string& bytes) {
        const ReplaceOutcome outcome = replaceSettingsFile(path, target, bytes, deadline);
        busy = busy || outcome == ReplaceOutcome::Busy;
        return outcome == ReplaceOutcome::Replaced;
    };
    const Rewrite rewrite = rewriteEntry(calls, path, key, value, stillWanted);
    const StoreOutcome outcome = rewrite.stored       ? StoreOutcome::Stored
                                 : rewrite.superseded ? StoreOutcome::Superseded
                                 : busy               ? StoreOutcome::Busy
                                                      : StoreOutcome::Failed;
    return {outcome, rewrite.copyNeeded};
}

bool storeSetting(const std::filesystem::path& path, const std::string& key, const std::string& value,
                  const WaitDeadline& deadline) {
    return writeSetting(path, key, value, deadline).outcome == StoreOutcome::Stored;
}

bool settingsHeldElsewhere(const std::filesystem::path& path, bool withCopy) {
    // The files are looked at under the lock: Wine refuses to replace a file that is open
    // at all, so a look must not coincide with another product's replace, which the
    // maker's products make under the lock only. The copy comes first: while it is held
    // the file is not opened at all, for each open of it for deletion turns away another
    // program that opens it sharing only its reading.
    const FileLock lock(path, WaitDeadline(WaitDeadline::Clock::duration::zero()));
    if (lock.busy()) return true;
    return (withCopy && heldOpenElsewhere(backupPath(path))) || heldOpenElsewhere(path);
}

}  // namespace vexo
