// The wizard's translation catalogue and its two helpers.
#include "app/ui/app_translations.h"
#include "app/ui/tr.h"
#include "prefs/language.h"
#include "prefs/test_hooks.h"
#include "prefs/translation.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using vexospende::ui::appTranslations;
using vexospende::ui::tr;
using vexospende::ui::trWith;

std::vector<std::string> placeholdersOf(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    std::sort(found.begin(), found.end());
    return found;
}

bool isUtf8(const std::string& text) {
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

TEST(AppTranslations, EveryRowIsTranslatedWithItsPlaceholders) {
    ASSERT_EQ(appTranslations.rowCount, 63);
    std::set<std::string> keys;
    for (int row = 0; row < appTranslations.rowCount; ++row) {
        const std::string key = appTranslations.englishKeys[row];
        SCOPED_TRACE(key);
        EXPECT_TRUE(keys.insert(key).second) << "key listed twice";
        EXPECT_STREQ(appTranslations.perLanguage[vexo::kEnglish][row], "");
        for (int language = 0; language < vexo::kLanguageCount; ++language) {
            if (language == vexo::kEnglish) continue;
            SCOPED_TRACE(vexo::languageCode(language));
            const char* cell = appTranslations.perLanguage[language][row];
            ASSERT_NE(cell, nullptr);
            const std::string text = cell;
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(isUtf8(text));
            EXPECT_EQ(text.find_first_not_of(' '), 0u) << "leading blank";
            EXPECT_NE(text.back(), ' ') << "trailing blank";
            EXPECT_EQ(placeholdersOf(text), placeholdersOf(key));
        }
    }
}

class TrTest : public ::testing::Test {
protected:
    TrTest() { vexo::registerTranslations(appTranslations); }
    ~TrTest() override { vexo::resetLanguageChoiceForTesting(); }
    void speak(const char* code) { vexo::setLanguage(code, false); }
};

TEST_F(TrTest, EnglishShowsTheKeys) {
    speak("en");
    for (int row = 0; row < appTranslations.rowCount; ++row) {
        const char* key = appTranslations.englishKeys[row];
        EXPECT_EQ(tr(key), key);
    }
    EXPECT_EQ(trWith("Saved: {0}", "C:\\x.json"), "Saved: C:\\x.json");
    EXPECT_EQ(trWith("{0} controls found", "3"), "3 controls found");
}

TEST_F(TrTest, TranslatedTexts) {
    struct Case {
        const char* language;
        const char* key;
        const char* argument;  // null: tr
        const char* expected;
    };
    const Case cases[] = {
        {"de", "Back", nullptr, "Zur\xC3\xBC" "ck"},
        {"cs", "{0} controls found", "12", "Nalezeno ovl\xC3\xA1" "dac\xC3\xAD" "ch prvk\xC5\xAF: 12"},
        {"fr", "Back", nullptr, "Retour"},
        {"cs", "Back", nullptr, "Zp\xC4\x9B" "t"},
        {"de", "{0} controls found", "7", "7 Bedienelemente gefunden"},
        {"fr", "{0} controls found", "7", "7 commandes trouv\xC3\xA9" "es"},
        {"de", "CC {0}", "74", "CC 74"},
        {"de", "endless", nullptr, "Endlos"},
        {"fr", "endless", nullptr, "sans fin"},
        {"cs", "endless", nullptr, "nekone\xC4\x8Dn\xC3\xBD"},
        {"de", "Vexo Controller Donation", nullptr, "Vexo Controller-Spende"},
        {"fr", "Vexo Controller Donation", nullptr, "Vexo Controller Donation"},
        {"sv", "Back", nullptr, "Tillbaka"},
        {"de", "Not in the catalogue", nullptr, "Not in the catalogue"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << ": " << c.key);
        speak(c.language);
        EXPECT_EQ(c.argument ? trWith(c.key, c.argument) : tr(c.key), c.expected);
    }
}

TEST_F(TrTest, SeveralPlaceholdersAreFilledInTheirPlaces) {
    speak("de");
    EXPECT_EQ(vexo::translateArgs("Found: {0} of {1}", {"3", "8"}), "Gefunden: 3 von 8");
    speak("fr");
    EXPECT_EQ(vexo::translateArgs("Step {0} of {1}: {2}", {"2", "3", "Capture"}), "\xC3\x89tape 2 sur 3 : Capture");
    speak("hu");
    EXPECT_EQ(vexo::translateArgs("Step {0} of {1}: {2}", {"2", "3", "X"}), "2/3. l\xC3\xA9p\xC3\xA9s: X");
}

TEST_F(TrTest, NullTextIsEmpty) {
    for (const char* code : {"en", "de"}) {
        speak(code);
        EXPECT_EQ(tr(nullptr), "");
        EXPECT_EQ(trWith(nullptr, "x"), "");
    }
}

}  // namespace
