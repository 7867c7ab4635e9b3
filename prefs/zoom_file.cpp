// Writing the zoom entry into the shared settings file.
#include "prefs/zoom_file.h"

#include "prefs/environment.h"
#include "prefs/file_read.h"
#include "prefs/utf.h"

namespace vexo {

std::string zoomSettingsPath() {
    if (std::string dir = getEnv("VEXO_PLUGINS_SETTINGS_DIR"); !dir.empty()) return dir + "/plugins.settings";
    std::string base = getEnv("APPDATA");
    if (base.empty()) base = getEnv("USERPROFILE");
    return base + "\\Brennholt\\plugins.settings";
}

std::string readTextFile(const std::string& path) { return readFile(pathFromUtf8(path)).value_or(std::string()); }

std::filesystem::path zoomSettingsFile() { return pathFromUtf8(zoomSettingsPath()); }

SettingWrite writeZoomEntry(int percent, const WaitDeadline& deadline) {
    return writeSetting(zoomSettingsFile(), "zoom", percent == 0 ? "auto" : std::to_string(percent), deadline);
}

bool saveZoom(int percent, const WaitDeadline& deadline) {
    return writeZoomEntry(percent, deadline).outcome == StoreOutcome::Stored;
}

}  // namespace vexo
