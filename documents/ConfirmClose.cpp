// Save, discard or keep: the answer to "Save Changes?" when a changed window closes.
#include "documents/ConfirmClose.h"

#include "documents/DocumentFiles.h"
#include "documents/frmChild.h"
#include "platform/WindowSystem.h"

namespace documents {

bool ConfirmClose(frmChild &window)
{
    if (!window.IsChanged())
        return true;
    const int answer = window.System().MessageBox(
        &window,
        QStringLiteral("The file has changed, would you like to save the changes?"),
        QStringLiteral("Save Changes?"),
        platform::ExclamationYesNoCancel);
    if (answer == platform::ResultNo)
        return true;
    if (answer == platform::ResultYes)
        return SaveDocument(window) == SaveOutcome::Saved;
    return false;
}

} // namespace documents
