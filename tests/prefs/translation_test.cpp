// Lookups through the registry of translation tables and the filling of "{N}".
#include "prefs/language.h"
#include "prefs/translation.h"
#include "prefs_test_support.h"

#include <gtest/gtest.h>

#include <array>

using namespace prefs_test;

namespace {

// A table whose German and French columns are given; every other column is empty.
struct TestTable {
    // The German cell array is also put in the English column, so a read of English cells would
    // return German text; the first test's "en" expectation shows the key comes back instead.
    TestTable(std::vector<const char*> keys, std::vector<const char*> german, std::vector<const char*> french)
        : keys_(std::move(keys)), german_(std::move(german)), french_(std::move(french)),
          empty_(keys_.size(), "") {
        // Every column starts at empty_, which holds one "" per key, so a lookup in any other
        // language finds an empty cell, not a missing one.
        columns_.fill(empty_.data());
        columns_[3] = german_.data();
        columns_[9] = french_.data();
        columns_[5] = german_.data();  // English cells are never read
        // table points into the vectors and columns_, so copying a TestTable would leave the
        // copy's table aimed at the source's storage.
        table = {static_cast<int>(keys_.size()), keys_.data(), columns_.data()};
    }
    // keys_ must stay declared before empty_, because empty_ is sized from keys_.size() and
    // members are built in declaration order.
    std::vector<const char*> keys_, german_, french_, empty_;
    std::array<const char* const*, 24> columns_{};
    vexo::TranslationTable table{};
};

class TranslationTest : public SettingsTest {
protected:
    void speak(const char* code) { vexo::setLanguage(code, false); }
};

TEST_F(TranslationTest, EnglishAndEmptyKeysComeBackUnchanged) {
    static TestTable table({"t1 Back", ""}, {"Zur\xC3\xBC" "ck", "leer"}, {"Retour", "vide"});
    vexo::registerTranslations(table.table);
    speak("en");
    EXPECT_EQ(vexo::translate("t1 Back"), "t1 Back");
    for (const char* code : {"en", "de", "fr", "sv"}) {
        speak(code);
        EXPECT_EQ(vexo::translate(""), "") << code;
    }
    speak("de");
    EXPECT_EQ(vexo::translate("t1 Back"), "Zur\xC3\xBC" "ck");
    speak("sv");
    // The Swedish column is empty_, so its "" cell gives the key back.
    EXPECT_EQ(vexo::translate("t1 Back"), "t1 Back") << "empty cell: the key";
}

TEST_F(TranslationTest, NewestTableWithATextWins) {
    static TestTable older({"t2 both", "t2 older only", "t2 gap"}, {"alt", "nur alt", "alt gef\xC3\xBCllt"},
                           {nullptr, nullptr, nullptr});
    // The German cell for "t2 gap" is "", so that lookup falls through to older's "alt gefüllt";
    // the French cell is null in both tables.
    static TestTable newer({"t2 both", "t2 gap"}, {"neu", ""}, {"nouveau", nullptr});
    vexo::registerTranslations(older.table);
    vexo::registerTranslations(newer.table);
    // Registering older a second time does not put it ahead of newer, so "t2 both" still gives
    // "neu".
    vexo::registerTranslations(older.table);  // again: no change of order
    speak("de");
    EXPECT_EQ(vexo::translate("t2 both"), "neu");
    EXPECT_EQ(vexo::translate("t2 older only"), "nur alt");
    EXPECT_EQ(vexo::translate("t2 gap"), "alt gef\xC3\xBCllt");
    EXPECT_EQ(vexo::translate("t2 unknown"), "t2 unknown");
    speak("fr");
    EXPECT_EQ(vexo::translate("t2 gap"), "t2 gap") << "null and empty cells everywhere";
}

TEST_F(TranslationTest, SameContentsTwiceAreTwoTables) {
    static TestTable first({"t3 key"}, {"eins"}, {"un"});
    static TestTable second({"t3 key"}, {"zwei"}, {"deux"});
    vexo::registerTranslations(first.table);
    vexo::registerTranslations(second.table);
    speak("de");
    // Both tables have equal contents but are separate objects, so the later one answers "zwei".
    EXPECT_EQ(vexo::translate("t3 key"), "zwei");
}

TEST_F(TranslationTest, RepeatedKeyUsesItsFirstRow) {
    static TestTable table({"t4 twice", "t4 twice"}, {"erste", "zweite"}, {"premier", "second"});
    vexo::registerTranslations(table.table);
    speak("fr");
    EXPECT_EQ(vexo::translate("t4 twice"), "premier");
}

TEST_F(TranslationTest, PlaceholdersAreFilledInTheTranslatedText) {
    // The French cell is null, so the French call falls back to the key and fills "{0}" and "{1}"
    // in the key's own text.
    static TestTable table({"t5 Step {0} of {1}"}, {"{1} Schritte, dies ist {0}"}, {nullptr});
    vexo::registerTranslations(table.table);
    speak("de");
    EXPECT_EQ(vexo::translateArgs("t5 Step {0} of {1}", {"2", "3"}), "3 Schritte, dies ist 2");
    speak("fr");
    EXPECT_EQ(vexo::translateArgs("t5 Step {0} of {1}", {"2", "3"}), "t5 Step 2 of 3");
}

TEST_F(TranslationTest, PlaceholderFilling) {
    speak("en");
    struct Case {
        const char* key;
        std::vector<vexo::Text> args;
        const char* expected;
    };
    // Take {"{0}", {"{1}", "z"}}: {0} becomes "{1}", which is then filled with "z". Take
    // {"{10}{1}", …}: "{10}" is read as ten, giving "ten" and then "1". Leading zeros and spaces
    // leave a placeholder as it is.
    const Case cases[] = {
        {"{1} and {0}", {"a", "b"}, "b and a"},
        {"{0}{0}", {"x"}, "xx"},
        {"{0}", {"{1}", "z"}, "z"},           // inserted text is searched for later numbers
        {"{0}{0}", {"{0}"}, "{0}{0}"},        // but not again for its own
        {"{0} {1}", {"a"}, "a {1}"},          // no argument: the placeholder stays
        {"plain {0}", {}, "plain {0}"},
        {"{00} { 0} {0 }", {"a"}, "{00} { 0} {0 }"},
        {"{10}{1}", {"0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "ten"}, "ten1"},
        {"{0}", {""}, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        EXPECT_EQ(vexo::translateArgs(c.key, c.args), c.expected);
    }
}

}  // namespace
