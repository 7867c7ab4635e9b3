// Writing the zoom entry into the shared settings file.
#include "prefs/zoom_file.h"

#include "prefs/environment.h"
#include "prefs/file_read.h"
#include "prefs/utf.h"
#include "prefs/zoom_value.h"

namespace vexo {

// The override directory is joined with a forward slash. Otherwise APPDATA is used, then
// USERPROFILE, with backslashes; if all three are empty, only the fixed tail remains.
std::string zoomSettingsPath() {
    if (std::string dir = getEnv("VEXO_PLUGINS_SETTINGS_DIR"); !dir.empty()) return dir + "/plugins.settings";
    std::string base = getEnv("APPDATA");
    if (base.empty()) base = getEnv("USERPROFILE");
    return base + "\\Brennholt\\plugins.settings";
}

// A path that is not valid UTF-8 becomes an empty path, so it reads as empty text, the same as a
// missing file.
std::string readTextFile(const std::string& path) { return readFile(pathFromUtf8(path)).value_or(std::string()); }

std::filesystem::path zoomSettingsFile() { return pathFromUtf8(zoomSettingsPath()); }

SettingWrite writeZoomEntry(const std::filesystem::path& file, int percent, const WaitDeadline& deadline,
                            const TextCheck& stillWanted) {
    return writeSetting(file, "zoom", zoomValueText(percent), deadline, stillWanted);
}

bool saveZoom(int percent, const WaitDeadline& deadline) {
    // Busy, Superseded and Failed all return false; only Stored counts.
    return writeZoomEntry(zoomSettingsFile(), percent, deadline).outcome == StoreOutcome::Stored;
}

}  // namespace vexo
