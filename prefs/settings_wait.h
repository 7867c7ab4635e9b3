// How long a write of the shared settings file may wait for other programs. The writers run
// on the interface thread: one write waits about a second in all, for the lock, the copy of
// a damaged file and the file itself together. Once a write has found the file busy, the
// writes of the next few seconds wait only a moment, so that a run of writes cannot queue
// one wait behind the other, while a lock that another product holds for a few
// milliseconds still lets a write through. (A zoom key waits for nothing: it looks whether
// the file is free first, and a step that finds it busy waits for the main loop.)
#pragma once

#include "prefs/wait_deadline.h"

namespace vexo {

// For a write the user asked for: about a second, or only a moment within a few seconds
// after the file was last found busy.
WaitDeadline usualSettingsDeadline();

// A moment, whatever was found before: for a zoom step, which has just found the file free
// or waits for the main loop's next pass.
WaitDeadline briefSettingsDeadline();

// About a second, whatever was found before: the last chance, as the window closes.
WaitDeadline patientSettingsDeadline();

// A writer gave up because another program kept the lock, the file or its copy.
void noteSettingsBusy();

// The settings file itself was replaced: the next writer may wait again.
void noteSettingsWritten();

}  // namespace vexo
