// Reaching the active document from a tool dialog.
#include "dialogs/ActiveDocumentText.h"

#include "dialogs/Windows1252Input.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

namespace dialogs {

core::EditBuffer *ActiveBuffer(const documents::Workspace &workspace)
{
    documents::frmChild *document = workspace.ActiveDocument();
    return document ? &document->txtEdit() : nullptr;
}

bool InsertIntoActiveDocument(const documents::Workspace &workspace, const QString &text)
{
    core::EditBuffer *buffer = ActiveBuffer(workspace);
    if (!buffer)
        return false;
    buffer->SetSelText(ToWindows1252(text));
    return true;
}

} // namespace dialogs
