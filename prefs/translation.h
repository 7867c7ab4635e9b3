// Translation of English interface texts into the current language, with "{0}",
// "{1}", ... filled from arguments.
#pragma once

#include "prefs/text.h"

#include <string>
#include <vector>

namespace vexo {

// Static data of the registering component; it must outlive every lookup.
struct TranslationTable {
    int rowCount;
    const char* const* englishKeys;         // rowCount non-null UTF-8 keys
    const char* const* const* perLanguage;  // per language index: rowCount texts; null or
                                            // empty means "not translated"
};

// A table already registered (same address) is ignored. The newest table is asked first.
void registerTranslations(const TranslationTable& table);

// The key in the current language, or the key itself when no table translates it.
std::string translate(const std::string& key);

// translate(key) with every "{i}" replaced by args[i], for i in order; text inserted
// for "{i}" is searched only for later placeholders.
std::string translateArgs(const std::string& key, const std::vector<Text>& args);

}  // namespace vexo
