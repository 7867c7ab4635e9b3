// What the shared settings file costs as it grows: reading a long value, the start-up read
// of the language and the zoom, and a zoom step, each beside reading and writing the same
// file once; and a zoom key while another program keeps the file open, which should cost
// next to nothing however large the file. Run under Wine like the tests; prints medians,
// asserts nothing.
//
//   settings_bench.exe [largest value in KiB]   (1024 when not given)
#include "bench/median_time.h"
#include "prefs/file_read.h"
#include "prefs/language.h"
#include "prefs/replace_file.h"
#include "prefs/settings_file.h"
#include "prefs/test_hooks.h"
#include "prefs/zoom.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using vexobench::kRepeats;
using vexobench::medianMs;

constexpr int kFileRepeats = 9;

std::string repeated(std::string_view piece, std::size_t bytes) {
    std::string text;
    text.reserve(bytes + piece.size());
    while (text.size() < bytes) text += piece;
    text.resize(bytes);
    return text;
}

std::string documentWith(const std::string& entries) {
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n" + entries +
           "  <VALUE name=\"language\" val=\"de\"/>\r\n  <VALUE name=\"zoom\" val=\"125\"/>\r\n</PROPERTIES>\r\n";
}

// A value that another product wrote: raw, so that reading it is the figure.
std::string longEntry(std::string_view piece, std::size_t bytes) {
    return "  <VALUE name=\"other.blob\" val=\"" + repeated(piece, bytes) + "\"/>\r\n";
}

std::string manyEntries(int count) {
    std::string entries;
    for (int i = 0; i < count; ++i) {
        const std::string n = std::to_string(i);
        entries += "  <VALUE name=\"other.product." + n + "\" val=\"value of " + n + "\"/>\r\n";
    }
    return entries;
}

double readMs(const std::string& document) {
    return medianMs([&] {
        vexo::SettingsFile store{std::filesystem::path()};
        store.parse(document);
    }, {}, kFileRepeats);
}

void printValueReads(std::size_t largestKiB) {
    std::printf("reading one value that another product wrote (median of %d)\n", kFileRepeats);
    std::printf("  %-9s %14s %14s %7s\n", "value", "\"&#\" pairs", "letters", "ratio");
    for (std::size_t kib = 64; kib <= largestKiB; kib *= 4) {
        const double pairs = readMs(documentWith(longEntry("&#", kib * 1024)));
        const double letters = readMs(documentWith(longEntry("abcdefgh", kib * 1024)));
        std::printf("  %5zu KiB %11.2f ms %11.2f ms %7.2f\n", kib, pairs, letters, pairs / letters);
    }
}

struct SettingsFileCase {
    const char* name;
    std::string document;
};

std::filesystem::path settingsFileIn(const std::filesystem::path& dir) { return dir / "plugins.settings"; }

double readWriteMs(const std::filesystem::path& file) {
    return medianMs([&] {
        const vexo::FileBytes bytes = vexo::readFileBytes(file);
        vexo::replaceFileContents(file, bytes.bytes);
    }, {}, kFileRepeats);
}

void printFileCosts(const std::filesystem::path& dir, const SettingsFileCase& c) {
    const std::filesystem::path file = settingsFileIn(dir);
    const auto reset = [&] {
        vexo::replaceFileContents(file, c.document);
        vexo::resetZoomForTesting();
    };
    reset();
    const double readWrite = readWriteMs(file);
    const double startUp = medianMs([&] {
        vexo::resetLanguageChoiceForTesting();
        vexo::resetZoomForTesting();
        vexo::currentLanguage();
        vexo::zoomPercent();
    }, reset, kFileRepeats);
    // Up from 125 and down again: every step writes the entry.
    int direction = 1;
    const double step = medianMs([&] {
        vexo::stepZoom(direction, 1.0f);
        direction = -direction;
    }, {}, kFileRepeats);
    std::printf("  %-28s %6.1f MiB %9.1f ms %9.1f ms %9.1f ms %7.2f\n", c.name,
                static_cast<double>(c.document.size()) / (1024.0 * 1024.0), readWrite, startUp, step,
                step / readWrite);
}

// Another program that reads the file the way most do: it shares reading only, so that
// while it keeps the file open the file can be neither replaced nor deleted.
class OtherReader {
public:
    explicit OtherReader(const std::filesystem::path& file)
        : handle_(CreateFileW(file.wstring().c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                              FILE_ATTRIBUTE_NORMAL, nullptr)) {}
    ~OtherReader() {
        if (holds()) CloseHandle(handle_);
    }
    OtherReader(const OtherReader&) = delete;
    OtherReader& operator=(const OtherReader&) = delete;

    bool holds() const { return handle_ != INVALID_HANDLE_VALUE; }

private:
    HANDLE handle_;
};

void printKeyWhileHeld(const std::filesystem::path& dir, const SettingsFileCase& c) {
    const std::filesystem::path file = settingsFileIn(dir);
    vexo::replaceFileContents(file, c.document);
    vexo::resetZoomForTesting();
    const double readWrite = readWriteMs(file);
    // The start-up read comes first, outside the figure: a key never pays for it.
    vexo::zoomPercent();
    double key = 0.0;
    bool held = false;
    {
        const OtherReader other(file);
        held = other.holds();
        int direction = 1;
        if (held) key = medianMs([&] {
            vexo::stepZoom(direction, 1.0f);
            direction = -direction;
        });
    }
    // The steps left waiting would otherwise be written into the next case's file.
    vexo::resetZoomForTesting();
    if (!held) {
        std::printf("  %-28s (the file could not be held open)\n", c.name);
        return;
    }
    std::printf("  %-28s %6.1f MiB %9.1f ms %9.3f ms %7.2f %%\n", c.name,
                static_cast<double>(c.document.size()) / (1024.0 * 1024.0), readWrite, key, 100.0 * key / readWrite);
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t largestKiB = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 1024;
    printValueReads(largestKiB);

    const std::filesystem::path dir = std::filesystem::temp_directory_path() / "vexo-settings-bench";
    std::filesystem::create_directories(dir);
    SetEnvironmentVariableW(L"VEXO_PLUGINS_SETTINGS_DIR", dir.wstring().c_str());
    SetEnvironmentVariableW(L"VEXO_LANGUAGE", nullptr);
    SetEnvironmentVariableW(L"VEXO_ZOOM", nullptr);

    std::printf("\nthe settings file on disk (median of %d): read and write it once, start-up read of\n"
                "language and zoom, one zoom step; ratio = zoom step / read and write once\n",
                kFileRepeats);
    std::printf("  %-28s %10s %12s %12s %12s %7s\n", "file", "size", "read+write", "start-up", "zoom step",
                "ratio");
    const SettingsFileCase cases[] = {
        {"1 MiB value of \"&#\" pairs", documentWith(longEntry("&#", largestKiB * 1024))},
        {"1 MiB value of letters", documentWith(longEntry("abcdefgh", largestKiB * 1024))},
        {"10 MiB, one long value", documentWith(longEntry("abcdefgh", 10 * 1024 * 1024))},
        {"190,000 entries", documentWith(manyEntries(190000))},
    };
    for (const SettingsFileCase& c : cases) printFileCosts(dir, c);

    std::printf("\na zoom key while another program has the file open, sharing reading only (key: median\n"
                "of %d, keys up and down in turn; read+write: median of %d); share = key / read and\n"
                "write once\n",
                kRepeats, kFileRepeats);
    std::printf("  %-28s %10s %12s %12s %9s\n", "file", "size", "read+write", "key, held", "share");
    // The other product's own file, not a settings document at all, is the one a key
    // would otherwise copy whole before writing.
    const SettingsFileCase heldCases[] = {
        {"10 MiB, one long value", documentWith(longEntry("abcdefgh", 10 * 1024 * 1024))},
        {"10 MiB, another format", repeated("abcdefgh", 10 * 1024 * 1024)},
    };
    for (const SettingsFileCase& c : heldCases) printKeyWhileHeld(dir, c);

    std::error_code ignored;
    std::filesystem::remove_all(dir, ignored);
    return 0;
}
