// The dialog calls, empty until the dialog code installs them.
#include "host/dialog_calls.h"

namespace vexo {

DialogCalls& dialogCalls() {
  static DialogCalls calls;
  return calls;
}

bool dialogIsOpen(const DialogWindow& dialog) {
  const DialogCalls& calls = dialogCalls();
  return calls.isOpen ? calls.isOpen(dialog) : true;
}

void destroyDialogPeer(DialogWindow& dialog) {
  const DialogCalls& calls = dialogCalls();
  if (calls.destroyPeer) calls.destroyPeer(dialog);
}

}  // namespace vexo
