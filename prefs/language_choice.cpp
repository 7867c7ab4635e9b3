// The current interface language: chosen once, changed only by setLanguage.
#include "prefs/environment.h"
#include "prefs/file_read.h"
#include "prefs/language.h"
#include "prefs/listener_list.h"
#include "prefs/settings_file.h"
#include "prefs/settings_location.h"
#include "prefs/test_hooks.h"

namespace vexo {
namespace {

struct LanguageState {
    int current = -1;  // -1 until the first choice
    ListenerList listeners;
};

LanguageState& languageState() {
    static LanguageState state;
    return state;
}

// Only the one entry is looked up: a store of every entry would cost far more on a big file.
std::string storedLanguage() {
    const auto text = readFile(settingsFilePath());
    return text ? settingValue(*text, "language").value_or(std::string()) : std::string();
}

}  // namespace

int currentLanguage() {
    int& current = languageState().current;
    if (current >= 0) return current;
    // A source is asked only while no code has been found: a set value that names no
    // language means English, not "look further".
    std::string code = getEnv("VEXO_LANGUAGE");
    if (code.empty()) code = storedLanguage();
    if (code.empty()) code = systemLanguage();
    const int index = languageIndex(code);
    current = index < 0 ? kEnglish : index;
    return current;
}

std::string currentLanguageCode() { return languageCode(currentLanguage()); }

std::string currentLanguageName() { return languageName(currentLanguage()); }

void setLanguage(const std::string& code, bool store) {
    LanguageState& state = languageState();
    int index = languageIndex(code);
    if (index < 0) index = kEnglish;
    const int previous = state.current;
    state.current = index;
    // A failed write keeps the language for this process only; there is nobody to tell.
    if (store) storeSetting(settingsFilePath(), "language", languageCode(index));
    if (index != previous) state.listeners.notify();
}

int addLanguageListener(std::function<void()> callback) {
    return languageState().listeners.add(std::move(callback));
}

void removeLanguageListener(int id) { languageState().listeners.remove(id); }

void resetLanguageChoiceForTesting() { languageState().current = -1; }

}  // namespace vexo
