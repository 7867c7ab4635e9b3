// A second process for the preference tests: it holds the settings lock until it is
// killed, rewrites the file many times beside another writer, zooms as another copy of
// the program a moment after a file appears, reads the file as scanners do, counts up an
// entry of its own as another product would, or reports the display scale of its Wine
// prefix.
#include "prefs/display_scale.h"
#include "prefs/file_lock.h"
#include "prefs/file_read.h"
#include "prefs/language.h"
#include "prefs/replace_file.h"
#include "prefs/settings_file.h"
#include "prefs/settings_location.h"
#include "prefs/utf.h"
#include "prefs/zoom.h"

#include <windows.h>
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::vector<std::string> arguments() {
    int count = 0;
    LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
    std::vector<std::string> args;
    for (int i = 1; i < count; ++i) args.push_back(vexo::utf16ToUtf8(wide[i]).value_or(std::string()));
    LocalFree(wide);
    return args;
}

vexo::SettingsFile currentSettings() {
    vexo::SettingsFile store(vexo::settingsFilePath());
    if (const auto text = vexo::readFile(store.path())) store.parse(*text);
    return store;
}

// After each of its own writes the file must hold that write and every key that was
// there when the run began: a lost update would drop one of them.
int rewriteManyTimes(int count, const std::string& key, const std::vector<std::string>& values,
                     void (*write)(const std::string& value)) {
    const std::vector<std::string> keysAtStart = currentSettings().order();
    for (int i = 0; i < count; ++i) {
        const std::string& value = values[static_cast<std::size_t>(i) % values.size()];
        write(value);
        const vexo::SettingsFile now = currentSettings();
        if (now.value(key) != value) {
            std::fprintf(stderr, "round %d: %s is not %s\n", i, key.c_str(), value.c_str());
            return 1;
        }
        for (const std::string& known : keysAtStart) {
            if (!now.value(known)) {
                std::fprintf(stderr, "round %d: %s was lost\n", i, known.c_str());
                return 1;
            }
        }
    }
    return 0;
}

// A zoom key of another copy of the program, and its close: a step that finds the file
// busy waits, and the close writes it.
void storeZoom(const std::string& percent) {
    vexo::setZoom(std::stoi(percent), true);
    vexo::saveUnsavedZoom();
}

// Another product that writes its own counter under the lock, again and again with short
// pauses, until a file named "stop" appears beside the settings. Its exit code is the
// number of increments, which the file must hold at the end: a rewrite of ours that lost
// one of them would show.
int countUp(const std::filesystem::path& file) {
    const std::filesystem::path stop = file.parent_path() / "stop";
    constexpr char kCounter[] = "other.counter";
    int count = 0;
    while (!std::filesystem::exists(stop)) {
        {
            const vexo::FileLock lock(file, vexo::WaitDeadline(std::chrono::seconds(30)));
            if (!lock.locked()) return -1;
            vexo::SettingsFile store(file);
            store.parse(vexo::readFile(file).value_or(""));
            store.set(kCounter, std::to_string(std::stoi(store.value(kCounter).value_or("0")) + 1));
            if (!vexo::replaceFileContents(file, store.document())) return -1;
        }
        ++count;
        Sleep(5);
    }
    return count;
}

}  // namespace

int main() {
    const std::vector<std::string> args = arguments();
    // With a third argument, that file is created once the lock is held.
    if ((args.size() == 2 || args.size() == 3) && args[0] == "hold-lock") {
        const vexo::FileLock lock(vexo::pathFromUtf8(args[1]), vexo::WaitDeadline(std::chrono::seconds(30)));
        if (!lock.locked()) return 2;
        if (args.size() == 3 && !vexo::replaceFileContents(vexo::pathFromUtf8(args[2]), "held")) return 2;
        Sleep(INFINITE);
    }
    // A reader as scanners and the maker's products open the file, sharing its reading,
    // writing and deletion: HELD is created once it has the file open, and it lets go once
    // LEAVE appears.
    if (args.size() == 4 && args[0] == "read-shared") {
        HANDLE file = CreateFileW(vexo::pathFromUtf8(args[1]).c_str(), GENERIC_READ,
                                  FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0,
                                  nullptr);
        if (file == INVALID_HANDLE_VALUE || !vexo::replaceFileContents(vexo::pathFromUtf8(args[2]), "held")) return 2;
        while (!std::filesystem::exists(vexo::pathFromUtf8(args[3]))) Sleep(1);
        CloseHandle(file);
        return 0;
    }
    if (args.size() == 2 && args[0] == "count-up") return countUp(vexo::pathFromUtf8(args[1]));
    if (args.size() == 2 && args[0] == "set-language") {
        return rewriteManyTimes(std::stoi(args[1]), "language", {"de", "fr"},
                                [](const std::string& code) { vexo::setLanguage(code, true); });
    }
    if (args.size() == 2 && args[0] == "set-zoom") {
        return rewriteManyTimes(std::stoi(args[1]), "zoom", {"150", "125"}, storeZoom);
    }
    // With a fourth argument, that file is created once the child waits for GO, which
    // Wine may take a second or more to reach.
    if ((args.size() == 3 || args.size() == 4) && args[0] == "set-zoom-on") {
        const std::filesystem::path go = vexo::pathFromUtf8(args[1]);
        vexo::zoomPercent();  // read at start, as the program does
        if (args.size() == 4 && !vexo::replaceFileContents(vexo::pathFromUtf8(args[3]), "ready")) return 2;
        while (!std::filesystem::exists(go)) Sleep(1);
        // A key a moment after the release: a step that waited for it must be in by then.
        Sleep(50);
        storeZoom(args[2]);
        return 0;
    }
    if (args.size() == 1 && args[0] == "print-dpi-scale") {
        std::printf("%.2f\n", static_cast<double>(vexo::systemDpiScale()));
        return 0;
    }
    std::fprintf(stderr, "prefs_child: hold-lock PATH [HELD] | set-language N | set-zoom N | "
                         "set-zoom-on GO PERCENT [READY] | read-shared PATH HELD LEAVE | count-up PATH | "
                         "print-dpi-scale\n");
    return 64;
}
