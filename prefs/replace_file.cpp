// Whole-file replacement through a temporary file and a replacing move. The runtime's
// rename() cannot be used: it refuses to replace an existing file.
#include "prefs/replace_file.h"

#include "prefs/file_calls.h"

namespace vexo {
namespace {

bool writeAll(const FileCalls& calls, HANDLE file, const std::string& bytes) {
    const char* data = bytes.data();
    std::size_t left = bytes.size();
    while (left > 0) {
        const DWORD chunk = left > (1u << 30) ? (1u << 30) : static_cast<DWORD>(left);
        DWORD written = 0;
        if (!calls.writeFile(file, data, chunk, &written, nullptr) || written == 0) return false;
        data += written;
        left -= written;
    }
    return true;
}

// How a file can be opened for deletion, as the replacing move opens it.
enum class DeleteAccess {
    Granted,  // or there is no such file
    Held,     // another program has it open without sharing its deletion
    Refused,  // anything else: rights, a folder in its place
};

DeleteAccess deleteAccess(const std::filesystem::path& path) {
    HANDLE file = CreateFileW(path.c_str(), DELETE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file != INVALID_HANDLE_VALUE) {
        CloseHandle(file);
        return DeleteAccess::Granted;
    }
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) return DeleteAccess::Held;
    return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND ? DeleteAccess::Granted
                                                                          : DeleteAccess::Refused;
}

// The move is refused while another program has the file (or the temporary file) open:
// always while it does not share their deletion, and under Wine, as under Windows while a
// scanner has the file, even while it does. Such a reader leaves in a moment, so the
// refusal is waited for until the deadline. Wine reports it as access denied, as it reports
// rights, and a reader that shares deletion cannot be seen: only a file that cannot be
// opened for deletion for another reason than a holder (rights, a folder in its place)
// tells a refusal that waiting will not mend.
ReplaceOutcome moveReplacing(const FileCalls& calls, const std::wstring& from, const std::wstring& to,
                             const WaitDeadline& deadline) {
    for (;;) {
        if (calls.moveFileEx(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
            return ReplaceOutcome::Replaced;
        const DWORD error = GetLastError();
        if (error != ERROR_SHARING_VIOLATION && error != ERROR_ACCESS_DENIED && error != ERROR_LOCK_VIOLATION)
            return ReplaceOutcome::Failed;
        if (deleteAccess(to) == DeleteAccess::Refused || deleteAccess(from) == DeleteAccess::Refused)
            return ReplaceOutcome::Failed;
        if (deadline.passed()) return ReplaceOutcome::Busy;
        deadline.pause();
    }
}

}  // namespace

ReplaceOutcome replaceFile(const std::filesystem::path& path, const std::string& bytes, const WaitDeadline& deadline) {
    if (path.empty() || !path.has_filename()) return ReplaceOutcome::Failed;
    const FileCalls& calls = fileCalls();
    const std::wstring target = path.wstring();
    const std::wstring temporary = target + L".tmp";

    HANDLE file = calls.createFile(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                   FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return ReplaceOutcome::Failed;
    // Every step is checked before the move: a full disk can show only at the flush or
    // the close, and a truncated file must never take the place of a good one.
    bool ok = writeAll(calls, file, bytes);
    ok = calls.flushFileBuffers(file) != FALSE && ok;
    ok = calls.closeHandle(file) != FALSE && ok;
    const ReplaceOutcome outcome = ok ? moveReplacing(calls, temporary, target, deadline) : ReplaceOutcome::Failed;
    if (outcome != ReplaceOutcome::Replaced) calls.deleteFile(temporary.c_str());
    return outcome;
}

bool heldOpenElsewhere(const std::filesystem::path& path) {
    return !path.empty() && deleteAccess(path) == DeleteAccess::Held;
}

bool replaceFileContents(const std::filesystem::path& path, const std::string& bytes) {
    return replaceFile(path, bytes, WaitDeadline(std::chrono::seconds(1))) == ReplaceOutcome::Replaced;
}

}  // namespace vexo
