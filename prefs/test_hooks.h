// Resets of process-wide preference state, so one test process can go through several
// start-ups. The program never calls them.
#pragma once

namespace vexo {

// The next currentLanguage() chooses again from the environment and the file.
void resetLanguageChoiceForTesting();

// The next zoom operation reads the preference again; listeners stay registered.
void resetZoomForTesting();

// Writers of the settings file may wait again, as if it had never been found busy.
void resetSettingsWaitForTesting();

}  // namespace vexo
