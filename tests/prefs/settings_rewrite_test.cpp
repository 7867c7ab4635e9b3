// A real zoom step and language change on disk keep every entry of a settings file that
// another program damaged or wrote, or copy the old bytes beside it.
#include "prefs/entry_rewrite.h"
#include "prefs/language.h"
#include "prefs/settings_file.h"
#include "prefs/zoom.h"
#include "prefs_test_support.h"
#include "rewrite_check.h"

#include <gtest/gtest.h>

using namespace prefs_test;

namespace {

// Settings files seen damaged or written by other programs, and inputs the fuzz target
// found, each put through a real zoom step and a language change on disk.
struct DamagedCase {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> mustRead;  // entries the file must give after the step
};

// Only the name is printed, keeping the 10 MiB noise cases out of failure output.
void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

// Pseudo-random bytes from a fixed seed, so every run writes the same file. The 32-bit state wraps
// on overflow, and each byte is its top eight bits.
std::string otherBytes(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

// An empty mustRead leaves only rewriteFault's checks. In ZoomNamedInAnotherAttribute,
// filename="zoom" must not be taken for the zoom entry. In ElementCutByTheClosingTag, the cut
// element reads as other with an empty value, and b after the root is ignored.
const DamagedCase kDamagedCases[] = {
    {"OtherBytes4KiB", otherBytes(4096), {}},
    {"OtherBytes10MiB", otherBytes(10 * 1024 * 1024), {}},
    {"PlainTextOfAnotherProduct", "[General]\r\nvolume=0.75\r\nzoom=125\r\n", {}},
    {"DocumentCutShort",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n  <!-- written by hand -->\r\n"
     "  <VALUE name=\"other.product\" val=\"1\"/>\r\n  <VALUE name=\"other.incomplete\" va",
     {{"other.product", "1"}}},
    {"OneLineCutInsideTheZoomElement",
     "<?xml version=\"1.0\" encoding=\"UTF-8\"?><PROPERTIES><VALUE name=\"other.product\" val=\"keep me\"/>"
     "<VALUE name=\"zoom\" val=\"12",
     {{"other.product", "keep me"}}},
    {"ZoomElementRunningIntoTheRoot",
     "<VALUE name=\"zoom\"<PROPERTIES>\r\n  <VALUE name=\"other.a\" val=\"1\"/>\r\n  <VALUE name=\"other.b\" val=\"2\"/>\r\n"
     "</PROPERTIES>\r\n",
     {{"other.a", "1"}, {"other.b", "2"}}},
    {"KeyEndingInValEquals", settingsDocument({{"interval=", "5"}, {"zoom", "100"}, {"language", "fr"}}),
     {{"interval=", "5"}}},
    {"ZoomNamedInAnotherAttribute",
     "<PROPERTIES><VALUE filename=\"zoom\" val=\"200\"/><VALUE name=\"zoom\" val=\"125\"/></PROPERTIES>", {}},
    {"ZoomInACommentBeforeTheRoot",
     "<!-- <VALUE name=\"zoom\" val=\"200\"/> --><PROPERTIES><VALUE name=\"other\" val=\"1\"/></PROPERTIES>",
     {{"other", "1"}}},
    {"StrayBytesInAnotherProductsValue", "<PROPERTIES><VALUE name=\"other\" val=\"\xC0\x80\xE9\xFF\"/>\n<VALUE",
     {{"other", "\xC0\x80\xE9\xFF"}}},
    {"ElementCutByTheClosingTag",
     "<PROPERTIES><VALUE name=\"other\" </PROPERTIES><VALUE name=\"b\" val=\"2\"/>", {{"other", ""}}},
    {"ZoomSearchedPastTheRootsEnd", "<PROPERTIES>\r\nname=\"zoom\" </PROPERTIES> val=\"175\"", {}},
    {"ZoomValueHidingLaterZoomElements",
     "<PROPERTIES<VALUE name=\"zoom\"val=\"</PROPERTIES\"><VALUE name=\"zoom\"val=\"\"><VALUE name=\"zoom\"val=\"175\">", {}},
};

class DamagedFileTest : public SettingsTest, public ::testing::WithParamInterface<DamagedCase> {
protected:
    // rewriteFault compares the original text, the new bytes and the backup for the changed key
    // and value, and returns "" when nothing was lost. The new file is then parsed again, a
    // missing one as empty, and each mustRead entry is checked.
    void expectKept(const std::string& key, const std::string& value) {
        const auto after = readBytes(settingsFile());
        const auto backup = readBytes(vexo::backupPath(settingsFile()));
        EXPECT_EQ(rewriteFault(GetParam().text, after, backup, key, value), "");
        vexo::SettingsFile store(settingsFile());
        store.parse(after.value_or(""));
        for (const auto& [entry, expected] : GetParam().mustRead) EXPECT_EQ(store.value(entry), expected) << entry;
    }
};

TEST_P(DamagedFileTest, ZoomStepKeepsEverything) {
    writeBytes(settingsFile(), GetParam().text);
    // From 125, one step up must give 150. Resetting drops the cached zoom, so zoomPercent reads
    // the file again as a new start would.
    vexo::setZoom(125, false);
    EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 150);
    expectKept("zoom", "150");
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), 150) << "the next start reads the new zoom";

    // The backup made by the first rewrite is kept: the second step must leave it byte for byte
    // unchanged, or the copy of the damaged file would be lost.
    const auto copy = readBytes(vexo::backupPath(settingsFile()));
    EXPECT_EQ(vexo::stepZoom(-1, 1.0f), 125);
    EXPECT_EQ(readBytes(vexo::backupPath(settingsFile())), copy) << "the copy of the old file was replaced";
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), 125);
}

TEST_P(DamagedFileTest, LanguageChangeKeepsEverything) {
    writeBytes(settingsFile(), GetParam().text);
    // The same two-change pattern as the zoom test: de, then fr, with the backup from the first
    // change kept and each value read back after a reset.
    vexo::setLanguage("de", true);
    expectKept("language", "de");
    vexo::resetLanguageChoiceForTesting();
    EXPECT_EQ(vexo::currentLanguageCode(), "de");

    const auto copy = readBytes(vexo::backupPath(settingsFile()));
    vexo::setLanguage("fr", true);
    EXPECT_EQ(readBytes(vexo::backupPath(settingsFile())), copy) << "the copy of the old file was replaced";
    vexo::resetLanguageChoiceForTesting();
    EXPECT_EQ(vexo::currentLanguageCode(), "fr");
}

INSTANTIATE_TEST_SUITE_P(SettingsRewrite, DamagedFileTest, ::testing::ValuesIn(kDamagedCases),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
