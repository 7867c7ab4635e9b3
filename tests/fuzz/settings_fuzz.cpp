// Fuzz target for the shared settings file: whatever the file holds, reading, writing and
// reading again gives the same entries, and setting the zoom, the language or any other
// entry keeps every readable entry and loses no old byte without a copy.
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

    // What a rewrite writes can always be edited in place, so the next rewrite never
    // replaces the copy of a damaged file with a copy of our own document.
    const auto copy = files.get(vexo::backupPath(file));
    if (!vexo::rewriteEntry(files.calls(), file, key, value + "2") || files.get(vexo::backupPath(file)) != copy)
        fail("the rewrite of '" + key + "' could not edit its own document", text);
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
