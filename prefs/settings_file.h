// The settings store: the entries of the shared "plugins.settings" in the order in
// which they were first set, read from and written back to that file.
#pragma once

#include "prefs/entry_rewrite.h"
#include "prefs/settings_wait.h"
#include "prefs/settings_xml.h"

#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vexo {

// How SettingsFile::parse sees a text: the VALUE elements it reads, each from "<VALUE" to
// its first '>' included, and where the entries end (npos when they run to the end).
struct SettingsScan {
    std::vector<AttributeSpan> elements;
    std::size_t end = std::string::npos;
};

SettingsScan scanSettings(std::string_view text);

// Whether a VALUE element's name reads as the key.
bool elementNamesKey(std::string_view element, std::string_view key);

// The value that SettingsFile::parse gives the key, read without building a store: the
// value of the last element of that name, or nothing when none names it.
std::optional<std::string> settingValue(std::string_view text, std::string_view key);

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

    // Replaces the file with document(), under the file's lock; false without writing
    // when another program keeps the lock or the file busy past the usual wait. Entries
    // of the file that were not parsed into this store first are lost: to change one
    // entry of a shared file use storeSetting.
    bool save() const;

private:
    std::filesystem::path path_;
    std::map<std::string, std::string> values_;
    std::vector<std::string> order_;
};

// One setting line of the document: indentation, the element, CR LF.
std::string settingLine(const std::string& key, const std::string& value);

// What became of a write of one entry.
enum class StoreOutcome {
    Stored,  // the file holds the value
    Busy,    // another program kept the lock, the file or its copy past the deadline
    Failed,  // anything else: a file that cannot be read or replaced, rights, the disk
    Superseded,  // the file no longer held what the writer asked for: nothing was written
};

struct SettingWrite {
    StoreOutcome outcome = StoreOutcome::Failed;
    // Whether the file, as it was read, could only be replaced after a copy of it;
    // nothing when it was not read, or was Superseded.
    std::optional<bool> copyNeeded;
};

// Sets one entry of the settings file and keeps every byte the file holds (see
// rewriteEntry). The file is read, changed and replaced under its lock, so a change that
// another product makes meanwhile is not overwritten; while another program keeps the
// lock, the file or its copy busy past the deadline, nothing is written. `stillWanted`
// sees the text read under the lock and may turn the write down (Superseded): a writer
// that tries again later asks whether the file still holds what its first read found there.
SettingWrite writeSetting(const std::filesystem::path& path, const std::string& key, const std::string& value,
                          const WaitDeadline& deadline, const TextCheck& stillWanted = nullptr);

// writeSetting; true when the file holds the value afterwards.
bool storeSetting(const std::filesystem::path& path, const std::string& key, const std::string& value,
                  const WaitDeadline& deadline = usualSettingsDeadline());

// Whether another program keeps the settings file from being replaced at this moment: it
// holds the lock, or has the file, or with `withCopy` the copy of a damaged file, open
// without sharing its deletion. Reads nothing and waits for nothing, so a writer that
// waits for the file can ask at every pass of the main loop. What it finds may change at
// once: a writer still takes the lock and checks what it reads. A reader that shares the
// file's deletion cannot be seen, though the system may refuse a replace while it reads.
bool settingsHeldElsewhere(const std::filesystem::path& path, bool withCopy);

}  // namespace vexo
