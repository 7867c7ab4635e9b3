// The wizard's translation catalogue and its two helpers.
#include "app/ui/app_translations.h"
#include "app/ui/tr.h"
#include "prefs/language.h"
#include "prefs/test_hooks.h"
#include "prefs/translation.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace {

using vexospende::ui::appTranslations;
using vexospende::ui::tr;
using vexospende::ui::trWith;

// Every "{n}" token in the text is collected and sorted, duplicates kept. Comparing two such lists
// checks that the same placeholders occur equally often, in any order: "Step {0} of {1}: {2}"
// gives {0}, {1}, {2}.
std::vector<std::string> placeholdersOf(const std::string& text) {
    static const std::regex placeholder(R"(\{[0-9]+\})");
    std::vector<std::string> found;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), placeholder); it != std::sregex_iterator(); ++it)
        found.push_back(it->str());
    std::sort(found.begin(), found.end());
    return found;
}

// Empty text is accepted here because the API returns 0 for a zero length.
bool isUtf8(const std::string& text) {
    return text.empty() || MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, text.data(),
                                               static_cast<int>(text.size()), nullptr, 0) > 0;
}

// Every interface text of the wizard, as the catalogue must hold it.
const char* const kInterfaceTexts[] = {
    "1. Press 'Send by e-mail'. Your mail program opens with the text filled in.",
    "2. Read the text. Press send in your mail program, or close the mail to cancel.",
    "Back",
    "Buttons",
    "CC {0}",
    "Capture",
    "Connect your controller. It is detected as soon as it is plugged in.",
    "Content: device name, the firmware and mode you type, the operating system name, the program version, the date and the MIDI numbers of the controls you move. No audio, no files, no account.",
    "Copied to the clipboard.",
    "Copy text",
    "Could not open a mail program. Press 'Save file' and attach the file to a mail to {0}.",
    "Device",
    "Device name (as it should be listed)",
    "Do this step again",
    "Faders",
    "Finish",
    "Firmware version (optional)",
    "Found: {0} of {1}",
    "Hit each pad once, one after another, always in the same order, for example from the lower left.",
    "How many does the device have?",
    "I agree that my data is used as described.",
    "Knobs",
    "Last message: {0}",
    "MIDI device",
    "Mode or preset on the device (optional)",
    "Move each fader briefly up and down, one after another. It is counted as soon as its first value arrives.",
    "Move the pitch wheel and the modulation wheel. Press a pedal if one is connected. Skip this step if there is none.",
    "Next step",
    "No mail program? Press 'Save file' and attach the file to a mail to {0}.",
    "No reaction? The control is probably at its end stop - turn it the other way.",
    "Note {0}",
    "Nothing is sent by this program. Your mail program only opens when you press the button.",
    "Nothing received yet. Move a control on the device.",
    "Other device? Choose it here.",
    "Pads",
    "Pitch bend",
    "Press each button once: transport, scene and program buttons. Skip this step if the device has none.",
    "Pressure",
    "Privacy",
    "Program {0}",
    "Purpose: your mapping helps us add this controller to the device profiles of the Vexo plug-ins. A profile may be published without your name.",
    "Readable",
    "Refresh list",
    "Save file",
    "Saved: {0}",
    "Send",
    "Send by e-mail",
    "Skip this step",
    "Start",
    "Step {0} of {1}: {2}",
    "The device could not be opened. Is another program using it?",
    "The device is in factory state: no own mapping or preset is loaded.",
    "The file could not be saved.",
    "The text could not be copied to the clipboard.",
    "The text is too long for a mail link. Saved {0}. Attach that file to the mail that opens.",
    "Turn each knob briefly back and forth, one after another. It is counted as soon as its first value arrives.",
    "Vexo Controller Donation",
    "Voluntary: this program sends nothing. 'Send by e-mail' only opens your own mail program with the text. You read it and send it or not. Your e-mail address reaches us only with that mail and is used only to answer it.",
    "Wheels and pedals",
    "Your mail program was asked to open the mail. Read the text and send it, or close it to cancel.",
    "channel {0}",
    "endless",
    "{0} controls found",
};

// Source text with its comments blanked, so that a call in a comment is not read.
std::string withoutComments(const std::string& source) {
    // The scan goes byte by byte. It jumps over string and character literals, so a "//" inside a
    // literal is left alone, and a backslash skips the next byte, so an escaped quote does not end
    // the literal. Blanking keeps the length and every newline, so positions in the result match
    // the source.
    std::string out = source;
    for (size_t i = 0; i < out.size(); ++i) {
        if (out[i] == '"' || out[i] == '\'') {
            const char quote = out[i];
            for (++i; i < out.size() && out[i] != quote; ++i)
                if (out[i] == '\\') ++i;
        } else if (out.compare(i, 2, "//") == 0) {
            for (; i < out.size() && out[i] != '\n'; ++i) out[i] = ' ';
        } else if (out.compare(i, 2, "/*") == 0) {
            const size_t end = std::min(out.find("*/", i + 2), out.size() - 2) + 2;
            for (; i < end; ++i) out[i] = out[i] == '\n' ? '\n' : ' ';
        }
    }
    return out;
}

// Returns the first non-space position at or after `at`, or the text's size.
size_t skipBlanks(const std::string& text, size_t at) {
    while (at < text.size() && std::isspace(static_cast<unsigned char>(text[at]))) ++at;
    return at;
}

// The string literal at `at`, joined with the literals directly after it as the compiler
// joins them; empty when no literal starts there.
std::optional<std::string> literalAt(const std::string& text, size_t at) {
    // The result stays nullopt unless a quote is the first non-blank byte. Each adjacent literal
    // is appended, so `"a" "b"` gives "ab". Only \n becomes a newline; any other escape keeps the
    // following byte, so \" gives a quote.
    std::optional<std::string> joined;
    for (at = skipBlanks(text, at); at < text.size() && text[at] == '"'; at = skipBlanks(text, at)) {
        if (!joined) joined.emplace();
        for (++at; at < text.size() && text[at] != '"'; ++at) {
            if (text[at] == '\\' && at + 1 < text.size()) {
                ++at;
                joined->push_back(text[at] == 'n' ? '\n' : text[at]);
            } else {
                joined->push_back(text[at]);
            }
        }
        // Steps past the closing quote before looking for a following literal.
        ++at;
    }
    return joined;
}

bool isNameChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// Positions just after "name(" where name stands as a whole word.
std::vector<size_t> callsOf(const std::string& text, const std::string& name) {
    std::vector<size_t> found;
    // A match preceded by a name character or a dot is skipped, so "tr" inside "str(" or "obj.tr("
    // is not taken, while "::tr(" is. A search for "tr" also passes over "trWith(", because 'W'
    // follows where the '(' must be.
    for (size_t at = text.find(name); at != std::string::npos; at = text.find(name, at + 1)) {
        if (at > 0 && (isNameChar(text[at - 1]) || text[at - 1] == '.')) continue;
        const size_t open = skipBlanks(text, at + name.size());
        if (open < text.size() && text[open] == '(') found.push_back(open + 1);
    }
    return found;
}

// Both sets are filled by translatedTexts: the texts found and the names of functions whose
// results reach a helper.
struct TranslatedTexts {
    std::set<std::string> texts;
    std::set<std::string> providers;  // functions whose result is translated
};

// The texts the wizard's sources hand to the translation: literal first arguments of
// tr, trWith, trSource and translateArgs, and the literals returned by a function whose
// call is such an argument.
TranslatedTexts translatedTexts(const std::vector<std::string>& sources) {
    // First pass: a literal argument is recorded as a text. An argument that is an identifier
    // followed by '(' records that identifier as a provider, as in tr(groupTitle(kind)); a plain
    // variable argument records nothing.
    TranslatedTexts found;
    for (const std::string& source : sources) {
        for (const char* helper : {"tr", "trWith", "trSource", "translateArgs"}) {
            for (const size_t argument : callsOf(source, helper)) {
                if (const auto text = literalAt(source, argument)) {
                    found.texts.insert(*text);
                    continue;
                }
                size_t end = skipBlanks(source, argument);
                const size_t start = end;
                while (end < source.size() && isNameChar(source[end])) ++end;
                if (end > start && skipBlanks(source, end) < source.size() && source[skipBlanks(source, end)] == '(')
                    found.providers.insert(source.substr(start, end - start));
            }
        }
    }
    // Second pass: every call of a provider is looked at, but only one whose first ')' is followed
    // by '{' is taken as its definition.
    for (const std::string& source : sources) {
        for (const std::string& provider : found.providers) {
            for (const size_t argument : callsOf(source, provider)) {
                // A definition: the parameter list is followed by the body.
                const size_t close = source.find(')', argument);
                const size_t body = skipBlanks(source, close + 1);
                if (close == std::string::npos || body >= source.size() || source[body] != '{') continue;
                // Braces are counted from the body's opening brace until the depth returns to
                // zero. Each whole-word "return" followed by a literal adds that literal; empty
                // literals and returns of other expressions add nothing.
                int depth = 0;
                size_t at = body;
                do {
                    if (source[at] == '{') ++depth;
                    if (source[at] == '}') --depth;
                    if (source.compare(at, 6, "return") == 0 && !isNameChar(source[at + 6])) {
                        if (const auto text = literalAt(source, at + 6); text && !text->empty())
                            found.texts.insert(*text);
                    }
                    ++at;
                } while (depth > 0 && at < source.size());
            }
        }
    }
    return found;
}

// The wizard's sources, except the catalogue itself.
std::vector<std::string> wizardSources() {
    // The error_code form of the iterator makes a missing or unreadable directory end the loop
    // instead of throwing; the check after the loop reports it. Files are read in binary, so their
    // bytes reach the scan unchanged, with comments already blanked.
    std::vector<std::string> sources;
    std::error_code error;
    const std::filesystem::path app = std::filesystem::path(VEXO_TEST_SOURCE_DIR) / ".." / "app";
    for (std::filesystem::recursive_directory_iterator it(app, error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::path& path = it->path();
        if (path.extension() != ".cpp" && path.extension() != ".h") continue;
        if (path.filename() == "app_translations.cpp") continue;
        std::ifstream in(path, std::ios::binary);
        sources.push_back(withoutComments(std::string(std::istreambuf_iterator<char>(in), {})));
    }
    EXPECT_FALSE(error) << error.message();
    return sources;
}

// Builds the set from the pointer range of rowCount keys; a key listed twice collapses here, so
// the row test checks duplicates separately.
std::set<std::string> catalogueKeys() {
    return {appTranslations.englishKeys, appTranslations.englishKeys + appTranslations.rowCount};
}

// Set equality fails both for a missing interface text and for an extra key.
TEST(AppTranslations, TheCatalogueHoldsExactlyTheInterfaceTexts) {
    const std::set<std::string> expected(std::begin(kInterfaceTexts), std::end(kInterfaceTexts));
    EXPECT_EQ(catalogueKeys(), expected);
}

TEST(AppTranslations, EveryTranslatedTextOfTheSourcesIsACatalogueKeyAndBack) {
    const std::vector<std::string> sources = wizardSources();
    // More than ten files shows that the app directory was found. With no sources the first loop
    // below would pass vacuously.
    ASSERT_GT(sources.size(), 10u);
    const TranslatedTexts found = translatedTexts(sources);
    // The group titles and instructions reach tr through functions.
    EXPECT_FALSE(found.providers.empty());
    const std::set<std::string> keys = catalogueKeys();
    // Both directions are checked: a text handed to a helper that has no row, and a row that no
    // source translates.
    for (const std::string& text : found.texts) EXPECT_TRUE(keys.count(text)) << "not in the catalogue: " << text;
    for (const std::string& key : keys) EXPECT_TRUE(found.texts.count(key)) << "never translated: " << key;
}

TEST(AppTranslations, EveryRowIsTranslatedWithItsPlaceholders) {
    // 63 is the number of entries in kInterfaceTexts. The ASSERT stops the test before the loop
    // indexes rows that the tables may not have.
    ASSERT_EQ(appTranslations.rowCount, 63);
    std::set<std::string> keys;
    for (int row = 0; row < appTranslations.rowCount; ++row) {
        const std::string key = appTranslations.englishKeys[row];
        SCOPED_TRACE(key);
        EXPECT_TRUE(keys.insert(key).second) << "key listed twice";
        // The English column must hold empty cells; the English texts are the keys themselves, as
        // EnglishShowsTheKeys checks through tr.
        EXPECT_STREQ(appTranslations.perLanguage[vexo::kEnglish][row], "");
        for (int language = 0; language < vexo::kLanguageCount; ++language) {
            if (language == vexo::kEnglish) continue;
            SCOPED_TRACE(vexo::languageCode(language));
            const char* cell = appTranslations.perLanguage[language][row];
            // A null cell would make building the std::string below undefined, so the remaining
            // checks for that language are stopped.
            ASSERT_NE(cell, nullptr);
            const std::string text = cell;
            EXPECT_FALSE(text.empty());
            EXPECT_TRUE(isUtf8(text));
            EXPECT_EQ(text.find_first_not_of(' '), 0u) << "leading blank";
            EXPECT_NE(text.back(), ' ') << "trailing blank";
            // The cell must carry the key's placeholders, each as often as the key does, in any
            // order.
            EXPECT_EQ(placeholdersOf(text), placeholdersOf(key));
        }
    }
}

// The catalogue is registered before each test, and the language choice is reset after it, so a
// language chosen by speak does not carry into the next test.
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
    // The argument is inserted verbatim; its backslashes stay as they are.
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
    // The last case shows that a text outside the catalogue comes back unchanged even when German
    // is chosen.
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
    // Each case switches its language first; the trace names the language and key of a failing
    // case.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.language << ": " << c.key);
        speak(c.language);
        EXPECT_EQ(c.argument ? trWith(c.key, c.argument) : tr(c.key), c.expected);
    }
}

TEST_F(TrTest, SeveralPlaceholdersAreFilledInTheirPlaces) {
    speak("de");
    // Each {n} is filled from the argument at index n. The translation may place and punctuate the
    // placeholders differently from the key, as the expected texts show.
    EXPECT_EQ(vexo::translateArgs("Found: {0} of {1}", {"3", "8"}), "Gefunden: 3 von 8");
    speak("fr");
    EXPECT_EQ(vexo::translateArgs("Step {0} of {1}: {2}", {"2", "3", "Capture"}), "\xC3\x89tape 2 sur 3 : Capture");
    speak("hu");
    EXPECT_EQ(vexo::translateArgs("Step {0} of {1}: {2}", {"2", "3", "X"}), "2/3. l\xC3\xA9p\xC3\xA9s: X");
}

// A null text gives an empty string in both English and German, with or without an argument.
TEST_F(TrTest, NullTextIsEmpty) {
    for (const char* code : {"en", "de"}) {
        speak(code);
        EXPECT_EQ(tr(nullptr), "");
        EXPECT_EQ(trWith(nullptr, "x"), "");
    }
}

}  // namespace
