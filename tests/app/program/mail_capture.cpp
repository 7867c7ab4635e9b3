// A test-only mailto: handler. The end-to-end tests register it in their Wine prefix; it
// writes the link the shell hands it to the file named by VEXO_TEST_MAIL_CAPTURE, which it
// inherits from the program that opened the link.
#include <windows.h>
#include <shellapi.h>

#include <string>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
    wchar_t path[1024];
    const DWORD pathLength = GetEnvironmentVariableW(L"VEXO_TEST_MAIL_CAPTURE", path, 1024);
    if (pathLength == 0 || pathLength >= 1024) {
        return 2;
    }
    int count = 0;
    LPWSTR* arguments = CommandLineToArgvW(GetCommandLineW(), &count);
    if (arguments == nullptr || count < 2) {
        return 2;
    }
    const int size = WideCharToMultiByte(CP_UTF8, 0, arguments[1], -1, nullptr, 0, nullptr, nullptr);
    std::string link(static_cast<std::size_t>(size > 0 ? size : 1), '\0');
    WideCharToMultiByte(CP_UTF8, 0, arguments[1], -1, link.data(), size, nullptr, nullptr);
    link.resize(link.size() - 1);  // the terminating zero
    LocalFree(arguments);

    HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 1;
    }
    DWORD written = 0;
    const BOOL ok = WriteFile(file, link.data(), static_cast<DWORD>(link.size()), &written, nullptr);
    CloseHandle(file);
    return ok && written == link.size() ? 0 : 1;
}
