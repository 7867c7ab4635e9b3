// Two processes rewriting the shared file at once, one the language and one the zoom,
// as two of the maker's products would: neither may lose the other's entry or a third
// product's.
#include "prefs/file_read.h"
#include "prefs/settings_file.h"
#include "prefs_test_support.h"

#include <gtest/gtest.h>

using namespace prefs_test;

namespace {

class SettingsConcurrencyTest : public SettingsTest {};

TEST_F(SettingsConcurrencyTest, LanguageAndZoomWritersLoseNothing) {
    const char* const kRounds = "150";
    writeBytes(settingsFile(), settingsDocument({{"language", "sv"},
                                                 {"zoom", "100"},
                                                 {"other.product.volume", "0.75"},
                                                 {"other.product.name", "Gr&#252;&#223;e &amp; &lt;tags&gt;"}}));

    ChildProcess language({"set-language", kRounds});
    ChildProcess zoom({"set-zoom", kRounds});
    ASSERT_TRUE(language.started());
    ASSERT_TRUE(zoom.started());
    EXPECT_EQ(language.wait(120000), 0u);
    EXPECT_EQ(zoom.wait(120000), 0u);

    // Round 149 is the last: "fr" and "125" are what each writer set last.
    vexo::SettingsFile store(settingsFile());
    store.parse(vexo::readFile(settingsFile()).value_or(""));
    EXPECT_EQ(store.value("language"), "fr");
    EXPECT_EQ(store.value("zoom"), "125");
    EXPECT_EQ(store.value("other.product.volume"), "0.75");
    EXPECT_EQ(store.value("other.product.name"), "Gr\xC3\xBC\xC3\x9F" "e & <tags>");
    EXPECT_EQ(store.order().size(), 4u);
}

}  // namespace
