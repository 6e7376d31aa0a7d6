// Reaching the active document from a tool dialog.
#include "dialogs/ActiveDocumentText.h"

#include "core/EditBuffer.h"
#include "platform/QtText.h"

namespace dialogs {

bool InsertIntoActiveDocument(const documents::Workspace &workspace, const QString &text)
{
    core::EditBuffer *buffer = ActiveBuffer(workspace);
    if (!buffer)
        return false;
    buffer->SetSelText(platform::ToWindows1252(text));
    return true;
}

} // namespace dialogs
