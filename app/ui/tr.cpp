// Translation helpers for the wizard's character-string texts.
#include "app/ui/tr.h"

#include "prefs/translation.h"

namespace vexospende::ui {

std::string tr(const char* text) { return vexo::translate(text ? text : ""); }

std::string trWith(const char* text, const std::string& argument) {
    return vexo::translateArgs(text ? text : "", {vexo::Text(argument)});
}

std::function<std::string()> trSource(const char* text) {
    return [text] { return tr(text); };
}

}  // namespace vexospende::ui
