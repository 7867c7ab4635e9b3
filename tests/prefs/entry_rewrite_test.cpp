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

// While another program keeps the file itself from being replaced, every key comes back to
// a file that needs a copy: the copy is written once, not at every key.
TEST(SettingsRewrite, CopyThatHoldsTheseBytesIsNotWrittenAgain) {
    const std::filesystem::path file = "plugins.settings";
    MemoryFiles files;
    files.put(file, "another product's settings");
    files.makeUnwritable(file);
    EXPECT_FALSE(vexo::rewriteEntry(files.calls(), file, "zoom", "150"));
    EXPECT_FALSE(vexo::rewriteEntry(files.calls(), file, "zoom", "175"));
    EXPECT_EQ(files.replaceCount(), 1);
    EXPECT_EQ(files.get(vexo::backupPath(file)), "another product's settings");

    // A copy of another size cannot hold these bytes: it is not even read.
    files.put(vexo::backupPath(file), "an older copy");
    const int copyReads = files.readCount(vexo::backupPath(file));
    EXPECT_FALSE(vexo::rewriteEntry(files.calls(), file, "zoom", "200"));
    EXPECT_EQ(files.get(vexo::backupPath(file)), "another product's settings");
    EXPECT_EQ(files.readCount(vexo::backupPath(file)), copyReads);
}

// A writer that tries again first asks whether the file still holds what it found: a text
// it turns down is left as it is, copy and all; a missing file shows as an empty text, and
// an unreadable one is not shown at all.
TEST(SettingsRewrite, TextTurnedDownIsLeftAsItIs) {
    const std::filesystem::path file = "plugins.settings";
    MemoryFiles files;
    files.put(file, "another product's settings");
    std::string seen;
    const vexo::Rewrite declined = vexo::rewriteEntry(files.calls(), file, "zoom", "150", [&](std::string_view text) {
        seen = text;
        return false;
    });
    EXPECT_FALSE(declined);
    EXPECT_TRUE(declined.superseded);
    EXPECT_EQ(seen, "another product's settings");
    EXPECT_EQ(files.replaceCount(), 0);

    int asked = 0;
    const auto stillEmpty = [&](std::string_view text) {
        ++asked;
        return text.empty();
    };
    MemoryFiles missing;
    EXPECT_TRUE(vexo::rewriteEntry(missing.calls(), file, "zoom", "150", stillEmpty));
    EXPECT_EQ(asked, 1);
    files.makeUnreadable(file);
    const vexo::Rewrite unread = vexo::rewriteEntry(files.calls(), file, "zoom", "150", stillEmpty);
    EXPECT_FALSE(unread.stored || unread.superseded);
    EXPECT_EQ(asked, 1);
}

TEST(SettingsRewrite, ValueAlreadyThereWritesNothing) {
    const std::filesystem::path file = "plugins.settings";
    MemoryFiles files;
    files.put(file, "x<PROPERTIES><VALUE name=\"zoom\" val=\"150\"/>");
    EXPECT_TRUE(vexo::rewriteEntry(files.calls(), file, "zoom", "150"));
    EXPECT_EQ(files.replaceCount(), 0);
}

// Inputs found by fuzzing and from outside, with the key and value set: new values whose
// stray bytes no character reference brings back, a key that another key's end makes the
// plain search find in the wrong element, zoom elements without a value, and files where
// the zoom's plain search reads past the root's end, where a zoom value hides later zoom
// elements, or where the search finds a value outside any element; and files that hold
// the value already for one reader or for both.
struct FoundCase {
    const char* name;
    std::string text;
    std::string key;
    std::string value;
};

void PrintTo(const FoundCase& c, std::ostream* os) { *os << c.name; }

const FoundCase kFoundCases[] = {
    {"StrayByteInTheNewValue",
     "<PROPERTIEme=\"intE name=\"</PROPERTIES>iPROPERTIE]>fr\"/></ZROPERfr\xE6/>", "PROPE", "fr\xE6/>"},
    {"BrokenRootAndAnUnknownKey",
     "<VALUE name=\"zoom\"<PROPERTIES>\r\n PROPERTIE<\xAD" "ALUE name=\"1\"/>\r\n</PROPERTIES\x93>\r\n", "VALUE",
     "S\x93>\r\n"},
    {"KeyFoundAtTheEndOfAnotherKey", "<PROPERTIES><VALUE name=\"a name=\" val=\"1\"/>", " val=", "2"},
    {"ZoomElementsWithoutValue", "<PROPERTIES>\r\n  <VALUE name=\"zoom\" va>\r\n  <VALUE name=\"zoom\"/>\r\n</PROPERTIES>\r\n",
     "zoom", "150"},
    {"ZoomSearchedPastTheRootsEnd", "<PROPERTIES>\r\nname=\"zoom\" </PROPERTIES> val=\"175\"", "language", "de"},
    {"ZoomValueInACommentAfterTheRoot",
     kHead + "  <VALUE name=\"zoom\"/>\r\n" + kTail + "<!-- val=\"175\" -->\r\n", "language", "de"},
    {"ZoomValueHidingLaterZoomElements",
     "<PROPERTIES<VALUE name=\"zoom\"val=\"</PROPERTIES\"><VALUE name=\"zoom\"val=\"\"><VALUE name=\"zoom\"val=\"175\">",
     "zoom", "150"},
    {"ZoomFoundOutsideAnyElement", "<PROPERTIESname=\"zoom\"val=\"150\"</PROPERTIES", "zoom", "150"},
    // The zoom's search reads the language's value, so the first call adds a line after it;
    // the second finds the value in place and must not add another.
    {"ValueAddedAfterTheOneTheZoomSearchReads",
     "<PROPERTIES><VALUE name=\"zoom\"/><VALUE name=\"language\" val=\"fr\"/></PROPERTIES>", "language", "150"},
    // The scan reads the later element, which holds the value; the zoom's search does not.
    {"ValueInPlaceOnlyForTheScan",
     "<PROPERTIES><VALUE name=\"zoom\" val=\"1\"/><VALUE name=\"zoom\" val=\"150\"/></PROPERTIES>", "zoom", "150"},
};

class FoundCaseTest : public ::testing::TestWithParam<FoundCase> {};

TEST_P(FoundCaseTest, KeepsOrCopiesEveryByteAndNeverReplacesItsCopy) {
    const FoundCase& c = GetParam();
    const std::filesystem::path file = "plugins.settings";
    MemoryFiles files;
    files.put(file, c.text);
    ASSERT_TRUE(vexo::rewriteEntry(files.calls(), file, c.key, c.value));
    EXPECT_EQ(rewriteFault(c.text, files.get(file), files.get(vexo::backupPath(file)), c.key, c.value), "");

    const int writes = files.replaceCount();
    ASSERT_TRUE(vexo::rewriteEntry(files.calls(), file, c.key, c.value));
    EXPECT_EQ(files.replaceCount(), writes) << "the same value was written again";

    // A document written whole after a copy is edited in place next time, so the copy
    // stays; a file edited in place may be copied, as it holds the old bytes itself.
    const std::string edited = *files.get(file);
    const auto copy = files.get(vexo::backupPath(file));
    ASSERT_TRUE(vexo::rewriteEntry(files.calls(), file, c.key, c.value + "2"));
    if (copy) {
        EXPECT_EQ(files.get(vexo::backupPath(file)), copy);
    }
    EXPECT_EQ(rewriteFault(edited, files.get(file), copy ? std::nullopt : files.get(vexo::backupPath(file)), c.key,
                           c.value + "2"),
              "");
}

INSTANTIATE_TEST_SUITE_P(SettingsRewrite, FoundCaseTest, ::testing::ValuesIn(kFoundCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting another entry never changes the zoom that the next start reads, also where the
// zoom's plain search finds its value outside the settings: such a file is copied, and
// the fresh document says the zoom the search read.
TEST(SettingsRewrite, AnotherEntryKeepsTheZoomThatIsRead) {
    for (const std::string& text : {kFoundCases[4].text, kFoundCases[5].text}) {
        SCOPED_TRACE(text);
        const std::filesystem::path file = "plugins.settings";
        MemoryFiles files;
        files.put(file, text);
        ASSERT_EQ(vexo::storedZoomPercent(text), 175);
        ASSERT_TRUE(vexo::rewriteEntry(files.calls(), file, "language", "de"));
        EXPECT_EQ(vexo::storedZoomPercent(*files.get(file)), 175);
        EXPECT_EQ(files.get(vexo::backupPath(file)), text);
    }
}

// An edit in place never changes the zoom that the plain search reads, whatever key it
// sets: here the search takes the value of the entry after the zoom element, so a language
// value that reads as a percentage cannot go there.
TEST(SettingsRewrite, EditInPlaceKeepsTheZoomThatIsRead) {
    const std::string text = kHead + "  <VALUE name=\"zoom\"/>\r\n  <VALUE name=\"x\" val=\"fr\"/>\r\n" + kTail;
    EXPECT_EQ(vexo::withEntry(text, "x", "de"),
              kHead + "  <VALUE name=\"zoom\"/>\r\n  <VALUE name=\"x\" val=\"de\"/>\r\n" + kTail);
    EXPECT_EQ(vexo::withEntry(text, "x", "150"),
              kHead + "  <VALUE name=\"zoom\"/>\r\n  <VALUE name=\"x\" val=\"fr\"/>\r\n  <VALUE name=\"x\" val=\"150\"/>\r\n" +
                  kTail);
    EXPECT_EQ(vexo::withEntry(kHead + "  <VALUE name=\"zoom\"/>\r\n" + kTail, "x", "150"), std::nullopt);
}

}  // namespace
