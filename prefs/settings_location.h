// Where the shared "plugins.settings" lies for the language and the full rewrite.
#pragma once

#include <filesystem>
#include <string>

namespace vexo {

// The directory that a configuration variable names; when it is unset or empty,
// APPDATA (for XDG_CONFIG_HOME) or LOCALAPPDATA (for any other name); else
// home + "/" + sub, the home being USERPROFILE, HOMEDRIVE + HOMEPATH or HOME.
std::filesystem::path envPath(const char* name, const std::string& sub);

// VEXO_PLUGINS_SETTINGS_DIR\plugins.settings when that is set, else
// <configuration directory>\Brennholt\plugins.settings.
std::filesystem::path settingsFilePath();

}  // namespace vexo
