// The wizard's interface texts: every English text it shows, with its translation into
// each of the other 23 interface languages.
#pragma once

#include "prefs/translation.h"

namespace vexospende::ui {

// 63 rows. The English column is empty, so English always shows the key itself. Every
// other cell holds the same "{N}" placeholders as its key.
extern const vexo::TranslationTable appTranslations;

}  // namespace vexospende::ui
