// Setting one entry of a shared settings file that other products wrote, whatever it
// holds: an edit in place keeps every other byte; a file that cannot be edited so is
// copied beside itself before a fresh document replaces it.
#include "memory_files.h"
#include "prefs/entry_rewrite.h"
#include "prefs/language.h"
#include "prefs/settings_file.h"
#include "prefs/zoom.h"
#include "prefs_test_support.h"
#include "rewrite_check.h"

#include <gtest/gtest.h>

using namespace prefs_test;
using namespace std::string_literals;

namespace {

const std::string kHead = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n\r\n<PROPERTIES>\r\n";
const std::string kTail = "</PROPERTIES>\r\n";
const std::string kZoomLine = "  <VALUE name=\"zoom\" val=\"150\"/>\r\n";

struct EditCase {
    const char* name;
    std::string before;
    std::string after;  // the file after setting the zoom to "150"
    bool copied;        // whether the old bytes had to be kept beside the file
};

void PrintTo(const EditCase& c, std::ostream* os) { *os << c.name; }

const EditCase kEditCases[] = {
    {"ValueReplacedInItsLine", kHead + "  <VALUE name=\"zoom\" val=\"125\"/>\r\n  <VALUE name=\"a\" val=\"1\"/>\r\n" + kTail,
     kHead + kZoomLine + "  <VALUE name=\"a\" val=\"1\"/>\r\n" + kTail, false},
    {"InsertedBeforeTheClosingTag", kHead + "  <VALUE name=\"a\" val=\"1\"/>\r\n" + kTail,
     kHead + "  <VALUE name=\"a\" val=\"1\"/>\r\n" + kZoomLine + kTail, false},
    {"IndentedClosingTag", "<PROPERTIES>\r\n  </PROPERTIES>", "<PROPERTIES>\r\n  " + kZoomLine + "</PROPERTIES>", false},
    {"MissingFileBecomesAFreshDocument", "", kHead + kZoomLine + kTail, false},
    {"SingleQuotesAreNotRecognised", "<PROPERTIES>\r\n<VALUE name='zoom' val='125'/>\r\n</PROPERTIES>",
     "<PROPERTIES>\r\n<VALUE name='zoom' val='125'/>\r\n" + kZoomLine + "</PROPERTIES>", false},
    // The zoom's plain search would not find a value written into this element, which
    // has none after its name: a line after it is found by both readers.
    {"ValueBeforeName", "<PROPERTIES>\r\n<VALUE val=\"125\" name=\"zoom\"/>\r\n</PROPERTIES>",
     "<PROPERTIES>\r\n<VALUE val=\"125\" name=\"zoom\"/>\r\n" + kZoomLine + "</PROPERTIES>", false},
    {"NeighboursOnTheSameLineStay",
     "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><VALUE name=\"zoom\" val=\"125\" x=\"y\"/><VALUE name=\"b\" val=\"2\"/></PROPERTIES>",
     "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><VALUE name=\"zoom\" val=\"150\" x=\"y\"/><VALUE name=\"b\" val=\"2\"/></PROPERTIES>",
     false},
    {"ElementSpreadOverTwoLines", "<PROPERTIES>\n\t<VALUE name=\"zoom\"\n\t  val=\"125\"/><!-- c -->\n</PROPERTIES>\n",
     "<PROPERTIES>\n\t<VALUE name=\"zoom\"\n\t  val=\"150\"/><!-- c -->\n</PROPERTIES>\n", false},
    {"EveryElementOfTheKey", "<PROPERTIES><VALUE name=\"zoom\" val=\"200\"/><VALUE name=\"zoom\" val=\"100\"/></PROPERTIES>",
     "<PROPERTIES><VALUE name=\"zoom\" val=\"150\"/><VALUE name=\"zoom\" val=\"150\"/></PROPERTIES>", false},
    {"LastLineWithoutLineEnd", "<PROPERTIES>\r\n<VALUE name=\"zoom\" val=\"auto\"/>",
     "<PROPERTIES>\r\n<VALUE name=\"zoom\" val=\"150\"/>", false},
    {"ZoomOutsideAnyProperties", "x\n<VALUE name=\"zoom\" val=\"auto\"/>", kHead + kZoomLine + kTail, true},
    {"CutShortWithTheZoomReadable", "<PROPERTIES>\r\n  <VALUE name=\"zoom\" val=\"125\"/>\r\n  <VALUE name=\"b",
     "<PROPERTIES>\r\n  <VALUE name=\"zoom\" val=\"150\"/>\r\n  <VALUE name=\"b", false},
    {"CutShortWithoutTheZoom", "<PROPERTIES>\r\n  <!-- c -->\r\n  <VALUE name=\"a\" val=\"&#233;\"/>\r\n  <VALUE name=\"b",
     kHead + "  <VALUE name=\"a\" val=\"&#233;\"/>\r\n" + kZoomLine + kTail, true},
    {"TextThatIsNoDocument", "garbage", kHead + kZoomLine + kTail, true},
    // A stray byte has no character reference that reads back as itself; it stays raw.
    {"StrayByteOfAnotherProductStaysRaw", "<PROPERTIES><VALUE name=\"a\" val=\"caf\xE9\"/>",
     kHead + "  <VALUE name=\"a\" val=\"caf\xE9\"/>\r\n" + kZoomLine + kTail, true},
    {"ReferenceBeyondFourBytesStaysRaw", "<PROPERTIES><VALUE name=\"a\" val=\"&#4194304;\"/>",
     kHead + "  <VALUE name=\"a\" val=\"\xF0\x80\x80\x80\"/>\r\n" + kZoomLine + kTail, true},
};

class EntryRewriteTest : public ::testing::TestWithParam<EditCase> {};

TEST_P(EntryRewriteTest, KeepsOrCopiesEveryByte) {
    const EditCase& c = GetParam();
    const std::filesystem::path file = "dir/plugins.settings";
    MemoryFiles files;
    if (!c.before.empty()) files.put(file, c.before);
    ASSERT_TRUE(vexo::rewriteEntry(files.calls(), file, "zoom", "150"));
    EXPECT_EQ(files.get(file), c.after);
    EXPECT_EQ(files.get(vexo::backupPath(file)), c.copied ? std::optional(c.before) : std::nullopt);
    EXPECT_EQ(rewriteFault(c.before, files.get(file), files.get(vexo::backupPath(file)), "zoom", "150"), "");
}

INSTANTIATE_TEST_SUITE_P(SettingsRewrite, EntryRewriteTest, ::testing::ValuesIn(kEditCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsRewrite, NothingIsWrittenWhenTheOldBytesCannotBeKept) {
    const std::filesystem::path file = "plugins.settings";
    MemoryFiles files;
    files.put(file, "another product's settings");
    files.makeUnwritable(vexo::backupPath(file));
    EXPECT_FALSE(vexo::rewriteEntry(files.calls(), file, "zoom", "150"));
    EXPECT_EQ(files.get(file), "another product's settings");

    files.makeUnreadable(file);
    EXPECT_FALSE(vexo::rewriteEntry(files.calls(), file, "zoom", "150"));
    EXPECT_EQ(files.replaceCount(), 0);
}

TEST(SettingsRewrite, ValueAlreadyThereWritesNothing) {
    const std::filesystem::path file = "plugins.settings";
    MemoryFiles files;
    files.put(file, "x<PROPERTIES><VALUE name=\"zoom\" val=\"150\"/>");
    EXPECT_TRUE(vexo::rewriteEntry(files.calls(), file, "zoom", "150"));
    EXPECT_EQ(files.replaceCount(), 0);
}

// Inputs the fuzz target found, with the key and value it set: new values whose stray
// bytes no character reference brings back, a key that another key's end makes the
// plain search find in the wrong element, and zoom elements without a value.
struct FuzzFind {
    const char* name;
    std::string text;
    std::string key;
    std::string value;
};

void PrintTo(const FuzzFind& c, std::ostream* os) { *os << c.name; }

const FuzzFind kFuzzFinds[] = {
    {"StrayByteInTheNewValue",
     "<PROPERTIEme=\"intE name=\"</PROPERTIES>iPROPERTIE]>fr\"/></ZROPERfr\xE6/>", "PROPE", "fr\xE6/>"},
    {"BrokenRootAndAnUnknownKey",
     "<VALUE name=\"zoom\"<PROPERTIES>\r\n PROPERTIE<\xAD" "ALUE name=\"1\"/>\r\n</PROPERTIES\x93>\r\n", "VALUE",
     "S\x93>\r\n"},
    {"KeyFoundAtTheEndOfAnotherKey", "<PROPERTIES><VALUE name=\"a name=\" val=\"1\"/>", " val=", "2"},
    {"ZoomElementsWithoutValue", "<PROPERTIES>\r\n  <VALUE name=\"zoom\" va>\r\n  <VALUE name=\"zoom\"/>\r\n</PROPERTIES>\r\n",
     "zoom", "150"},
};

class FuzzFindTest : public ::testing::TestWithParam<FuzzFind> {};

TEST_P(FuzzFindTest, KeepsOrCopiesEveryByte) {
    const FuzzFind& c = GetParam();
    const std::filesystem::path file = "plugins.settings";
    MemoryFiles files;
    files.put(file, c.text);
    ASSERT_TRUE(vexo::rewriteEntry(files.calls(), file, c.key, c.value));
    EXPECT_EQ(rewriteFault(c.text, files.get(file), files.get(vexo::backupPath(file)), c.key, c.value), "");
    // Our own document is edited in place next time: the copy of the old file stays.
    const auto copy = files.get(vexo::backupPath(file));
    ASSERT_TRUE(vexo::rewriteEntry(files.calls(), file, c.key, c.value + "2"));
    EXPECT_EQ(files.get(vexo::backupPath(file)), copy);
}

INSTANTIATE_TEST_SUITE_P(SettingsRewrite, FuzzFindTest, ::testing::ValuesIn(kFuzzFinds),
                         [](const auto& info) { return std::string(info.param.name); });

// Settings files seen damaged or written by other programs, and inputs the fuzz target
// found, each put through a real zoom step and a language change on disk.
struct DamagedCase {
    const char* name;
    std::string text;
    std::vector<std::pair<std::string, std::string>> mustRead;  // entries the file must give after the step
};

void PrintTo(const DamagedCase& c, std::ostream* os) { *os << c.name; }

std::string otherBytes(std::size_t size) {
    std::string bytes(size, '\0');
    std::uint32_t state = 12345;
    for (char& b : bytes) {
        state = state * 1103515245u + 12345u;
        b = static_cast<char>(state >> 24);
    }
    return bytes;
}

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
};

class DamagedFileTest : public SettingsTest, public ::testing::WithParamInterface<DamagedCase> {
protected:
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
    vexo::setZoom(125, false);
    EXPECT_EQ(vexo::stepZoom(+1, 1.0f), 150);
    expectKept("zoom", "150");
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), 150) << "the next start reads the new zoom";

    const auto copy = readBytes(vexo::backupPath(settingsFile()));
    EXPECT_EQ(vexo::stepZoom(-1, 1.0f), 125);
    EXPECT_EQ(readBytes(vexo::backupPath(settingsFile())), copy) << "the copy of the old file was replaced";
    vexo::resetZoomForTesting();
    EXPECT_EQ(vexo::zoomPercent(), 125);
}

TEST_P(DamagedFileTest, LanguageChangeKeepsEverything) {
    writeBytes(settingsFile(), GetParam().text);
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
