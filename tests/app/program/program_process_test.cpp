// The real executable as a Windows parent sees it: its messages on standard error through an
// inherited handle and through the parent's console, and the resources it carries.
#include "app/brand/icons.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace {

// The empty wide literal in front of VEXO_PROGRAM_EXE makes the concatenated path a wide string,
// so that macro must expand to a string literal naming the executable.
const wchar_t* const kProgram = L"" VEXO_PROGRAM_EXE;

// Holds the result of one run. exitCode starts at 0xffffffff, so a run that never started shows no
// real exit code, and ended becomes true only if the process ended within the wait.
struct Finished {
    DWORD exitCode = 0xffffffff;
    bool ended = false;
};

// Starts the program with the given arguments and the three standard handles as given.
Finished runProgram(const std::wstring& arguments, HANDLE standardError, bool inheritHandles) {
    // The program path is quoted because the child builds its arguments from this line. Without
    // the quotes, a path with blanks would split into several arguments.
    std::wstring commandLine = L"\"" + std::wstring(kProgram) + L"\" " + arguments;
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    // With STARTF_USESTDHANDLES the child takes all three standard handles from startup. Input and
    // output stay null here, so standard error is the only handle given.
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = standardError;
    PROCESS_INFORMATION process{};
    Finished finished;
    // CreateProcessW may write into the command-line buffer, which is why it gets the string's
    // mutable data. inheritHandles decides whether inheritable handles, such as the pipe's write
    // end, reach the child.
    if (!CreateProcessW(kProgram, commandLine.data(), nullptr, nullptr, inheritHandles, 0, nullptr, nullptr,
                        &startup, &process)) {
        ADD_FAILURE() << "cannot start the program: error " << GetLastError();
        return finished;
    }
    // The wait lasts at most 60 seconds. If it times out, ended stays false and the test fails on
    // it.
    finished.ended = WaitForSingleObject(process.hProcess, 60000) == WAIT_OBJECT_0;
    GetExitCodeProcess(process.hProcess, &finished.exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return finished;
}

TEST(ProgramProcess, MessageReachesAnInheritedStandardError) {
    SECURITY_ATTRIBUTES inheritable{sizeof inheritable, nullptr, TRUE};
    HANDLE readEnd = nullptr;
    HANDLE writeEnd = nullptr;
    ASSERT_TRUE(CreatePipe(&readEnd, &writeEnd, &inheritable, 0));
    // Only the write end is meant to reach the child, so the read end is made non-inheritable.
    SetHandleInformation(readEnd, HANDLE_FLAG_INHERIT, 0);

    const Finished finished = runProgram(L"--run-ms 300 --verbose", writeEnd, true);
    // After the parent's write end is closed, the child's copy is the only writer left. Once the
    // child's output has been read, ReadFile then reports the end of the pipe instead of waiting
    // for more.
    CloseHandle(writeEnd);
    std::string text;
    char chunk[256];
    DWORD got = 0;
    // The loop stops when ReadFile fails, which happens once all writers are closed, or when it
    // returns zero bytes.
    while (ReadFile(readEnd, chunk, sizeof chunk, &got, nullptr) && got > 0) {
        text.append(chunk, got);
    }
    CloseHandle(readEnd);

    ASSERT_TRUE(finished.ended);
    EXPECT_EQ(finished.exitCode, 2u);
    // Standard error is a text stream: its line end is the system's.
    EXPECT_EQ(text, "vexo-controller-spende: unknown argument --verbose\r\n");
}

// Reads the visible lines of this process's console.
std::wstring consoleText() {
    // CONOUT$ opens this process's active console screen buffer even when the standard handles
    // point elsewhere. Reading characters back needs GENERIC_READ.
    HANDLE screen = CreateFileW(L"CONOUT$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, 0, nullptr);
    if (screen == INVALID_HANDLE_VALUE) {
        return {};
    }
    CONSOLE_SCREEN_BUFFER_INFO info{};
    std::wstring text;
    if (GetConsoleScreenBufferInfo(screen, &info)) {
        const SHORT width = info.dwSize.X;
        std::vector<wchar_t> row(static_cast<std::size_t>(width));
        // Reads every row from the top down to the cursor's row, the last one written. Each row
        // comes back blank-padded to the buffer's width. If a row is all blanks, find_last_not_of
        // returns npos, and npos + 1 wraps to 0, so the whole row is erased.
        for (SHORT y = 0; y <= info.dwCursorPosition.Y; ++y) {
            DWORD read = 0;
            if (ReadConsoleOutputCharacterW(screen, row.data(), width, COORD{0, y}, &read)) {
                std::wstring line(row.data(), read);
                line.erase(line.find_last_not_of(L' ') + 1);
                text += line + L"\n";
            }
        }
    }
    CloseHandle(screen);
    return text;
}

TEST(ProgramProcess, MessageReachesTheConsoleItWasStartedFrom) {
    // The parent owns a console of its own and hands the program no standard error at all,
    // as a command prompt does for a program without a console.
    const HANDLE savedError = GetStdHandle(STD_ERROR_HANDLE);
    const HANDLE savedOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    const HANDLE savedInput = GetStdHandle(STD_INPUT_HANDLE);
    // Freeing the console and allocating a new one gives a screen buffer that holds only this
    // run's text. AllocConsole also changes the standard handles, so the saved ones are restored
    // afterwards.
    FreeConsole();
    ASSERT_TRUE(AllocConsole());

    // The child gets a null standard error and no inherited handles, so its message can only
    // appear through the console the parent owns.
    const Finished finished = runProgram(L"--run-ms 300 --loud", nullptr, false);
    // The console is read before FreeConsole, because after that it is no longer this process's
    // console.
    const std::wstring text = consoleText();

    FreeConsole();
    SetStdHandle(STD_ERROR_HANDLE, savedError);
    SetStdHandle(STD_OUTPUT_HANDLE, savedOutput);
    SetStdHandle(STD_INPUT_HANDLE, savedInput);

    ASSERT_TRUE(finished.ended);
    EXPECT_EQ(finished.exitCode, 2u);
    EXPECT_NE(text.find(L"vexo-controller-spende: unknown argument --loud\n"), std::wstring::npos)
        << "console holds: " << std::string(text.begin(), text.end());
}

// Each test loads the executable as a data file and image resource, so its resources can be read
// without running its code. TearDown frees the module again.
class ProgramResources : public testing::Test {
  protected:
    void SetUp() override {
        module = LoadLibraryExW(kProgram, nullptr, LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE);
        ASSERT_NE(module, nullptr) << "error " << GetLastError();
    }
    void TearDown() override {
        if (module != nullptr) {
            FreeLibrary(module);
        }
    }

    // Returns a copy of the resource's bytes, or an empty vector if it is missing or cannot be
    // locked. Because it is a copy, it stays valid after the module is freed.
    std::vector<std::uint8_t> resource(LPCWSTR name, LPCWSTR type) const {
        HRSRC found = FindResourceW(module, name, type);
        if (found == nullptr) {
            return {};
        }
        HGLOBAL loaded = LoadResource(module, found);
        const auto* bytes = static_cast<const std::uint8_t*>(LockResource(loaded));
        return bytes == nullptr ? std::vector<std::uint8_t>()
                                : std::vector<std::uint8_t>(bytes, bytes + SizeofResource(module, found));
    }

    HMODULE module = nullptr;
};

#pragma pack(push, 2)
// Packing to 2 matches the 14-byte entries stored in a group-icon resource (4 + 2 + 2 + 4 + 2).
// With natural alignment the struct would be padded to 16 bytes, and the offsets computed below
// would drift.
struct GroupIconEntry {
    BYTE width;
    BYTE height;
    BYTE colours;
    BYTE reserved;
    WORD planes;
    WORD bitCount;
    DWORD bytes;
    WORD id;
};
#pragma pack(pop)

TEST_F(ProgramResources, IconIsTheWindowIconsArtwork) {
    const std::vector<std::uint8_t> group = resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(14));  // RT_GROUP_ICON
    ASSERT_GE(group.size(), 6u);
    // A group icon starts with a 6-byte header of three little-endian WORDs, and bytes 4 and 5
    // hold the entry count.
    const WORD count = static_cast<WORD>(group[4] | group[5] << 8);
    ASSERT_EQ(group.size(), 6u + count * sizeof(GroupIconEntry));
    std::vector<int> sizes;
    for (WORD i = 0; i < count; ++i) {
        GroupIconEntry entry;
        std::memcpy(&entry, group.data() + 6 + i * sizeof(GroupIconEntry), sizeof entry);
        const int size = entry.width;
        sizes.push_back(size);
        SCOPED_TRACE(size);
        const std::vector<std::uint8_t> image = resource(MAKEINTRESOURCEW(entry.id), MAKEINTRESOURCEW(3));  // RT_ICON
        ASSERT_EQ(image.size(), entry.bytes);
        BITMAPINFOHEADER header;
        ASSERT_GE(image.size(), sizeof header);
        std::memcpy(&header, image.data(), sizeof header);
        EXPECT_EQ(header.biBitCount, 32);
        // Each stored image is a 40-byte BITMAPINFOHEADER, then 32-bit colour rows, then a 1-bit
        // mask whose rows are padded to 4 bytes. For size 16 that is 40 + 1024 + 16 × 4 = 1128
        // bytes.
        ASSERT_EQ(image.size(), sizeof header + size * size * 4u + size * ((size + 31) / 32 * 4u));
        // Bottom-up rows of 0xAARRGGBB, byte for byte what the window shows.
        const std::vector<std::uint32_t> expected = vexospende::iconImage(size);
        for (int y = 0; y < size; ++y) {
            // Rows are stored bottom-up, so visual row y sits at stored row size - 1 - y.
            const std::uint8_t* row = image.data() + sizeof header + static_cast<std::size_t>(size - 1 - y) * size * 4;
            ASSERT_EQ(0, std::memcmp(row, expected.data() + static_cast<std::size_t>(y) * size, size * 4u))
                << "row " << y;
        }
    }
    EXPECT_EQ(sizes, std::vector<int>(std::begin(vexospende::kStoredIconSizes), std::end(vexospende::kStoredIconSizes)));
}

TEST_F(ProgramResources, ManifestMakesTheProgramDpiAware) {
    // Resource type 24 is the manifest, read here under id 1.
    const std::vector<std::uint8_t> manifest = resource(MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
    const std::string text(manifest.begin(), manifest.end());
    EXPECT_NE(text.find(">true</dpiAware>"), std::string::npos) << text;
    EXPECT_NE(text.find("level=\"asInvoker\""), std::string::npos) << text;
}

// Looks up a string under language 0409 and code page 04B0. The returned length counts characters
// including the terminating zero, which is dropped. A missing or empty entry gives an empty
// string.
std::wstring versionString(const std::vector<std::uint8_t>& info, const wchar_t* name) {
    const std::wstring path = std::wstring(L"\\StringFileInfo\\040904B0\\") + name;
    void* value = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(info.data(), path.c_str(), &value, &length) || length == 0) {
        return {};
    }
    return std::wstring(static_cast<const wchar_t*>(value), length - 1);
}

TEST(ProgramVersion, NamesTheProgramAndItsVersion) {
    const DWORD size = GetFileVersionInfoSizeW(kProgram, nullptr);
    ASSERT_GT(size, 0u);
    std::vector<std::uint8_t> info(size);
    ASSERT_TRUE(GetFileVersionInfoW(kProgram, 0, size, info.data()));
    VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    ASSERT_TRUE(VerQueryValueW(info.data(), L"\\", reinterpret_cast<void**>(&fixed), &length));
    // The high word of dwFileVersionMS is the major version and the low word the minor, so
    // 0x00010000 is 1.0. An LS value of 0 makes the build and revision zero.
    EXPECT_EQ(fixed->dwFileVersionMS, 0x00010000u);
    EXPECT_EQ(fixed->dwFileVersionLS, 0u);
    EXPECT_EQ(fixed->dwFileType, static_cast<DWORD>(VFT_APP));
    EXPECT_EQ(versionString(info, L"ProductName"), L"Vexo Controller Donation");
    EXPECT_EQ(versionString(info, L"FileDescription"), L"Vexo Controller Donation");
    EXPECT_EQ(versionString(info, L"ProductVersion"), L"1.0.0");
    EXPECT_EQ(versionString(info, L"FileVersion"), L"1.0.0");
    EXPECT_EQ(versionString(info, L"OriginalFilename"), L"vexo-controller-spende.exe");
}

}  // namespace
