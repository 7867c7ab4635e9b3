// Implementation of the preference test helpers.
#include "prefs_test_support.h"

#include "prefs/file_calls.h"

#include <atomic>
#include <fstream>
#include <iterator>

namespace prefs_test {

std::wstring wide(const std::string& utf8) {
    // An empty input returns before the calls, which take the explicit length and so would be
    // given a zero length; otherwise the first call with no buffer returns the needed count of
    // UTF-16 units and the second fills a string of exactly that size.
    if (utf8.empty()) return {};
    const int n = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
    std::wstring out(static_cast<std::size_t>(n), L'\0');
    MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), out.data(), n);
    return out;
}

std::string utf8(const std::wstring& wide) {
    // Mirrors wide(): an empty input returns early, then a size query and a fill, with explicit
    // lengths so no terminator lands in the result.
    if (wide.empty()) return {};
    const int n =
        WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr, 0, nullptr, nullptr);
    std::string out(static_cast<std::size_t>(n), '\0');
    WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), out.data(), n, nullptr, nullptr);
    return out;
}

void setVariable(const std::string& name, const std::optional<std::string>& value) {
    // nullopt passes a null value pointer, which removes the variable.
    SetEnvironmentVariableW(wide(name).c_str(), value ? wide(*value).c_str() : nullptr);
}

namespace {

std::optional<std::wstring> currentValue(const std::string& name) {
    const std::wstring wideName = wide(name);
    // Asked with no buffer, the call returns the size with the terminator, so only an absent
    // variable gives 0; the second call returns the length without it, e.g. "de" gives 3 then 2,
    // and the resize drops the trailing null.
    const DWORD needed = GetEnvironmentVariableW(wideName.c_str(), nullptr, 0);
    if (needed == 0) return std::nullopt;
    std::wstring value(needed, L'\0');
    const DWORD length = GetEnvironmentVariableW(wideName.c_str(), value.data(), needed);
    value.resize(length);
    return value;
}

}  // namespace

ScopedEnvironment::~ScopedEnvironment() {
    // Restores in reverse order, so a name set twice ends with the value saved by its first set,
    // the one before this object touched it.
    for (auto it = saved_.rbegin(); it != saved_.rend(); ++it)
        SetEnvironmentVariableW(wide(it->first).c_str(), it->second ? it->second->c_str() : nullptr);
}

void ScopedEnvironment::set(const std::string& name, const std::optional<std::string>& value) {
    // Every call saves a snapshot, even for a name already saved; the reverse restore makes the
    // earliest one win.
    saved_.emplace_back(name, currentValue(name));
    setVariable(name, value);
}

void ScopedEnvironment::clearAll() {
    // Goes through set(), so each removed variable comes back when this object is destroyed.
    for (const char* name : kPreferenceVariables) set(name, std::nullopt);
}

TempDir::TempDir(const std::string& hint) {
    // The counter and the process id keep the names of folders apart within one process and
    // between processes running at once.
    static std::atomic<int> counter{0};
    std::error_code ec;
    const auto base = std::filesystem::temp_directory_path(ec);
    path_ = base / ("vexo-" + hint + "-" + std::to_string(GetCurrentProcessId()) + "-" + std::to_string(counter++));
    // Errors land in ec and are not reported: a leftover folder of the same name is wiped before
    // the fresh one is made.
    std::filesystem::remove_all(path_, ec);
    std::filesystem::create_directories(path_, ec);
}

TempDir::~TempDir() {
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
}

void writeBytes(const std::filesystem::path& path, const std::string& bytes) {
    // Truncation keeps an old longer file from leaving its tail; closing before the check makes a
    // failed flush show, and ASSERT_TRUE ends only this helper, not the calling test.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << bytes;
    out.close();
    ASSERT_TRUE(out) << "cannot write " << utf8(path.wstring());
}

std::optional<std::string> readBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    // nullopt only when the file cannot be opened; an existing empty file gives an empty string.
    if (!in) return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string settingsDocument(const std::vector<std::pair<std::string, std::string>>& entries) {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";
    // Keys and values go in unescaped, so callers pass escaped text; {"zoom","100"} gives the line
    // <VALUE name="zoom" val="100"/> with CRLF.
    for (const auto& [key, value] : entries) text += "  <VALUE name=\"" + key + "\" val=\"" + value + "\"/>\r\n";
    return text + "</PROPERTIES>\r\n";
}

SettingsTest::SettingsTest() {
    // env_ and dir_ are built before this body runs, so the folder already exists when its path is
    // set; clearing first leaves that variable the only one set.
    env_.clearAll();
    env_.set("VEXO_PLUGINS_SETTINGS_DIR", dir_.utf8Path());
    vexo::resetLanguageChoiceForTesting();
    vexo::resetZoomForTesting();
    vexo::resetSettingsWaitForTesting();
}

SettingsTest::~SettingsTest() {
    vexo::resetLanguageChoiceForTesting();
    vexo::resetZoomForTesting();
}

namespace {

std::wstring childExecutable() {
    wchar_t self[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, self, static_cast<DWORD>(std::size(self)));
    // prefs_child.exe is looked for beside the running test executable.
    return (std::filesystem::path(std::wstring(self, length)).parent_path() / L"prefs_child.exe").wstring();
}

}  // namespace

ChildProcess::ChildProcess(const std::vector<std::string>& arguments) {
    const std::wstring executable = childExecutable();
    std::wstring commandLine = L"\"" + executable + L"\"";
    // Each argument is quoted so paths with spaces stay one argument; the command line stays a
    // non-const string because CreateProcessW may write into it.
    for (const std::string& argument : arguments) commandLine += L" \"" + wide(argument) + L"\"";
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION info{};
    if (!CreateProcessW(executable.c_str(), commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                        &startup, &info))
        return;
    CloseHandle(info.hThread);
    process_ = info.hProcess;
}

ChildProcess::~ChildProcess() {
    if (!process_) return;
    // A zero timeout only checks: a child still running is killed and waited for before the handle
    // is closed.
    if (WaitForSingleObject(process_, 0) == WAIT_TIMEOUT) kill();
    CloseHandle(process_);
}

void ChildProcess::kill() {
    if (!process_) return;
    // Exit code 9 marks a killed child; the infinite wait returns only once the process has ended.
    TerminateProcess(process_, 9);
    WaitForSingleObject(process_, INFINITE);
}

std::optional<DWORD> ChildProcess::wait(DWORD milliseconds) {
    // nullopt both when no child started and when the time runs out.
    if (!process_ || WaitForSingleObject(process_, milliseconds) != WAIT_OBJECT_0) return std::nullopt;
    DWORD code = 0;
    GetExitCodeProcess(process_, &code);
    return code;
}

OpenHandle::OpenHandle(const std::filesystem::path& file, DWORD share)
    : handle_(CreateFileW(file.c_str(), GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr)) {}

void OpenHandle::close() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
    handle_ = INVALID_HANDLE_VALUE;
}

MoveCounter::MoveCounter() {
    count_ = 0;
    // count_ and next_ are static so the lambda, which captures nothing, converts to a plain
    // function pointer and can still reach them.
    next_ = vexo::fileCalls().moveFileEx;
    vexo::fileCalls().moveFileEx = [](LPCWSTR from, LPCWSTR to, DWORD flags) -> BOOL {
        ++count_;
        return next_(from, to, flags);
    };
}

MoveCounter::~MoveCounter() { vexo::fileCalls().moveFileEx = next_; }

bool waitUntilLockIsHeld(const std::filesystem::path& settingsFile, DWORD milliseconds) {
    // The lock lives on a sibling file, e.g. plugins.settings.lock.
    const std::wstring lockFile = settingsFile.wstring() + L".lock";
    for (DWORD waited = 0; waited < milliseconds; waited += 20) {
        HANDLE probe = CreateFileW(lockFile.c_str(), GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
        if (probe != INVALID_HANDLE_VALUE) {
            OVERLAPPED at{};
            // A one-byte exclusive lock tried without waiting: ERROR_LOCK_VIOLATION means another
            // handle holds it, and a lock the probe does get is released at once.
            const BOOL gotIt = LockFileEx(probe, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0, &at);
            const DWORD error = GetLastError();
            if (gotIt) UnlockFileEx(probe, 0, 1, 0, &at);
            CloseHandle(probe);
            if (!gotIt && error == ERROR_LOCK_VIOLATION) return true;
        }
        // waited counts only the sleeps, so 1000 ms allows 50 probes and the real time can run
        // longer.
        Sleep(20);
    }
    return false;
}

}  // namespace prefs_test
