// Fuzz target for the shared settings file: whatever the file holds, reading, writing and
// reading again gives the same entries and a lookup of one entry reads what the store
// reads; setting the zoom, the language or any other entry keeps every readable entry and
// the zoom's reading, loses no old byte without a copy, writes nothing when set again to
// the same value, and never replaces its copy.
#include "prefs/entry_rewrite.h"
#include "prefs/settings_file.h"
#include "tests/prefs/memory_files.h"
#include "tests/prefs/rewrite_check.h"

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace {

void fail(const std::string& what, const std::string& input) {
    std::fprintf(stderr, "%s\ninput (%zu bytes): %s\n", what.c_str(), input.size(), input.c_str());
    std::abort();
}

vexo::SettingsFile scanned(const std::string& text) {
    vexo::SettingsFile store{std::filesystem::path()};
    store.parse(text);
    return store;
}

void checkDocumentReadsBack(const std::string& text) {
    const vexo::SettingsFile store = scanned(text);
    for (const std::string& key : {std::string("language"), std::string("zoom"), text.substr(0, 4)}) {
        if (vexo::settingValue(text, key) != store.value(key))
            fail("the lookup of '" + key + "' reads otherwise than the store", text);
    }
    const vexo::SettingsFile again = scanned(store.document());
    if (again.order() != store.order() || again.values() != store.values())
        fail("parse, write, parse changed the entries", text);
}

void checkRewrite(const std::string& text, const std::string& key, const std::string& value) {
    const std::filesystem::path file = "settings/plugins.settings";
    prefs_test::MemoryFiles files;
    files.put(file, text);
    if (!vexo::rewriteEntry(files.calls(), file, key, value)) fail("the rewrite of '" + key + "' failed", text);
    const std::string fault =
        prefs_test::rewriteFault(text, files.get(file), files.get(vexo::backupPath(file)), key, value);
    if (!fault.empty()) fail("setting '" + key + "': " + fault, text);

    // The same value again: every reader finds it already, so nothing is written.
    const int writes = files.replaceCount();
    if (!vexo::rewriteEntry(files.calls(), file, key, value) || files.replaceCount() != writes)
        fail("setting '" + key + "' to the value it holds wrote again", text);

    // Another value: a rewrite may copy a file it edited in place (that file holds the
    // old bytes too), but a document it wrote whole after a copy is edited in place, so
    // the copy, the only place of the old bytes, is never replaced.
    const std::string edited = *files.get(file);
    const auto copy = files.get(vexo::backupPath(file));
    if (!vexo::rewriteEntry(files.calls(), file, key, value + "2")) fail("the second rewrite of '" + key + "' failed", text);
    const auto copyAfter = files.get(vexo::backupPath(file));
    if (copy && copyAfter != copy) fail("the rewrite of '" + key + "' replaced the copy of the old file", text);
    const std::string again =
        prefs_test::rewriteFault(edited, files.get(file), copy ? std::nullopt : copyAfter, key, value + "2");
    if (!again.empty()) fail("setting '" + key + "' again: " + again, text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    checkDocumentReadsBack(text);
    checkRewrite(text, "zoom", "150");
    checkRewrite(text, "language", "de");
    // Any key and value: the first byte gives the key's length, the next bytes the key,
    // and the last bytes, as many again, the value.
    if (size >= 2) {
        const std::size_t length = 1 + data[0] % 8;
        if (size >= 1 + 2 * length) {
            checkRewrite(text, text.substr(1, length), text.substr(size - length));
        }
    }
    return 0;
}
