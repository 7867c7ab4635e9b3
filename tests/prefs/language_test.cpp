// The language table and the once-per-process choice of the interface language.
#include "prefs/language.h"
#include "prefs/test_hooks.h"
#include "prefs_test_support.h"

#include <gtest/gtest.h>

using namespace prefs_test;

namespace {

TEST(Language, TableLookups) {
    // Out-of-range indices are clamped: -3 reads entry 0 and 99 reads the last entry, 23.
    EXPECT_EQ(vexo::languageCode(-3), "bg");
    EXPECT_EQ(vexo::languageCode(99), "sv");
    EXPECT_EQ(vexo::languageName(5), "English");
    EXPECT_EQ(vexo::languageName(1), "\xC4\x8C" "e\xC5\xA1tina");
    EXPECT_EQ(vexo::languageLabel(), "Language");
    const auto names = vexo::languageNames();
    ASSERT_EQ(names.size(), 24u);
    for (int i = 0; i < vexo::kLanguageCount; ++i) {
        EXPECT_EQ(names[static_cast<std::size_t>(i)], vexo::languageName(i));
        // Code and index must map to each other in both directions for every one of the
        // kLanguageCount entries.
        EXPECT_EQ(vexo::languageIndex(vexo::languageCode(i)), i);
    }
}

// Only the first two bytes count, in either case. Fewer than two bytes, or a pair not in the
// table, gives -1.
TEST(Language, CodesAreReadByTheirFirstTwoBytes) {
    const std::pair<const char*, int> cases[] = {
        {"DE", 3},  {"de_AT.UTF-8", 3}, {"pt-BR", 19}, {"sv", 23}, {"EN", 5},
        {"", -1},   {"e", -1},          {"xx", -1},    {"C", -1},  {"\xC3\xA9s", -1},
    };
    for (const auto& [code, index] : cases) {
        SCOPED_TRACE(code);
        EXPECT_EQ(vexo::languageIndex(code), index);
    }
}

// Expected results: the first variable that is set and not empty decides, even "C", whose
// lowercased form is "c". A list such as "sv:en" gives its first two letters, and a one-letter
// value is kept as it is.
TEST(Language, SystemLanguageTakesTheFirstSetVariable) {
    struct Case {
        const char* lcAll;
        const char* lcMessages;
        const char* lang;
        const char* language;
        const char* expected;
    };
    const Case cases[] = {
        {nullptr, nullptr, nullptr, nullptr, ""},
        {"C", nullptr, "de_DE.UTF-8", nullptr, "c"},
        {"", "", "", "sv:en", "sv"},
        {nullptr, "FR_fr", "de_DE", nullptr, "fr"},
        {"", nullptr, "x", nullptr, "x"},
    };
    for (const Case& c : cases) {
        ScopedEnvironment env;
        // Clearing first means only the four variables set for this case can decide.
        env.clearAll();
        const auto set = [&](const char* name, const char* value) {
            // nullptr leaves the variable unset; "" sets it to an empty value.
            env.set(name, value ? std::optional<std::string>(value) : std::nullopt);
        };
        set("LC_ALL", c.lcAll);
        set("LC_MESSAGES", c.lcMessages);
        set("LANG", c.lang);
        set("LANGUAGE", c.language);
        EXPECT_EQ(vexo::systemLanguage(), c.expected) << c.lcAll << "/" << c.lcMessages << "/" << c.lang;
    }
}

// Sources are asked in order: the VEXO_LANGUAGE override, then the file's language entry, then the
// locale. An unknown code stops at English (5), but an empty one moves on to the next source.
struct ChoiceCase {
    const char* name;
    std::optional<std::string> vexoLanguage;
    std::optional<std::string> fileLanguage;  // nothing: no settings file
    std::optional<std::string> lcAll;
    std::optional<std::string> lang;
    std::optional<std::string> language;
    int expected;
};

void PrintTo(const ChoiceCase& c, std::ostream* os) { *os << c.name; }

const ChoiceCase kChoiceCases[] = {
    {"OverrideUpperCase", "DE", "fr", std::nullopt, "sv_SE", std::nullopt, 3},
    {"OverrideWithRegion", "de_AT.UTF-8", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 3},
    {"OverrideWithDash", "pt-BR", std::nullopt, std::nullopt, std::nullopt, std::nullopt, 19},
    {"UnknownOverrideIsEnglishAtOnce", "zz", "fr", std::nullopt, "de_DE", std::nullopt, 5},
    {"EmptyOverrideAsksTheFile", "", "fr", std::nullopt, "de_DE", std::nullopt, 9},
    {"UnknownFileValueIsEnglishAtOnce", std::nullopt, "klingon", std::nullopt, "de_DE", std::nullopt, 5},
    {"EmptyFileValueAsksTheLocale", std::nullopt, "", std::nullopt, "de_DE", std::nullopt, 3},
    {"NoFileAsksTheLocale", std::nullopt, std::nullopt, std::nullopt, "it_IT.UTF-8", std::nullopt, 13},
    {"FirstLocaleVariableDecides", std::nullopt, std::nullopt, "C", "de_DE.UTF-8", std::nullopt, 5},
    {"LanguageListAlone", std::nullopt, std::nullopt, std::nullopt, std::nullopt, "sv:en", 23},
    {"NothingIsEnglish", std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, 5},
};

class LanguageChoiceTest : public SettingsTest, public ::testing::WithParamInterface<ChoiceCase> {};

TEST_P(LanguageChoiceTest, ChoosesFromTheFirstSourceWithACode) {
    const ChoiceCase& c = GetParam();
    env_.set("VEXO_LANGUAGE", c.vexoLanguage);
    env_.set("LC_ALL", c.lcAll);
    env_.set("LANG", c.lang);
    env_.set("LANGUAGE", c.language);
    // The file is written only when the case has a language; it also carries a zoom entry.
    if (c.fileLanguage) writeBytes(settingsFile(), settingsDocument({{"zoom", "125"}, {"language", *c.fileLanguage}}));
    EXPECT_EQ(vexo::currentLanguage(), c.expected);
    EXPECT_EQ(vexo::currentLanguageCode(), vexo::languageCode(c.expected));
    EXPECT_EQ(vexo::currentLanguageName(), vexo::languageName(c.expected));
}

INSTANTIATE_TEST_SUITE_P(Language, LanguageChoiceTest, ::testing::ValuesIn(kChoiceCases),
                         [](const auto& info) { return std::string(info.param.name); });

class LanguageTest : public SettingsTest {};

// The first answer is kept for the process, so the later override and file value still give 8.
TEST_F(LanguageTest, ChoiceIsMadeOnce) {
    env_.set("VEXO_LANGUAGE", "fi");
    EXPECT_EQ(vexo::currentLanguage(), 8);
    env_.set("VEXO_LANGUAGE", "nl");
    writeBytes(settingsFile(), settingsDocument({{"language", "pl"}}));
    EXPECT_EQ(vexo::currentLanguage(), 8);
}

// A profile folder outside ASCII: the path must come from the environment as UTF-8,
// not in the ANSI code page, or the language in the file is never found.
TEST_F(LanguageTest, SettingsFolderWithNonAsciiName) {
    // With VEXO_PLUGINS_SETTINGS_DIR unset, the settings folder comes from APPDATA, here a
    // non-ASCII path.
    const auto appData = dir_.path() / L"Jos\u00e9 \u0160pa\u010dek";
    std::filesystem::create_directories(appData / "Brennholt");
    writeBytes(appData / "Brennholt" / "plugins.settings", settingsDocument({{"language", "hr"}}));
    env_.set("VEXO_PLUGINS_SETTINGS_DIR", std::nullopt);
    env_.set("APPDATA", utf8(appData.wstring()));
    EXPECT_EQ(vexo::currentLanguage(), 11);

    // Storing rewrites the same file under the non-ASCII folder, where the language entry now
    // reads "sl".
    vexo::setLanguage("sl", true);
    EXPECT_EQ(readBytes(appData / "Brennholt" / "plugins.settings"), settingsDocument({{"language", "sl"}}));
}

TEST_F(LanguageTest, UnusableSettingsPathFallsThroughToTheLocale) {
    env_.set("VEXO_PLUGINS_SETTINGS_DIR", std::nullopt);
    // A lone surrogate cannot become UTF-8, so the settings path is unusable and LANG's "da"
    // decides, giving 2.
    SetEnvironmentVariableW(L"APPDATA", L"C:\\bad\xD800name");
    env_.set("LANG", "da_DK");
    EXPECT_EQ(vexo::currentLanguage(), 2);
}

TEST_F(LanguageTest, SetLanguageStoresTheCodeAndNotifiesOnChange) {
    writeBytes(settingsFile(), settingsDocument({{"other", "1"}}));
    int calls = 0;
    const int id = vexo::addLanguageListener([&] { ++calls; });

    // An unknown code becomes English and is stored as "en" after the existing entry.
    vexo::setLanguage("xx", true);
    EXPECT_EQ(vexo::currentLanguage(), 5);
    EXPECT_EQ(calls, 1) << "the first choice always notifies";
    EXPECT_EQ(readBytes(settingsFile()), settingsDocument({{"other", "1"}, {"language", "en"}}));

    // Same language again: nothing written (an odd layout stays as it is), nobody told.
    const std::string oddLayout = "<PROPERTIES><VALUE name=\"language\" val=\"en\"/><VALUE name=\"other\" val=\"1\"/>"
                                  "</PROPERTIES>";
    writeBytes(settingsFile(), oddLayout);
    vexo::setLanguage("en", true);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(readBytes(settingsFile()), oddLayout);

    // Passing false still changes the language and notifies, but leaves the file untouched.
    vexo::setLanguage("de", false);
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(vexo::currentLanguage(), 3);
    EXPECT_EQ(readBytes(settingsFile()), oddLayout);
    vexo::removeLanguageListener(id);
}

TEST_F(LanguageTest, ListenersChangedDuringANotification) {
    // Switches to "de" first, so the switch to "fr" below is a change and notifies.
    vexo::setLanguage("de", false);
    std::vector<std::string> called;
    int second = 0;
    int added = 0;
    const int first = vexo::addLanguageListener([&] {
        called.push_back("first");
        vexo::removeLanguageListener(second);
        added = vexo::addLanguageListener([&] { called.push_back("added"); });
    });
    second = vexo::addLanguageListener([&] { called.push_back("second"); });
    vexo::setLanguage("fr", false);
    // A listener removed or added during a notification does not run in that round.
    EXPECT_EQ(called, std::vector<std::string>{"first"});
    // The listeners capture this test's locals by reference, so both are removed before those
    // locals end.
    vexo::removeLanguageListener(first);
    vexo::removeLanguageListener(added);
}

}  // namespace
