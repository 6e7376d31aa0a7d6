// Save, discard or keep: the answer to "Save Changes?" when a changed window closes.
#include "documents/ConfirmClose.h"

#include "documents/DocumentFiles.h"
#include "documents/frmChild.h"
#include "platform/WindowSystem.h"

#include <QMdiArea>

namespace documents {

namespace {
// The question does not name the file, so the window it concerns is the one in front: when the
// main window closes, the windows are asked one after another, the active one not first.
void BringToFront(frmChild &window)
{
    if (window.isMinimized())
        window.showNormal();
    if (QMdiArea *area = window.mdiArea())
        area->setActiveSubWindow(&window);
    window.raise();
}
} // namespace

bool ConfirmClose(frmChild &window)
{
    if (!window.IsChanged())
        return true;
    BringToFront(window);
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
