// Setting one entry of a shared settings file that other products wrote, whatever it
// holds, on an in-memory file layer: an edit in place keeps every other byte; a file that
// cannot be edited so is copied beside itself before a fresh document replaces it.
#include "memory_files.h"
#include "prefs/entry_rewrite.h"
#include "rewrite_check.h"

#include <gtest/gtest.h>

using namespace prefs_test;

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

}  // namespace
