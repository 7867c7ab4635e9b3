// Reading the shared settings file: where it lies, how its entries are scanned and how
// attribute values are unescaped.
#include "prefs/environment.h"
#include "prefs/file_read.h"
#include "prefs/settings_file.h"
#include "prefs/settings_location.h"
#include "prefs/settings_xml.h"
#include "prefs/utf.h"
#include "prefs_test_support.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

using namespace prefs_test;
using namespace std::string_literals;
using Entries = std::vector<std::pair<std::string, std::string>>;

namespace {

// Walks order() and looks each key up in values(); at() throws if order() names a key that
// values() lacks, so a mismatch between the two shows as a test error rather than as a wrong
// entry.
Entries entriesOf(const vexo::SettingsFile& store) {
    Entries entries;
    for (const std::string& key : store.order()) entries.emplace_back(key, store.values().at(key));
    return entries;
}

// The store gets an empty path, so only the in-memory scan runs and nothing is read from or
// written to disk.
Entries parsed(const std::string& text) {
    vexo::SettingsFile store{std::filesystem::path()};
    store.parse(text);
    return entriesOf(store);
}

// Each case is one parse scenario; expected lists the entries in the order the store must report
// them, not sorted.
struct ParseCase {
    const char* name;
    std::string text;
    Entries expected;
};

// gtest prints a failing parameter through this, and printing only the name keeps long or binary
// texts out of the output.
void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }

// Traced expectations: in RepeatedKeyKeepsFirstPositionLastValue, a takes position 0, and the
// later a=3 replaces its value but not its place, giving a=3 then b=2. In
// RawGreaterThanEndsTheElement, the '>' inside val ends the first element before its value closes,
// so a reads as empty, and the scan still finds b. Names are unescaped like values, so l&#97;ng
// becomes lang. Noise bytes outside elements are ignored, while bytes inside val pass through
// unchanged.
const ParseCase kParseCases[] = {
    {"WellFormed", settingsDocument({{"language", "de"}, {"zoom", "125"}}), {{"language", "de"}, {"zoom", "125"}}},
    {"Empty", "", {}},
    {"NoClosingTagReadsToTheEnd", "<PROPERTIES><VALUE name=\"a\" val=\"1\"/>\n<VALUE name=\"b\" val=\"2\"/>",
     {{"a", "1"}, {"b", "2"}}},
    {"ElementsAfterTheClosingTagAreIgnored",
     "<PROPERTIES><VALUE name=\"a\" val=\"1\"/></PROPERTIES><VALUE name=\"b\" val=\"2\"/>", {{"a", "1"}}},
    {"NoPropertiesElementNoEntries", "<VALUE name=\"a\" val=\"1\"/>", {}},
    {"NameMissingEmptyOrSingleQuotedIsSkipped",
     "<PROPERTIES><VALUE val=\"1\"/><VALUE name=\"\" val=\"2\"/><VALUE name='c' val=\"3\"/>"
     "<VALUE name=\"d\" val=\"4\"/></PROPERTIES>",
     {{"d", "4"}}},
    {"NameWithoutValueIsEmpty", "<PROPERTIES><VALUE name=\"a\"/></PROPERTIES>", {{"a", ""}}},
    {"ValueBeforeName", "<PROPERTIES><VALUE val=\"1\" name=\"a\"/></PROPERTIES>", {{"a", "1"}}},
    {"RepeatedKeyKeepsFirstPositionLastValue",
     "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><VALUE name=\"b\" val=\"2\"/><VALUE name=\"a\" val=\"3\"/>"
     "</PROPERTIES>",
     {{"a", "3"}, {"b", "2"}}},
    {"ElementSpreadOverLines", "<PROPERTIES>\r\n<VALUE\r\n  name=\"a\"\r\n  val=\"1\"\r\n/>\r\n</PROPERTIES>",
     {{"a", "1"}}},
    {"AttributeNamesMatchOnlyWhole", "<PROPERTIES><VALUE filename=\"f\" name=\"a\" interval=\"9\" val=\"1\"/></PROPERTIES>",
     {{"a", "1"}}},
    {"KeyEndingInValEquals", "<PROPERTIES><VALUE name=\"interval=\" val=\"5\"/></PROPERTIES>", {{"interval=", "5"}}},
    {"ValueHoldingAnAttribute", "<PROPERTIES><VALUE name=\"a val=\" val=\"5\"/><VALUE val=\" name=\" name=\"b\"/></PROPERTIES>",
     {{"a val=", "5"}, {"b", " name="}}},
    {"RawGreaterThanEndsTheElement",
     "<PROPERTIES><VALUE name=\"a\" val=\"x>y\"/><VALUE name=\"b\" val=\"2\"/></PROPERTIES>",
     {{"a", ""}, {"b", "2"}}},
    {"TruncatedInsideAnElement", "<PROPERTIES><VALUE name=\"a\" val=\"1\"/><VALUE name=\"b", {{"a", "1"}}},
    {"CommentsAndOtherElementsAreIgnored",
     "<?xml version=\"1.0\"?><!-- note --><PROPERTIES><OTHER x=\"y\"/><VALUE name=\"a\" val=\"1\"/></PROPERTIES>",
     {{"a", "1"}}},
    {"NameWithAReference", "<PROPERTIES><VALUE name=\"l&#97;ng\" val=\"1\"/><VALUE name=\"&amp;\" val=\"2\"/></PROPERTIES>",
     {{"lang", "1"}, {"&", "2"}}},
    {"BinaryNoiseAroundEntries",
     "\xff\xfe\0\x01<PROPERTIES>\x80<VALUE name=\"a\" val=\"\xC3\xA9\"/>\xC3"s,
     {{"a", "\xC3\xA9"}}},
};

class ParseTest : public ::testing::TestWithParam<ParseCase> {};

// Each case is checked two ways: the full store scan must give exactly the expected entries in
// order, and settingValue, the single-key lookup, must agree with the store on every key the scan
// found.
TEST_P(ParseTest, ReadsTheEntriesItCan) {
    EXPECT_EQ(parsed(GetParam().text), GetParam().expected);
    // The one-entry lookup of the start-up reads what the store reads.
    for (const auto& [key, value] : parsed(GetParam().text)) EXPECT_EQ(vexo::settingValue(GetParam().text, key), value);
    // A key that no case holds must give nullopt rather than an empty string, so an absent entry
    // stays distinct from the empty value of NameWithoutValueIsEmpty.
    EXPECT_EQ(vexo::settingValue(GetParam().text, "missing"), std::nullopt);
}

// The generator turns each case's name into the test name, so names must stay unique and be made
// only of letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(SettingsFile, ParseTest, ::testing::ValuesIn(kParseCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Setting a key again keeps the position of its first set and replaces only the value, the same
// rule the parse applies to repeated keys.
TEST(SettingsFile, SetAgainChangesTheValueInPlace) {
    vexo::SettingsFile store{std::filesystem::path()};
    store.set("a", "1");
    store.set("b", "2");
    store.set("a", "3");
    EXPECT_EQ(entriesOf(store), (Entries{{"a", "3"}, {"b", "2"}}));
}

TEST(SettingsFile, HugeValueSurvivesTheScan) {
    // 10 * 1024 * 1024 bytes of 'x' check that a long attribute value is neither cut nor dropped
    // by the scan.
    const std::string value(10 * 1024 * 1024, 'x');
    EXPECT_EQ(parsed("<PROPERTIES><VALUE name=\"big\" val=\"" + value + "\"/></PROPERTIES>"),
              (Entries{{"big", value}}));
}

struct UnescapeCase {
    const char* name;
    std::string raw;
    std::string expected;
};

void PrintTo(const UnescapeCase& c, std::ostream* os) { *os << c.name; }

// Traced: in OnePassOnly, &amp; becomes & and the result is not scanned again, so "lt;" stays. In
// ReferenceRunsToTheFirstSemicolon, "&#65&#66;" is one reference running to the first ';', whose
// digits stop at the second '&', giving A; "&#67;" then gives C, so B is lost. In
// HexReferenceReadsAsZero, the digits stop at 'x', so the number is 0. Blanks and '+' may come
// before the digits. A number beyond the range is clamped and encoded as the four bytes listed.
const UnescapeCase kUnescapeCases[] = {
    {"NamedEntities", "&lt;b&gt; &quot;&amp;", "<b> \"&"},
    {"OnePassOnly", "&amp;lt;", "&lt;"},
    {"TwoByteReference", "&#233;", "\xC3\xA9"},
    {"FourByteReference", "&#128512;", "\xF0\x9F\x98\x80"},
    {"ReferenceWithoutSemicolonStays", "&#65", "&#65"},
    {"HexReferenceReadsAsZero", "&#x41;", std::string(1, '\0')},
    {"ZeroReference", "&#0;", std::string(1, '\0')},
    {"BlanksAndSignBeforeDigits", "&# +65;", "A"},
    {"UnknownEntityStays", "&apos;&", "&apos;&"},
    {"AmpersandHashAtTheEnd", "a&#", "a&#"},
    {"PairsWithoutSemicolonStay", "&#&#a&#&#", "&#&#a&#&#"},
    {"SemicolonOnlyBeforeTheLastPairs", "&#49;&#&#", "1&#&#"},
    {"ReferenceRunsToTheFirstSemicolon", "&#65&#66;&#67;", "AC"},
    {"RawUtf8IsTakenOver", "Gr\xC3\xBC\xC3\x9F" "e", "Gr\xC3\xBC\xC3\x9F" "e"},
    {"HugeNumberSaturates", "&#99999999999;", "\xFF\xBF\xBF\xBF"},
};

class UnescapeTest : public ::testing::TestWithParam<UnescapeCase> {};

TEST_P(UnescapeTest, DecodesTheValue) {
    // Each raw value is wrapped in a val attribute, so it takes the same attribute search and
    // unescaping as a stored value.
    EXPECT_EQ(vexo::xmlAttribute("<VALUE val=\"" + GetParam().raw + "\"/>", "val"), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SettingsFile, UnescapeTest, ::testing::ValuesIn(kUnescapeCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, AttributeLookup) {
    // A missing attribute, a double-quoted value that never closes and a single-quoted val all
    // give nullopt, while an empty quoted value gives "".
    EXPECT_EQ(vexo::xmlAttribute("<VALUE name=\"a\"/>", "val"), std::nullopt);
    EXPECT_EQ(vexo::xmlAttribute("<VALUE val=\"open/>", "val"), std::nullopt);
    EXPECT_EQ(vexo::xmlAttribute("<VALUE val=\"", "val"), std::nullopt);
    EXPECT_EQ(vexo::xmlAttribute("<VALUE val=\"\"/>", "val"), "");
    EXPECT_EQ(vexo::xmlAttribute("<VALUE val='a'/>", "val"), std::nullopt);
    // Unquoted and single-quoted values are skipped whole, so nothing inside them is taken
    // for an attribute.
    EXPECT_EQ(vexo::xmlAttribute("<VALUE x=a val=\"1\"/>", "val"), "1");
    EXPECT_EQ(vexo::xmlAttribute("<VALUE x=' val=\"2\"' val=\"1\"/>", "val"), "1");
    // An attribute with no '=' at all is skipped as well, and the search goes on to val.
    EXPECT_EQ(vexo::xmlAttribute("<VALUE checked val=\"1\"/>", "val"), "1");
    // The quote before 1 closes name's value, so the val= inside it is part of that value and no
    // real val attribute follows.
    EXPECT_EQ(vexo::xmlAttribute("<VALUE name=\"open val=\"1\"/>", "val"), std::nullopt);
}

struct LocationCase {
    const char* name;
    Entries variables;
    std::string expected;
};

void PrintTo(const LocationCase& c, std::ostream* os) { *os << c.name; }

// XDG_CONFIG_HOME beats APPDATA unless it is empty, HOMEDRIVE plus HOMEPATH beats HOME, and the
// override beats APPDATA and names the folder itself, with no product folder added and no doubled
// separator. The home-based fallbacks add "/.config" with a forward slash, even to an empty base
// in NothingSet.
const LocationCase kLocationCases[] = {
    {"AppDataOnly", {{"APPDATA", "C:\\Users\\user\\AppData\\Roaming"}},
     "C:\\Users\\user\\AppData\\Roaming\\Brennholt\\plugins.settings"},
    {"UserProfileOnly", {{"USERPROFILE", "C:\\Users\\user"}}, "C:\\Users\\user/.config\\Brennholt\\plugins.settings"},
    {"XdgConfigHomeFirst", {{"XDG_CONFIG_HOME", "D:\\xdg"}, {"APPDATA", "C:\\roaming"}},
     "D:\\xdg\\Brennholt\\plugins.settings"},
    {"EmptyXdgConfigHomeFallsThrough", {{"XDG_CONFIG_HOME", ""}, {"APPDATA", "C:\\roaming"}},
     "C:\\roaming\\Brennholt\\plugins.settings"},
    {"HomeDriveAndPath", {{"HOMEDRIVE", "D:"}, {"HOMEPATH", "\\Users\\user"}, {"HOME", "E:\\home"}},
     "D:\\Users\\user/.config\\Brennholt\\plugins.settings"},
    {"HomeLast", {{"HOME", "E:\\home"}}, "E:\\home/.config\\Brennholt\\plugins.settings"},
    {"NothingSet", {}, "/.config\\Brennholt\\plugins.settings"},
    {"OverrideDirectory", {{"VEXO_PLUGINS_SETTINGS_DIR", "C:\\dir"}, {"APPDATA", "C:\\roaming"}},
     "C:\\dir\\plugins.settings"},
    {"OverrideDirectoryWithSeparator", {{"VEXO_PLUGINS_SETTINGS_DIR", "C:\\dir\\"}}, "C:\\dir\\plugins.settings"},
    {"NonAsciiFolder", {{"APPDATA", "C:\\Users\\Jos\xC3\xA9\\AppData"}},
     "C:\\Users\\Jos\xC3\xA9\\AppData\\Brennholt\\plugins.settings"},
};

class LocationTest : public ::testing::TestWithParam<LocationCase> {};

TEST_P(LocationTest, FindsTheFile) {
    ScopedEnvironment env;
    // The environment is cleared first so that variables of the machine running the test cannot
    // change the result; comparing as UTF-8 makes the non-ASCII case check the wide conversion
    // too.
    env.clearAll();
    for (const auto& [name, value] : GetParam().variables) env.set(name, value);
    EXPECT_EQ(utf8(vexo::settingsFilePath().wstring()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(SettingsFile, LocationTest, ::testing::ValuesIn(kLocationCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(SettingsFile, EnvPathFallsBackToLocalAppDataForOtherNames) {
    ScopedEnvironment env;
    env.clearAll();
    env.set("APPDATA", "C:\\roaming");
    env.set("LOCALAPPDATA", "C:\\local");
    // For a name other than XDG_CONFIG_HOME, APPDATA is not used and LOCALAPPDATA is; once that is
    // removed, the suffix is joined to an empty home, giving "/.local/share".
    EXPECT_EQ(utf8(vexo::envPath("XDG_DATA_HOME", ".local/share").wstring()), "C:\\local");
    env.set("LOCALAPPDATA", std::nullopt);
    EXPECT_EQ(utf8(vexo::envPath("XDG_DATA_HOME", ".local/share").wstring()), "/.local/share");
}

// The narrow runtime would hand out "café" in the ANSI code page, which is not UTF-8.
TEST(SettingsFile, EnvironmentIsReadAsUtf8) {
    ScopedEnvironment env;
    env.set("VEXO_TEST_VALUE", "caf\xC3\xA9 \xE2\x82\xAC");
    EXPECT_EQ(vexo::getEnv("VEXO_TEST_VALUE"), "caf\xC3\xA9 \xE2\x82\xAC");
    // A value of 3000 characters checks that getEnv returns long values whole.
    env.set("VEXO_TEST_VALUE", std::string(3000, 'v'));
    EXPECT_EQ(vexo::getEnv("VEXO_TEST_VALUE"), std::string(3000, 'v'));
    env.set("VEXO_TEST_VALUE", std::nullopt);
    // A removed variable reads as "", the same as an empty one.
    EXPECT_EQ(vexo::getEnv("VEXO_TEST_VALUE"), "");
}

TEST(SettingsFile, UnpairedSurrogateInTheEnvironmentCountsAsUnset) {
    ScopedEnvironment env;
    env.set("VEXO_TEST_VALUE", std::nullopt);
    // The wide call sets a value holding a lone high surrogate, which has no UTF-8 form, so getEnv
    // reports the variable as unset rather than returning a changed value.
    SetEnvironmentVariableW(L"VEXO_TEST_VALUE", L"C:\\bad\xD800name");
    EXPECT_EQ(vexo::getEnv("VEXO_TEST_VALUE"), "");
}

TEST(SettingsFile, InvalidUtf8GivesAnEmptyPath) {
    // A lone 0xE9 byte is not valid UTF-8, so the conversion gives an empty path instead of a
    // lossy one.
    EXPECT_TRUE(vexo::pathFromUtf8("C:\\caf\xE9").empty());
    EXPECT_EQ(vexo::pathFromUtf8("C:\\caf\xC3\xA9").wstring(), L"C:\\caf\u00e9");
}

TEST(SettingsFile, ReadFileTellsMissingFromUnreadable) {
    TempDir dir;
    const auto file = dir.path() / "plugins.settings";
    EXPECT_EQ(vexo::readFileBytes(file).state, vexo::FileState::Missing);
    EXPECT_EQ(vexo::readFile(file), std::nullopt);
    // A path whose folders do not exist also counts as Missing, not Unreadable.
    EXPECT_EQ(vexo::readFileBytes(dir.path() / "no" / "such" / "file").state, vexo::FileState::Missing);

    writeBytes(file, "");
    // An empty file reads as "", which keeps it apart from a missing file's nullopt.
    EXPECT_EQ(vexo::readFile(file), "");

    // The length 7 is given explicitly because the bytes hold a zero, which would otherwise end
    // the string early.
    const std::string bytes("a\r\nb\0c\xff", 7);
    writeBytes(file, bytes);
    EXPECT_EQ(vexo::readFile(file), bytes);

    // The handle shares only deletion, so any open for reading fails while it is held: the state
    // is Unreadable, and readFile gives nullopt just as for a missing file.
    HANDLE holder = CreateFileW(file.c_str(), GENERIC_READ, FILE_SHARE_DELETE, nullptr, OPEN_EXISTING, 0, nullptr);
    ASSERT_NE(holder, INVALID_HANDLE_VALUE);
    EXPECT_EQ(vexo::readFileBytes(file).state, vexo::FileState::Unreadable);
    EXPECT_EQ(vexo::readFile(file), std::nullopt);
    CloseHandle(holder);

    std::filesystem::create_directory(dir.path() / "folder");
    // A folder at the path is Unreadable, not Missing.
    EXPECT_EQ(vexo::readFileBytes(dir.path() / "folder").state, vexo::FileState::Unreadable);
}

}  // namespace
