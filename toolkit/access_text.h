// The process-wide hooks that turn accessibility texts into the user's language and supply
// longer descriptions of widgets. Nothing installs them by default.
#pragma once

#include <functional>
#include <string>

namespace vexo {

class Widget;

using Translator = std::function<std::string(const std::string&)>;
using TextHook = std::function<std::string(const Widget&)>;

void setTranslator(Translator translator);
void setTextHook(TextHook hook);

// The installed description provider; empty when none is installed.
const TextHook& textHook();

// The installed translator's result; empty texts and plain numbers pass through untouched.
std::string translateText(const std::string& text);

// An optional sign (only when more follows), a digit, then only digits, commas and full
// stops: "-12", "+5", "1.5" and "3,5" are plain numbers, "-", "1e5" and "5 dB" are not.
bool isPlainNumber(const std::string& text);

}  // namespace vexo
