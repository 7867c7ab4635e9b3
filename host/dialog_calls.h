// What a window needs to know about the dialogs opened over it. The dialog code lives
// above the host, so it fills in these calls; until it does, a dialog counts as open and
// has no companion to destroy.
#pragma once

namespace vexo {

class DialogWindow;

struct DialogCalls {
  bool (*isOpen)(const DialogWindow& dialog) = nullptr;
  // Destroys the dialog's optional companion object and leaves it empty.
  void (*destroyPeer)(DialogWindow& dialog) = nullptr;
};

DialogCalls& dialogCalls();

bool dialogIsOpen(const DialogWindow& dialog);
void destroyDialogPeer(DialogWindow& dialog);

}  // namespace vexo
