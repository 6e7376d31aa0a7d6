// A document window's text box is its edit buffer.
#include "documents/ActiveBuffer.h"

#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

namespace documents {

core::EditBuffer *ActiveBuffer(const Workspace &workspace)
{
    frmChild *document = workspace.ActiveDocument();
    return document ? &document->txtEdit() : nullptr;
}

} // namespace documents
