// The zoom's own place in the shared settings file: its location rule and the text
// edit of its one entry.
#pragma once

#include <string>

namespace vexo {

// VEXO_PLUGINS_SETTINGS_DIR + "/plugins.settings", else (APPDATA or USERPROFILE) +
// "\Brennholt\plugins.settings", as UTF-8 text. The language uses another rule; the two
// meet when VEXO_PLUGINS_SETTINGS_DIR is set, or APPDATA is set and XDG_CONFIG_HOME not.
std::string zoomSettingsPath();

// The whole file at the UTF-8 path, or an empty text when it cannot be opened.
std::string readTextFile(const std::string& path);

// The settings text with its zoom entry set to the value. Every other byte of a
// well-formed document stays as it was; a document cut short is rebuilt from the entries
// that can be read, so none of them is lost.
std::string withZoomEntry(const std::string& text, const std::string& value);

// Writes the entry ("auto" for 0) into the file at zoomSettingsPath(), under the same
// lock as every other rewrite of that file. A file that exists but cannot be read is left
// alone. True when the file holds the entry afterwards.
bool saveZoom(int percent);

}  // namespace vexo
