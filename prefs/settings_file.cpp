// Reading side and document layout of the settings store.
#include "prefs/settings_file.h"

#include "prefs/settings_xml.h"

namespace vexo {

std::optional<std::string> SettingsFile::value(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SettingsFile::set(const std::string& key, const std::string& value) {
    const auto [it, inserted] = values_.insert_or_assign(key, value);
    if (inserted) order_.push_back(it->first);
}

void SettingsFile::parse(const std::string& text) {
    const std::size_t start = text.find("<PROPERTIES");
    if (start == std::string::npos) return;
    const std::size_t end = text.find("</PROPERTIES", start);
    std::size_t cursor = start;
    for (;;) {
        const std::size_t element = text.find("<VALUE", cursor);
        if (element == std::string::npos || element > end) return;
        const std::size_t close = text.find('>', element);
        if (close == std::string::npos) return;
        const std::string tag = text.substr(element, close - element + 1);
        const auto name = xmlAttribute(tag, "name");
        if (name && !name->empty()) set(*name, xmlAttribute(tag, "val").value_or(std::string()));
        cursor = close + 1;
    }
}

std::string SettingsFile::document() const {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";
    for (const std::string& key : order_) {
        const auto it = values_.find(key);
        if (it == values_.end()) continue;
        text += "  <VALUE name=\"" + xmlEscape(key) + "\" val=\"" + xmlEscape(it->second) + "\"/>\r\n";
    }
    text += "</PROPERTIES>\r\n";
    return text;
}

}  // namespace vexo
