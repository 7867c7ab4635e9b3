// The language table and the reading of language codes.
#include "prefs/language.h"

#include "prefs/environment.h"

#include <algorithm>

namespace vexo {
namespace {

struct Language {
    const char* code;
    const char* name;
};

// The index is a language's identity: translation columns are stored in this order.
constexpr Language kLanguages[kLanguageCount] = {
    {"bg", "Български"}, {"cs", "Čeština"},   {"da", "Dansk"},     {"de", "Deutsch"},
    {"el", "Ελληνικά"},  {"en", "English"},   {"es", "Español"},   {"et", "Eesti"},
    {"fi", "Suomi"},     {"fr", "Français"},  {"ga", "Gaeilge"},   {"hr", "Hrvatski"},
    {"hu", "Magyar"},    {"it", "Italiano"},  {"lt", "Lietuvių"},  {"lv", "Latviešu"},
    {"mt", "Malti"},     {"nl", "Nederlands"}, {"pl", "Polski"},   {"pt", "Português"},
    {"ro", "Română"},    {"sk", "Slovenčina"}, {"sl", "Slovenščina"}, {"sv", "Svenska"},
};

const Language& languageAt(int index) { return kLanguages[std::clamp(index, 0, kLanguageCount - 1)]; }

// Only ASCII letters change: locale names are ASCII, and a multi-byte character must
// not be altered byte by byte.
std::string firstTwoLowered(const std::string& text) {
    std::string code = text.substr(0, 2);
    for (char& c : code) {
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    }
    return code;
}

}  // namespace

std::string languageCode(int index) { return languageAt(index).code; }

std::string languageName(int index) { return languageAt(index).name; }

std::vector<std::string> languageNames() {
    std::vector<std::string> names;
    names.reserve(kLanguageCount);
    for (const Language& language : kLanguages) names.emplace_back(language.name);
    return names;
}

std::string languageLabel() { return "Language"; }

int languageIndex(const std::string& code) {
    const std::string wanted = firstTwoLowered(code);
    for (int i = 0; i < kLanguageCount; ++i) {
        if (wanted == kLanguages[i].code) return i;
    }
    return -1;
}

std::string systemLanguage() {
    // The first variable that is set decides, even when it names no language ("C"):
    // that is how the locale itself is resolved.
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANG", "LANGUAGE"}) {
        const std::string value = getEnv(name);
        if (!value.empty()) return firstTwoLowered(value);
    }
    return {};
}

}  // namespace vexo
