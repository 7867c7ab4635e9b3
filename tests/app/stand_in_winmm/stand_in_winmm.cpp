// A test-only stand-in for the system's winmm.dll: MIDI inputs that exist only in a script.
// The end-to-end tests load it into the real program (WINEDLLOVERRIDES=winmm=n,b with this
// file beside the executable); every winmm function it does not define is forwarded to a
// renamed copy of Wine's own winmm.
//
// The script is the text file named by VEXO_TEST_MIDI_SCRIPT, one command a line:
//   input <name>        an input the system lists, in the order of these lines
//   send <hex> [..]     one short message of 1 to 3 bytes to every started input
//   sleep <ms>          a pause before the next line
//   # ...               a comment
// The exports are named in the generated .def file. The inputs are read anew at every
// listing. A player thread, started by the first open, follows the file like `tail -f`, so a
// test can append messages while the program runs; it sleeps while the file stays unchanged.
// When VEXO_TEST_MIDI_LOG names a file, listings, opens, closes and delivered messages are
// appended to it, so a test knows what the program asked for and when its messages arrived.
// The functions are defined here, not imported: winmm's headers must not mark them dllimport.
#define _WINMM_
#include <windows.h>
#include <mmsystem.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <cwchar>
#include <mutex>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct OpenInput {
    bool open = false;
    bool started = false;
    UINT deviceId = 0;
    DWORD_PTR callback = 0;
    DWORD_PTR instance = 0;
    DWORD startTick = 0;
};

constexpr int kMaxOpen = 16;
constexpr std::uintptr_t kHandleBase = 0x4d490000;
constexpr DWORD kPollMs = 10;

std::mutex inputsMutex;
OpenInput inputs[kMaxOpen];
bool playerStarted = false;

std::wstring environmentValue(const wchar_t* name) {
    wchar_t buffer[1024];
    const DWORD length = GetEnvironmentVariableW(name, buffer, 1024);
    return length > 0 && length < 1024 ? std::wstring(buffer, length) : std::wstring();
}

// The script's lines so far; a last line without its line end is not yet complete.
std::vector<std::string> scriptLines() {
    const std::wstring path = environmentValue(L"VEXO_TEST_MIDI_SCRIPT");
    std::vector<std::string> lines;
    if (path.empty()) {
        return lines;
    }
    HANDLE file = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return lines;
    }
    std::string text;
    char chunk[4096];
    DWORD got = 0;
    while (ReadFile(file, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        text.append(chunk, got);
    }
    CloseHandle(file);
    std::size_t start = 0;
    for (std::size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        std::string line = text.substr(start, end - start);
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        lines.push_back(line);
        start = end + 1;
    }
    return lines;
}

bool startsWith(const std::string& line, const char* word) {
    const std::size_t n = std::strlen(word);
    return line.compare(0, n, word) == 0 && line.size() > n && line[n] == ' ';
}

std::vector<std::wstring> inputNames() {
    std::vector<std::wstring> names;
    for (const std::string& line : scriptLines()) {
        if (!startsWith(line, "input")) {
            continue;
        }
        const std::string name = line.substr(6);
        const int size = MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), nullptr, 0);
        std::wstring wide(static_cast<std::size_t>(size > 0 ? size : 0), L'\0');
        MultiByteToWideChar(CP_UTF8, 0, name.data(), static_cast<int>(name.size()), wide.data(), size);
        names.push_back(wide);
    }
    return names;
}

void log(const std::string& text) {
    const std::wstring path = environmentValue(L"VEXO_TEST_MIDI_LOG");
    if (path.empty()) {
        return;
    }
    HANDLE file = CreateFileW(path.c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                              OPEN_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;
    }
    const std::string line = text + "\n";
    DWORD written = 0;
    WriteFile(file, line.data(), static_cast<DWORD>(line.size()), &written, nullptr);
    CloseHandle(file);
}

void notify(const OpenInput& input, UINT message, DWORD_PTR param1, DWORD_PTR param2) {
    if (input.callback == 0) {
        return;
    }
    auto* callback = reinterpret_cast<LPMIDICALLBACK>(input.callback);
    callback(nullptr, message, input.instance, param1, param2);
}

OpenInput* inputOf(HMIDIIN handle) {
    const std::uintptr_t index = reinterpret_cast<std::uintptr_t>(handle) - kHandleBase;
    if (index >= kMaxOpen || !inputs[index].open) {
        return nullptr;
    }
    return &inputs[index];
}

// Hands one message to every started input, on this thread, as a driver does.
void deliver(DWORD packed, const std::string& text) {
    std::lock_guard<std::mutex> lock(inputsMutex);
    for (int i = 0; i < kMaxOpen; ++i) {
        OpenInput& input = inputs[i];
        if (input.open && input.started) {
            notify(input, MIM_DATA, packed, GetTickCount() - input.startTick);
            log("data " + text);
        }
    }
}

bool parseSend(const std::string& line, DWORD& packed) {
    std::istringstream words(line.substr(5));
    packed = 0;
    int count = 0;
    std::string word;
    while (words >> word) {
        char* end = nullptr;
        const unsigned long value = std::strtoul(word.c_str(), &end, 16);
        if (*end != '\0' || value > 0xff || count == 3) {
            return false;
        }
        packed |= value << (8 * count);
        ++count;
    }
    return count > 0;
}

// A handle that is signalled when a file of the script's folder is written, so that a silent
// script costs nothing; invalid when the folder cannot be watched.
HANDLE watchScriptFolder() {
    std::wstring folder = environmentValue(L"VEXO_TEST_MIDI_SCRIPT");
    const std::size_t slash = folder.find_last_of(L"\\/");
    folder = slash == std::wstring::npos ? std::wstring(L".") : folder.substr(0, slash + 1);
    return FindFirstChangeNotificationW(folder.c_str(), FALSE,
                                        FILE_NOTIFY_CHANGE_SIZE | FILE_NOTIFY_CHANGE_LAST_WRITE);
}

// Waits for the script to grow: on a change of its folder, or after a short poll when the
// folder cannot be watched. A change that comes while the lines are read is not lost: the
// watch is renewed before they are read.
void waitForScript(HANDLE change) {
    if (change == INVALID_HANDLE_VALUE) {
        Sleep(kPollMs);
        return;
    }
    WaitForSingleObject(change, INFINITE);
    FindNextChangeNotification(change);
}

DWORD WINAPI play(void*) {
    const HANDLE change = watchScriptFolder();
    std::size_t next = 0;
    for (;;) {
        const std::vector<std::string> lines = scriptLines();
        for (; next < lines.size(); ++next) {
            const std::string& line = lines[next];
            DWORD packed = 0;
            if (startsWith(line, "send") && parseSend(line, packed)) {
                deliver(packed, line.substr(5));
            } else if (startsWith(line, "sleep")) {
                Sleep(static_cast<DWORD>(std::strtoul(line.c_str() + 6, nullptr, 10)));
            }
        }
        waitForScript(change);
    }
}

MMRESULT setStarted(HMIDIIN handle, bool started) {
    std::lock_guard<std::mutex> lock(inputsMutex);
    OpenInput* input = inputOf(handle);
    if (input == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    input->started = started;
    input->startTick = started ? GetTickCount() : input->startTick;
    return MMSYSERR_NOERROR;
}

std::string utf8(const std::wstring& text) {
    const int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr, 0,
                                         nullptr, nullptr);
    std::string out(static_cast<std::size_t>(size > 0 ? size : 0), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), out.data(), size, nullptr, nullptr);
    return out;
}

}  // namespace

extern "C" {

UINT WINAPI midiInGetNumDevs() {
    log("list");
    return static_cast<UINT>(inputNames().size());
}

MMRESULT WINAPI midiInGetDevCapsW(UINT_PTR deviceId, LPMIDIINCAPSW caps, UINT size) {
    const std::vector<std::wstring> names = inputNames();
    if (deviceId >= names.size()) {
        return MMSYSERR_BADDEVICEID;
    }
    if (caps == nullptr || size < sizeof(MIDIINCAPSW)) {
        return MMSYSERR_INVALPARAM;
    }
    std::memset(caps, 0, sizeof(MIDIINCAPSW));
    caps->vDriverVersion = 0x0100;
    wcsncpy(caps->szPname, names[deviceId].c_str(), MAXPNAMELEN - 1);
    return MMSYSERR_NOERROR;
}

MMRESULT WINAPI midiInOpen(LPHMIDIIN handle, UINT deviceId, DWORD_PTR callback,
                                                 DWORD_PTR instance, DWORD flags) {
    const std::vector<std::wstring> names = inputNames();
    if (handle == nullptr) {
        return MMSYSERR_INVALPARAM;
    }
    if (deviceId >= names.size()) {
        return MMSYSERR_BADDEVICEID;
    }
    const DWORD kind = flags & CALLBACK_TYPEMASK;
    if (kind != CALLBACK_FUNCTION && kind != CALLBACK_NULL) {
        return MMSYSERR_INVALFLAG;
    }
    std::lock_guard<std::mutex> lock(inputsMutex);
    for (int i = 0; i < kMaxOpen; ++i) {
        if (!inputs[i].open) {
            inputs[i] = OpenInput{true, false, deviceId, kind == CALLBACK_FUNCTION ? callback : 0, instance, 0};
            *handle = reinterpret_cast<HMIDIIN>(kHandleBase + i);
            notify(inputs[i], MIM_OPEN, 0, 0);
            log("open " + utf8(names[deviceId]));
            if (!playerStarted) {
                HANDLE thread = CreateThread(nullptr, 0, play, nullptr, 0, nullptr);
                playerStarted = thread != nullptr;
                if (thread != nullptr) {
                    CloseHandle(thread);
                }
            }
            return MMSYSERR_NOERROR;
        }
    }
    return MMSYSERR_ALLOCATED;
}

MMRESULT WINAPI midiInStart(HMIDIIN handle) {
    return setStarted(handle, true);
}

MMRESULT WINAPI midiInStop(HMIDIIN handle) {
    return setStarted(handle, false);
}

MMRESULT WINAPI midiInReset(HMIDIIN handle) {
    return midiInStop(handle);
}

// Taking the lock waits for a delivery in progress: after this no callback comes.
MMRESULT WINAPI midiInClose(HMIDIIN handle) {
    std::lock_guard<std::mutex> lock(inputsMutex);
    OpenInput* input = inputOf(handle);
    if (input == nullptr) {
        return MMSYSERR_INVALHANDLE;
    }
    notify(*input, MIM_CLOSE, 0, 0);
    const std::vector<std::wstring> names = inputNames();
    log("close " + (input->deviceId < names.size() ? utf8(names[input->deviceId]) : std::string()));
    *input = OpenInput{};
    return MMSYSERR_NOERROR;
}

}  // extern "C"
