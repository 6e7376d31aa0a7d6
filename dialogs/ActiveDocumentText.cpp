// Reaching the active document from a tool dialog.
#include "dialogs/ActiveDocumentText.h"

#include "core/EditBuffer.h"
#include "platform/InsertedText.h"

namespace dialogs {

std::string DocumentText(const QString &text, const core::EditBuffer *document)
{
    // Without a document there is no encoding or line break to convert to, so the text is dropped.
    if (!document)
        return {};
    return platform::InsertedText(text, document->Encoding(), document->LineBreak());
}

bool InsertIntoActiveDocument(const documents::Workspace &workspace, const QString &text)
{
    core::EditBuffer *buffer = ActiveBuffer(workspace);
    if (!buffer)
        return false;
    // The same buffer supplies the encoding and line break, so the text is converted before it
    // replaces the selection.
    buffer->SetSelText(DocumentText(text, buffer));
    return true;
}

} // namespace dialogs
