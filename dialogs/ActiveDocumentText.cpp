// Reaching the active document from a tool dialog.
#include "dialogs/ActiveDocumentText.h"

#include "core/EditBuffer.h"
#include "dialogs/Windows1252Input.h"

namespace dialogs {

bool InsertIntoActiveDocument(const documents::Workspace &workspace, const QString &text)
{
    core::EditBuffer *buffer = ActiveBuffer(workspace);
    if (!buffer)
        return false;
    buffer->SetSelText(ToWindows1252(text));
    return true;
}

} // namespace dialogs
