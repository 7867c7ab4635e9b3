// How long the interface thread may wait for the shared settings file. A writer may wait
// about a second for another program's lock or reader; once such a wait has found the file
// busy, the writes of the next few seconds try once and give up, so that a run of zoom keys
// cannot queue one wait behind the other.
#pragma once

namespace vexo {

// False within a few seconds after the file was last found busy: a writer then asks once
// and does not wait.
bool mayWaitForSettings();

// A writer gave up because another program kept the file or its lock.
void noteSettingsBusy();

// A write went through: the next writer may wait again.
void noteSettingsWritten();

}  // namespace vexo
