// The process-wide registry of translation tables. translate() runs at every paint of a
// text, so it is one hash lookup per table and no file or environment access.
#include "prefs/translation.h"

#include "prefs/language.h"

#include <unordered_map>

namespace vexo {
namespace {

struct RegisteredTable {
    const TranslationTable* table;
    const char* const* const* perLanguage;
    std::unordered_map<std::string, int> rowOfKey;
};

// Oldest first; lookups walk it backwards so the newest table wins.
std::vector<RegisteredTable>& registry() {
    static std::vector<RegisteredTable> tables;
    return tables;
}

}  // namespace

void registerTranslations(const TranslationTable& table) {
    auto& tables = registry();
    for (const RegisteredTable& known : tables) {
        if (known.table == &table) return;
    }
    RegisteredTable entry{&table, table.perLanguage, {}};
    for (int row = 0; row < table.rowCount && table.englishKeys; ++row) {
        // The first row of a repeated key wins.
        if (const char* key = table.englishKeys[row]) entry.rowOfKey.try_emplace(key, row);
    }
    tables.push_back(std::move(entry));
}

std::string translate(const std::string& key) {
    const int language = currentLanguage();
    if (language == kEnglish || key.empty()) return key;
    const auto& tables = registry();
    for (auto it = tables.rbegin(); it != tables.rend(); ++it) {
        const auto row = it->rowOfKey.find(key);
        if (row == it->rowOfKey.end() || !it->perLanguage) continue;
        const char* const* column = it->perLanguage[language];
        if (!column) continue;
        const char* text = column[row->second];
        if (text && *text) return text;
    }
    return key;
}

std::string translateArgs(const std::string& key, const std::vector<Text>& args) {
    std::string text = translate(key);
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string placeholder = "{" + std::to_string(i) + "}";
        const std::string& value = args[i].str();
        std::size_t at = 0;
        while ((at = text.find(placeholder, at)) != std::string::npos) {
            text.replace(at, placeholder.size(), value);
            at += value.size();
        }
    }
    return text;
}

}  // namespace vexo
