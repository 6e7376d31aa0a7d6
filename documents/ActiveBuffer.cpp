// A document window's document is its edit buffer; its text box takes the focus.
#include "documents/ActiveBuffer.h"

#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

namespace documents {

core::EditBuffer *ActiveBuffer(const Workspace &workspace)
{
    frmChild *document = workspace.ActiveDocument();
    return document ? &document->Document() : nullptr;
}

core::Focusable *ActiveView(const Workspace &workspace)
{
    frmChild *document = workspace.ActiveDocument();
    return document ? &document->txtEdit() : nullptr;
}

} // namespace documents
