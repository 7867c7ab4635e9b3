// Writing the zoom entry as a text edit of the shared settings file, so that the bytes
// other products wrote stay as they were.
#include "prefs/zoom_file.h"

#include "prefs/environment.h"
#include "prefs/file_lock.h"
#include "prefs/file_read.h"
#include "prefs/replace_file.h"
#include "prefs/settings_file.h"
#include "prefs/utf.h"

#include <system_error>

namespace vexo {
namespace {

bool onlyBlanks(const std::string& text, std::size_t from, std::size_t to) {
    for (std::size_t i = from; i < to; ++i) {
        if (text[i] != ' ' && text[i] != '\t' && text[i] != '\r' && text[i] != '\n') return false;
    }
    return true;
}

std::string zoomElement(const std::string& value) { return "<VALUE name=\"zoom\" val=\"" + value + "\"/>"; }

}  // namespace

std::string zoomSettingsPath() {
    if (std::string dir = getEnv("VEXO_PLUGINS_SETTINGS_DIR"); !dir.empty()) return dir + "/plugins.settings";
    std::string base = getEnv("APPDATA");
    if (base.empty()) base = getEnv("USERPROFILE");
    return base + "\\Brennholt\\plugins.settings";
}

std::string readTextFile(const std::string& path) { return readFile(pathFromUtf8(path)).value_or(std::string()); }

std::string withZoomEntry(const std::string& text, const std::string& value) {
    const std::string line = "  " + zoomElement(value) + "\r\n";

    const std::size_t at = text.find("<VALUE name=\"zoom\"");
    if (at != std::string::npos) {
        const std::size_t before = text.rfind('\n', at);
        const std::size_t lineStart = before == std::string::npos ? 0 : before + 1;
        const std::size_t close = text.find('>', at);
        const std::size_t elementEnd = close == std::string::npos ? at : close + 1;
        const std::size_t after = text.find('\n', elementEnd);
        const std::size_t lineEnd = after == std::string::npos ? text.size() : after + 1;
        // The entry has its lines to itself, as every writer lays it out: they go whole.
        // Otherwise only the element is replaced, so whatever shares its line stays.
        if (close != std::string::npos && !(onlyBlanks(text, lineStart, at) && onlyBlanks(text, elementEnd, lineEnd)))
            return text.substr(0, at) + zoomElement(value) + text.substr(elementEnd);
        return text.substr(0, lineStart) + line + text.substr(lineEnd);
    }

    const std::size_t closing = text.find("</PROPERTIES>");
    if (closing != std::string::npos) return text.substr(0, closing) + line + text.substr(closing);

    // Empty, or no closing tag to insert before: a whole document with every entry that
    // can be read, this one last.
    SettingsFile store{std::filesystem::path()};
    store.parse(text);
    store.set("zoom", value);
    return store.document();
}

bool saveZoom(int percent) {
    const std::string path = zoomSettingsPath();
    const std::filesystem::path file = pathFromUtf8(path);
    if (file.empty()) return false;
    if (const std::size_t slash = path.find_last_of("\\/"); slash != std::string::npos) {
        std::error_code ignored;  // most often it exists already
        std::filesystem::create_directory(pathFromUtf8(path.substr(0, slash)), ignored);
    }
    // The same lock as the full rewrite, taken before reading: another product's change
    // made between our read and our replace would otherwise be lost.
    const FileLock lock(file);
    const FileBytes current = readFileBytes(file);
    if (current.state == FileState::Unreadable) return false;
    const std::string value = percent == 0 ? "auto" : std::to_string(percent);
    return replaceFileContents(file, withZoomEntry(current.bytes, value));
}

}  // namespace vexo
