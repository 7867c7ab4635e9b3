// Helpers for the preference tests: a pinned environment, a private settings folder,
// raw file access and child processes of prefs_child.exe.
#pragma once

#include "prefs/test_hooks.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace prefs_test {

// Every variable the preferences read. Wine passes the Unix LANG, LC_*, LANGUAGE,
// XDG_CONFIG_HOME and HOME through, so a test that leaves one alone tests the machine.
inline const char* const kPreferenceVariables[] = {
    "VEXO_PLUGINS_SETTINGS_DIR", "XDG_CONFIG_HOME", "APPDATA",     "LOCALAPPDATA", "USERPROFILE",
    "HOMEDRIVE",                 "HOMEPATH",        "HOME",        "VEXO_LANGUAGE", "LC_ALL",
    "LC_MESSAGES",               "LANG",            "LANGUAGE",    "VEXO_ZOOM",
};

std::wstring wide(const std::string& utf8);
std::string utf8(const std::wstring& wide);

// Sets (or with nullopt removes) a variable in the process environment.
void setVariable(const std::string& name, const std::optional<std::string>& value);

// Restores every variable it changed when it goes away.
class ScopedEnvironment {
public:
    ScopedEnvironment() = default;
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;
    ~ScopedEnvironment();

    void set(const std::string& name, const std::optional<std::string>& value);
    void clearAll();  // removes every preference variable

private:
    std::vector<std::pair<std::string, std::optional<std::wstring>>> saved_;
};

// A fresh folder under the system's temporary folder, removed with its contents.
class TempDir {
public:
    explicit TempDir(const std::string& hint = "prefs");
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    ~TempDir();

    const std::filesystem::path& path() const { return path_; }
    std::string utf8Path() const { return utf8(path_.wstring()); }

private:
    std::filesystem::path path_;
};

void writeBytes(const std::filesystem::path& path, const std::string& bytes);
std::optional<std::string> readBytes(const std::filesystem::path& path);

// A settings document as this program lays it out.
std::string settingsDocument(const std::vector<std::pair<std::string, std::string>>& entries);

// Every preference variable cleared, VEXO_PLUGINS_SETTINGS_DIR naming a private folder,
// and the language and zoom choices reset.
class SettingsTest : public ::testing::Test {
protected:
    SettingsTest();
    ~SettingsTest() override;

    std::filesystem::path settingsFile() const { return dir_.path() / "plugins.settings"; }

    ScopedEnvironment env_;
    TempDir dir_;
};

// A running prefs_child.exe, killed if still running when it goes away.
class ChildProcess {
public:
    explicit ChildProcess(const std::vector<std::string>& arguments);
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;
    ~ChildProcess();

    bool started() const { return process_ != nullptr; }
    void kill();
    // The exit code, or nothing when the child did not end in time.
    std::optional<DWORD> wait(DWORD milliseconds);

private:
    HANDLE process_ = nullptr;
};

// A handle on a file that another program keeps, reading it with the given sharing, until
// it lets go.
class OpenHandle {
public:
    OpenHandle(const std::filesystem::path& file, DWORD share);
    OpenHandle(const OpenHandle&) = delete;
    OpenHandle& operator=(const OpenHandle&) = delete;
    ~OpenHandle() { close(); }

    bool open() const { return handle_ != INVALID_HANDLE_VALUE; }
    void close();

private:
    HANDLE handle_;
};

// Counts the replacing moves tried while it lives, handing each to the call in use before
// (the system's, or one a test put there to refuse moves).
class MoveCounter {
public:
    MoveCounter();
    MoveCounter(const MoveCounter&) = delete;
    MoveCounter& operator=(const MoveCounter&) = delete;
    ~MoveCounter();

    int count() const { return count_; }

private:
    static inline int count_ = 0;
    static inline decltype(&::MoveFileExW) next_ = nullptr;
};

// True once some other handle holds the settings file's lock (polls until the timeout).
bool waitUntilLockIsHeld(const std::filesystem::path& settingsFile, DWORD milliseconds);

}  // namespace prefs_test
