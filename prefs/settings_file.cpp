// Reading side and document layout of the settings store.
#include "prefs/settings_file.h"

#include "prefs/settings_xml.h"

namespace vexo {

std::string settingLine(const std::string& key, const std::string& value) {
    // Every entry of another product must read back as it was, so a value is never
    // escaped into something that reads differently.
    return "  <VALUE name=\"" + xmlEscapeExact(key) + "\" val=\"" + xmlEscapeExact(value) + "\"/>\r\n";
}

std::optional<std::string> SettingsFile::value(const std::string& key) const {
    const auto it = values_.find(key);
    if (it == values_.end()) return std::nullopt;
    return it->second;
}

void SettingsFile::set(const std::string& key, const std::string& value) {
    // insert_or_assign reports inserted only for a new key, so order_ gets each key once. For
    // example, set("a","1"), set("b","2") and then set("a","3") leave the order a, b with a
    // reading "3".
    const auto [it, inserted] = values_.insert_or_assign(key, value);
    if (inserted) order_.push_back(it->first);
}

SettingsScan scanSettings(std::string_view text) {
    SettingsScan scan;
    const std::size_t start = text.find("<PROPERTIES");
    if (start == std::string_view::npos) return scan;
    // The end is searched only after the opening tag. When no closing tag follows, end stays npos,
    // and the test below lets elements run to the end of the text.
    scan.end = text.find("</PROPERTIES", start);
    std::size_t cursor = start;
    for (;;) {
        const std::size_t element = text.find("<VALUE", cursor);
        // A "<VALUE" that starts past the closing tag ends the scan, so entries after </PROPERTIES
        // are never read.
        if (element == std::string_view::npos || element > scan.end) return scan;
        const std::size_t close = text.find('>', element);
        // A "<VALUE" with no '>' after it stops the scan, but the elements found before it stay in
        // the result.
        if (close == std::string_view::npos) return scan;
        // The span includes the '>'. For example, "<VALUE" at offset 10 with '>' at 19 gives
        // length 10.
        scan.elements.push_back({element, close - element + 1});
        cursor = close + 1;
    }
}

bool elementNamesKey(std::string_view element, std::string_view key) {
    const auto name = xmlAttributeSpan(element, "name");
    return name && xmlReadsAs(element.substr(name->offset, name->length), key);
}

std::optional<std::string> settingValue(std::string_view text, std::string_view key) {
    if (key.empty()) return std::nullopt;  // parse skips elements without a name
    std::optional<std::string_view> last;
    for (const AttributeSpan& element : scanSettings(text).elements) {
        const std::string_view tag = text.substr(element.offset, element.length);
        // Every match replaces the last one, so the last element wins, as it does when parse sets
        // the same key again.
        if (elementNamesKey(tag, key)) last = tag;
    }
    if (!last) return std::nullopt;
    // An element that names the key but has no val reads as an empty string, just as parse stores
    // it.
    return xmlAttribute(*last, "val").value_or(std::string());
}

void SettingsFile::parse(const std::string& text) {
    for (const AttributeSpan& element : scanSettings(text).elements) {
        const std::string_view tag = std::string_view(text).substr(element.offset, element.length);
        const auto name = xmlAttribute(tag, "name");
        // Elements without a name, or with an empty one, are skipped. The key is the unescaped
        // name, so set sees the same key that settingLine escapes again on output.
        if (name && !name->empty()) set(*name, xmlAttribute(tag, "val").value_or(std::string()));
    }
}

std::string SettingsFile::document() const {
    std::string text = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";
    for (const std::string& key : order_) {
        const auto it = values_.find(key);
        if (it == values_.end()) continue;
        text += settingLine(key, it->second);
    }
    text += "</PROPERTIES>\r\n";
    return text;
}

}  // namespace vexo
