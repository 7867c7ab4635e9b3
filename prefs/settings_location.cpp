// The location rule that the maker's products share for the settings file; they find
// the same file only while every one of them follows it exactly.
#include "prefs/settings_location.h"

#include "prefs/environment.h"
#include "prefs/utf.h"

#include <string_view>

namespace vexo {

std::filesystem::path envPath(const char* name, const std::string& sub) {
    if (std::string value = getEnv(name); !value.empty()) return pathFromUtf8(value);
    const char* fallback = std::string_view(name) == "XDG_CONFIG_HOME" ? "APPDATA" : "LOCALAPPDATA";
    if (std::string value = getEnv(fallback); !value.empty()) return pathFromUtf8(value);

    std::string home = getEnv("USERPROFILE");
    if (home.empty()) home = getEnv("HOMEDRIVE") + getEnv("HOMEPATH");
    if (home.empty()) home = getEnv("HOME");
    return pathFromUtf8(home + "/" + sub);
}

std::filesystem::path settingsFilePath() {
    if (std::string dir = getEnv("VEXO_PLUGINS_SETTINGS_DIR"); !dir.empty())
        return pathFromUtf8(dir) / "plugins.settings";
    return envPath("XDG_CONFIG_HOME", ".config") / "Brennholt" / "plugins.settings";
}

}  // namespace vexo
