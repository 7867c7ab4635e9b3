// The report folder rule over the wide environment and file-attribute calls: the narrow
// ones hand out the ANSI code page, in which a profile such as "C:\Users\Zoë" or a Greek
// user name cannot be written.
#include "app/report_files.h"

#include "prefs/environment.h"
#include "prefs/replace_file.h"
#include "prefs/utf.h"

#include <windows.h>

namespace vexospende {

namespace {

bool isDirectory(const std::string& path) {
    const auto wide = vexo::utf8ToUtf16(path);
    if (!wide || wide->empty()) {
        return false;
    }
    const DWORD attributes = GetFileAttributesW(wide->c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
}

}  // namespace

std::string reportFolder(const std::string& saveDir) {
    if (!saveDir.empty()) {
        return saveDir;
    }
    if (std::string out = vexo::getEnv("VEXO_SPENDE_OUT"); !out.empty()) {
        return out;
    }
    // An empty value names no folder, like an unset one.
    if (const std::string profile = vexo::getEnv("USERPROFILE"); !profile.empty()) {
        const std::string documents = profile + "\\Documents";
        return isDirectory(documents) ? documents : profile;
    }
    return ".";
}

std::string reportBasePath(const std::string& folder, const std::string& stem) {
    if (folder.empty() || folder.back() == '\\' || folder.back() == '/') {
        return folder + stem;
    }
    return folder + "/" + stem;
}

bool writeReportFile(const std::string& path, const std::string& bytes) {
    // An empty path (text that is not UTF-8) names no file and fails the write.
    return vexo::replaceFileContents(vexo::pathFromUtf8(path), bytes);
}

}  // namespace vexospende
