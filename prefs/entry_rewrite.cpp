// The one-entry rewrite of the shared settings file. Another product's bytes are either
// kept where they stand or copied before the file is replaced; which of the two happens
// is decided by reading the candidate back, not by trusting the edit. The read-back
// compares the elements of the two texts one for one, mostly byte for byte, so that a
// zoom key costs about one more pass over the file, not a second parse into a store.
#include "prefs/entry_rewrite.h"

#include "prefs/settings_file.h"
#include "prefs/settings_xml.h"
#include "prefs/zoom_value.h"

#include <vector>

namespace vexo {
namespace {

constexpr std::string_view kZoomKey = "zoom";

std::string_view elementText(std::string_view text, const AttributeSpan& element) {
    return text.substr(element.offset, element.length);
}

// Whether the element sets the key to the value, as the settings scan reads it.
bool setsEntry(std::string_view element, std::string_view key, std::string_view value) {
    if (!elementNamesKey(element, key)) return false;
    const auto val = xmlAttributeSpan(element, "val");
    return val ? xmlReadsAs(element.substr(val->offset, val->length), value) : value.empty();
}

// Whether two elements give the store the same entry, or both none.
bool sameEntry(std::string_view a, std::string_view b) {
    if (a == b) return true;
    const std::string nameA = xmlAttribute(a, "name").value_or(std::string());
    const std::string nameB = xmlAttribute(b, "name").value_or(std::string());
    if (nameA.empty() && nameB.empty()) return true;
    return nameA == nameB &&
           xmlAttribute(a, "val").value_or(std::string()) == xmlAttribute(b, "val").value_or(std::string());
}

// The old text as the rewrite needs it: its elements, which of them name the key and where
// their values lie, and what the zoom's plain search finds.
struct OldText {
    const std::string& text;
    SettingsScan scan;
    std::vector<bool> valueOfKey;          // per element: names the key and has a value to replace
    std::vector<AttributeSpan> keyValues;  // those values, in the text's coordinates
    std::optional<std::size_t> lastOfKey;
    std::optional<std::string_view> zoom;
};

OldText examine(const std::string& text, const std::string& key) {
    OldText old{text, scanSettings(text), {}, {}, std::nullopt, firstNamedValue(text, kZoomKey)};
    old.valueOfKey.assign(old.scan.elements.size(), false);
    for (std::size_t i = 0; i < old.scan.elements.size(); ++i) {
        const AttributeSpan& span = old.scan.elements[i];
        const std::string_view element = elementText(text, span);
        if (!elementNamesKey(element, key)) continue;
        old.lastOfKey = i;
        if (const auto value = xmlAttributeSpan(element, "val")) {
            old.valueOfKey[i] = true;
            old.keyValues.push_back({span.offset + value->offset, value->length});
        }
    }
    return old;
}

// Whether the candidate reads as the old text with the key set: element for element the
// old entries, except that the elements in `setByEdit` and, with `oneMore`, one element
// after all the old ones give the key with the value. The key's last element is among
// them, so the key reads the value. The zoom's plain search finds the new value when the
// key is the zoom, and reads the zoom it read before otherwise.
bool readsBack(const OldText& old, const std::string& candidate, const std::vector<bool>& setByEdit, bool oneMore,
               const std::string& key, const std::string& value, std::string_view rawValue) {
    if (key == kZoomKey ? firstNamedValue(candidate, kZoomKey) != rawValue
                        : storedZoomPercent(candidate) != zoomPercentFromText(old.zoom.value_or(std::string_view())))
        return false;
    const SettingsScan now = scanSettings(candidate);
    const std::size_t count = old.scan.elements.size();
    if (now.elements.size() != count + (oneMore ? 1 : 0)) return false;
    for (std::size_t i = 0; i < count; ++i) {
        const std::string_view element = elementText(candidate, now.elements[i]);
        const bool readsRight = setByEdit[i] ? setsEntry(element, key, value)
                                             : sameEntry(elementText(old.text, old.scan.elements[i]), element);
        if (!readsRight) return false;
    }
    return !oneMore || setsEntry(elementText(candidate, now.elements.back()), key, value);
}

std::string replacedValues(const OldText& old, std::string_view rawValue) {
    std::string edited;
    edited.reserve(old.text.size() + rawValue.size() * old.keyValues.size());
    std::size_t from = 0;
    for (const AttributeSpan& value : old.keyValues) {
        edited.append(old.text, from, value.offset - from);
        edited += rawValue;
        from = value.offset + value.length;
    }
    edited.append(old.text, from);
    return edited;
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

int storedZoomPercent(std::string_view text) {
    return zoomPercentFromText(firstNamedValue(text, kZoomKey).value_or(std::string_view()));
}

std::optional<std::string> withEntry(const std::string& text, const std::string& key, const std::string& value) {
    const OldText old = examine(text, key);
    const std::string rawValue = xmlEscapeExact(value);
    // Already set as every reader sees it, so there is nothing to write.
    if (old.lastOfKey && setsEntry(elementText(text, old.scan.elements[*old.lastOfKey]), key, value) &&
        (key != kZoomKey || old.zoom == rawValue))
        return text;
    if (old.lastOfKey && old.valueOfKey[*old.lastOfKey]) {
        std::string edited = replacedValues(old, rawValue);
        if (readsBack(old, edited, old.valueOfKey, false, key, value, rawValue)) return edited;
    }
    // Also tried when editing the key's values did not read back: the scan takes the later
    // entry, and the read-back tells whether the zoom's search agrees.
    if (old.scan.end != std::string::npos) {
        std::string inserted;
        inserted.reserve(text.size() + 64);
        inserted.append(text, 0, old.scan.end).append(settingLine(key, value)).append(text, old.scan.end);
        const std::vector<bool> noneSet(old.scan.elements.size(), false);
        if (readsBack(old, inserted, noneSet, true, key, value, rawValue)) return inserted;
    }
    return std::nullopt;
}

std::string freshDocument(const std::string& text, const std::string& key, const std::string& value) {
    SettingsFile store{std::filesystem::path()};
    store.parse(text);
    store.set(key, value);
    // The zoom is read by its plain search, which in a damaged file can find another value
    // than the scan's entry (or none): the new document says what the zoom read before.
    if (key != kZoomKey) {
        const int before = storedZoomPercent(text);
        const std::optional<std::string> entry = store.value(std::string(kZoomKey));
        const int after = entry ? zoomPercentFromText(xmlEscapeExact(*entry)) : 0;
        if (after != before) store.set(std::string(kZoomKey), zoomValueText(before));
    }
    return store.document();
}

std::filesystem::path backupPath(const std::filesystem::path& file) {
    std::filesystem::path backup = file;
    backup += ".bak";
    return backup;
}

Rewrite rewriteEntry(const SettingsFileCalls& calls, const std::filesystem::path& file, const std::string& key,
                     const std::string& value, const TextCheck& stillWanted) {
    const FileBytes current = calls.read(file);
    if (current.state == FileState::Unreadable) return {};
    if (stillWanted && !stillWanted(current.bytes)) return {false, std::nullopt, true};
    if (current.bytes.empty()) return {calls.replace(file, freshDocument(std::string(), key, value)), false};
    if (const auto edited = withEntry(current.bytes, key, value))
        return {*edited == current.bytes || calls.replace(file, *edited), false};
    // Not a document that can be edited without losing something: what the scan cannot
    // read (another product's format, comments, a cut-off entry) goes to the copy first.
    // A copy made at an earlier try, while the file itself stayed busy, is not written
    // once more; one of another size is not even read.
    const std::filesystem::path backup = backupPath(file);
    const bool copied = calls.size(backup) == current.bytes.size() && [&] {
        const FileBytes copy = calls.read(backup);
        return copy.state == FileState::Read && copy.bytes == current.bytes;
    }();
    if (!copied && !calls.replace(backup, current.bytes)) return {false, true};
    return {calls.replace(file, freshDocument(current.bytes, key, value)), true};
}

}  // namespace vexo
