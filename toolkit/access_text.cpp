// Accessibility text hooks, kept in function-local statics so they exist on first use.
#include "toolkit/access_text.h"

#include <utility>

namespace vexo {

namespace {

// Function-local so the slot exists whenever setTranslator or translateText first touches it.
Translator& translatorSlot() {
  static Translator translator;
  return translator;
}

TextHook& textHookSlot() {
  static TextHook hook;
  return hook;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

void setTranslator(Translator translator) { translatorSlot() = std::move(translator); }

void setTextHook(TextHook hook) { textHookSlot() = std::move(hook); }

const TextHook& textHook() { return textHookSlot(); }

// "+" alone is not a plain number: with size 1 the sign is not skipped and '+' fails the digit
// test. "-5" skips it.
bool isPlainNumber(const std::string& text) {
  size_t i = 0;
  if (text.size() > 1 && (text[0] == '+' || text[0] == '-')) i = 1;
  if (i >= text.size() || !isDigit(text[i])) return false;
  // Starts after the first digit, which must exist; "1,2." passes since commas and stops may
  // repeat or end the text.
  for (++i; i < text.size(); ++i) {
    const char c = text[i];
    if (!isDigit(c) && c != ',' && c != '.') return false;
  }
  return true;
}

std::string translateText(const std::string& text) {
  const Translator& translator = translatorSlot();
  // With no translator installed, or for an empty text or a plain number, the text passes through
  // unchanged.
  if (!translator || text.empty() || isPlainNumber(text)) return text;
  return translator(text);
}

}  // namespace vexo
