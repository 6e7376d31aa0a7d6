// A document window's text box is its edit buffer.
#include "shell/ActiveBuffer.h"

#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

namespace shell {

core::EditBuffer *ActiveBuffer(const documents::Workspace &workspace)
{
    documents::frmChild *document = workspace.ActiveDocument();
    return document ? &document->txtEdit() : nullptr;
}

} // namespace shell
