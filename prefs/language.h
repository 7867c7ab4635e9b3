// The 24 interface languages and the process-wide choice among them.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace vexo {

inline constexpr int kLanguageCount = 24;
inline constexpr int kEnglish = 5;  // the fallback for every code that names no language

// Indices are clamped to the table: below 0 gives "bg", above 23 gives "sv".
std::string languageCode(int index);
std::string languageName(int index);  // in the language itself
std::vector<std::string> languageNames();
std::string languageLabel();

// 0..23 for a code such as "de", "DE" or "de_AT.UTF-8" (its first two bytes count);
// -1 for a code that names no language.
int languageIndex(const std::string& code);

// The first two bytes, lower-cased, of the first non-empty one of LC_ALL, LC_MESSAGES,
// LANG and LANGUAGE; empty when all are unset or empty.
std::string systemLanguage();

// Chosen at the first call from VEXO_LANGUAGE, else the settings file's "language"
// entry, else the locale variables, else English; fixed for the rest of the process
// unless setLanguage changes it.
int currentLanguage();
std::string currentLanguageCode();
std::string currentLanguageName();

// Makes the code's language current (English for an unknown code), stores it in the
// settings file when asked, and notifies the language listeners when it changed.
void setLanguage(const std::string& code, bool store);

int addLanguageListener(std::function<void()> callback);
void removeLanguageListener(int id);

}  // namespace vexo
