// File > New File and File > Close; opening and saving live with the documents.
#include "shell/FileCommands.h"

#include "documents/Workspace.h"
#include "documents/frmChild.h"

namespace shell {

void NewFile(documents::Workspace &workspace)
{
    workspace.NewDocument();
}

void CloseActiveDocument(documents::Workspace &workspace)
{
    if (workspace.OpenWindowCount() < 2)
        return;
    if (documents::frmChild *document = workspace.ActiveDocument())
        document->close();
}

} // namespace shell
