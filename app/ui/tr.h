// The ways the wizard translates an interface text.
#pragma once

#include <functional>
#include <string>

namespace vexospende::ui {

// The text in the current language; a null pointer gives the empty text.
std::string tr(const char* text);

// The same with every "{0}" of the translated text replaced by the argument.
std::string trWith(const char* text, const std::string& argument);

// A text source that translates at every call, for widgets that ask at every paint: the
// text then follows a change of language.
std::function<std::string()> trSource(const char* text);

}  // namespace vexospende::ui
