// The one-entry rewrite of the shared settings file. Another product's bytes are either
// kept where they stand or copied before the file is replaced; which of the two happens
// is decided by reading the candidate back, not by trusting the edit.
#include "prefs/entry_rewrite.h"

#include "prefs/settings_file.h"
#include "prefs/settings_xml.h"

#include <vector>

namespace vexo {
namespace {

SettingsFile scanned(const std::string& text) {
    SettingsFile store{std::filesystem::path()};
    store.parse(text);
    return store;
}

bool sameEntries(const SettingsFile& a, const SettingsFile& b) {
    return a.order() == b.order() && a.values() == b.values();
}

// The value of every element of the key that has one, in the text's coordinates.
std::vector<AttributeSpan> valuesOfKey(const std::string& text, const SettingsScan& scan, const std::string& key) {
    std::vector<AttributeSpan> values;
    for (const AttributeSpan& element : scan.elements) {
        const std::string elementText = text.substr(element.offset, element.length);
        if (xmlAttribute(elementText, "name") != key) continue;
        if (const auto value = xmlAttributeSpan(elementText, "val"))
            values.push_back({element.offset + value->offset, value->length});
    }
    return values;
}

}  // namespace

std::optional<std::string_view> firstNamedValue(std::string_view text, std::string_view rawKey) {
    const std::string needle = "name=\"" + std::string(rawKey) + "\"";
    const std::size_t name = text.find(needle);
    if (name == std::string_view::npos) return std::nullopt;
    const std::size_t val = text.find("val=\"", name + needle.size());
    if (val == std::string_view::npos) return std::nullopt;
    const std::size_t start = val + 5;
    const std::size_t quote = text.find('"', start);
    if (quote == std::string_view::npos) return std::nullopt;
    return text.substr(start, quote - start);
}

std::optional<std::string> withEntry(const std::string& text, const std::string& key, const std::string& value) {
    const SettingsScan scan = scanSettings(text);
    SettingsFile expected = scanned(text);
    expected.set(key, value);
    const std::string rawKey = xmlEscapeExact(key);
    const std::string rawValue = xmlEscapeExact(value);
    // The zoom is also read by a plain search, which must find the new value as well.
    const bool searchedPlainly = key == "zoom";
    const auto readsBack = [&](const std::string& candidate) {
        return sameEntries(scanned(candidate), expected) &&
               (!searchedPlainly || firstNamedValue(candidate, rawKey) == rawValue);
    };

    if (const auto values = valuesOfKey(text, scan, key); !values.empty()) {
        std::string edited;
        std::size_t from = 0;
        for (const AttributeSpan& span : values) {
            edited.append(text, from, span.offset - from);
            edited += rawValue;
            from = span.offset + span.length;
        }
        edited.append(text, from);
        if (readsBack(edited)) return edited;
    }
    // Also tried when editing the key's values did not read back: the scan takes the later
    // entry, and readsBack tells whether the zoom's search does too.
    if (scan.end != std::string::npos) {
        std::string inserted = text.substr(0, scan.end) + settingLine(key, value) + text.substr(scan.end);
        if (readsBack(inserted)) return inserted;
    }
    return std::nullopt;
}

std::string freshDocument(const std::string& text, const std::string& key, const std::string& value) {
    SettingsFile store = scanned(text);
    store.set(key, value);
    return store.document();
}

std::filesystem::path backupPath(const std::filesystem::path& file) {
    std::filesystem::path backup = file;
    backup += ".bak";
    return backup;
}

bool rewriteEntry(const SettingsFileCalls& calls, const std::filesystem::path& file, const std::string& key,
                  const std::string& value) {
    const FileBytes current = calls.read(file);
    if (current.state == FileState::Unreadable) return false;
    if (current.bytes.empty()) return calls.replace(file, freshDocument(std::string(), key, value));
    if (const auto edited = withEntry(current.bytes, key, value))
        return *edited == current.bytes || calls.replace(file, *edited);
    // Not a document that can be edited without losing something: what the scan cannot
    // read (another product's format, comments, a cut-off entry) goes to the copy first.
    if (!calls.replace(backupPath(file), current.bytes)) return false;
    return calls.replace(file, freshDocument(current.bytes, key, value));
}

}  // namespace vexo
