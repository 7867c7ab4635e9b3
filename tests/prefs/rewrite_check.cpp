// The rewrite check. Old bytes count as kept when a copy holds them, or when the new text
// is the old one with only the key's own values replaced, or with text inserted at one
// place.
#include "rewrite_check.h"

#include "prefs/entry_rewrite.h"
#include "prefs/settings_file.h"
#include "prefs/settings_xml.h"
#include "prefs/zoom_value.h"

#include <algorithm>
#include <vector>

namespace prefs_test {
namespace {

vexo::SettingsFile scanned(const std::string& text) {
    vexo::SettingsFile store{std::filesystem::path()};
    store.parse(text);
    return store;
}

// The old text cut at the values of the key's elements, as the settings scan sees them.
std::vector<std::string> piecesAroundValuesOf(const std::string& text, const std::string& key) {
    std::vector<std::string> pieces;
    std::size_t from = 0;
    for (const vexo::AttributeSpan& element : vexo::scanSettings(text).elements) {
        const std::string tag = text.substr(element.offset, element.length);
        if (vexo::xmlAttribute(tag, "name") != key) continue;
        const auto value = vexo::xmlAttributeSpan(tag, "val");
        if (!value) continue;
        const std::size_t start = element.offset + value->offset;
        pieces.push_back(text.substr(from, start - from));
        from = start + value->length;
    }
    pieces.push_back(text.substr(from));
    return pieces;
}

// The after text holds the pieces in order, the first at its start and the last at its
// end: only what lay between them changed.
bool keepsPieces(const std::string& after, const std::vector<std::string>& pieces) {
    if (after.compare(0, pieces.front().size(), pieces.front()) != 0) return false;
    if (pieces.size() == 1) return after == pieces.front();
    const std::string& last = pieces.back();
    if (last.size() > after.size() || after.compare(after.size() - last.size(), last.size(), last) != 0) return false;
    std::size_t at = pieces.front().size();
    for (std::size_t i = 1; i + 1 < pieces.size(); ++i) {
        at = after.find(pieces[i], at);
        if (at == std::string::npos) return false;
        at += pieces[i].size();
    }
    return at <= after.size() - last.size();
}

// after == before[0, i) + something + before[i, end) for some i.
bool isInsertion(const std::string& before, const std::string& after) {
    if (after.size() < before.size()) return false;
    const auto prefix = static_cast<std::size_t>(
        std::mismatch(before.begin(), before.end(), after.begin()).first - before.begin());
    const auto suffix = static_cast<std::size_t>(
        std::mismatch(before.rbegin(), before.rend(), after.rbegin()).first - before.rbegin());
    return prefix + suffix >= before.size();
}

}  // namespace

std::string rewriteFault(const std::string& before, const std::optional<std::string>& after,
                         const std::optional<std::string>& backup, const std::string& key, const std::string& value) {
    if (!after) return "the file is gone";
    const vexo::SettingsFile old = scanned(before);
    const vexo::SettingsFile now = scanned(*after);
    // A damaged file can hold a zoom entry that the zoom's plain search does not read; a
    // fresh document then keeps what the search read, not the entry.
    const auto oldZoom = old.value("zoom");
    const bool zoomReadingsDisagreed =
        oldZoom && vexo::storedZoomPercent(before) != vexo::zoomPercentFromText(vexo::xmlEscapeExact(*oldZoom));
    for (const std::string& other : old.order()) {
        if (other == key || (other == "zoom" && backup && zoomReadingsDisagreed)) continue;
        if (now.value(other) != old.value(other)) return "the entry '" + other + "' was lost or changed";
    }
    if (now.value(key) != value) return "the settings scan does not read the new value";
    if (key == "zoom") {
        if (vexo::firstNamedValue(*after, key) != vexo::xmlEscapeExact(value))
            return "the zoom's plain search does not find the new value";
    } else if (vexo::storedZoomPercent(*after) != vexo::storedZoomPercent(before)) {
        return "the zoom's plain search reads another zoom";
    }

    if (backup) return *backup == before ? std::string() : "the copy differs from the old file";
    if (isInsertion(before, *after) || keepsPieces(*after, piecesAroundValuesOf(before, key))) return {};
    return "old bytes were replaced without a copy";
}

}  // namespace prefs_test
