// The zoom's own place in the shared settings file: its location rule and the writing
// of its one entry.
#pragma once

#include "prefs/settings_file.h"
#include "prefs/settings_wait.h"

#include <filesystem>
#include <string>

namespace vexo {

// VEXO_PLUGINS_SETTINGS_DIR + "/plugins.settings", else (APPDATA or USERPROFILE) +
// "\Brennholt\plugins.settings", as UTF-8 text. The language uses another rule; the two
// meet when VEXO_PLUGINS_SETTINGS_DIR is set, or APPDATA is set and XDG_CONFIG_HOME not.
std::string zoomSettingsPath();

// The whole file at the UTF-8 path, or an empty text when it cannot be opened.
std::string readTextFile(const std::string& path);

// zoomSettingsPath() as a path.
std::filesystem::path zoomSettingsFile();

// Writes the entry ("auto" for 0) into the zoom's settings file with writeSetting: under
// the file's lock, keeping every byte of other products, and not at all while another
// program keeps the file busy past the deadline, nor when `stillWanted` turns the text
// down.
SettingWrite writeZoomEntry(const std::filesystem::path& file, int percent, const WaitDeadline& deadline,
                            const TextCheck& stillWanted = nullptr);

// writeZoomEntry into zoomSettingsFile(); true when the file holds the entry afterwards.
bool saveZoom(int percent, const WaitDeadline& deadline = usualSettingsDeadline());

}  // namespace vexo
