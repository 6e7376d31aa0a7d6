// File > New File, Open System Files and Close; opening and saving live with the documents.
#include "shell/FileCommands.h"

#include "documents/DocumentFiles.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/WindowSystem.h"

namespace shell {

void NewFile(documents::Workspace &workspace)
{
    workspace.NewDocument();
}

void OpenSystemFiles(documents::Workspace &workspace)
{
    documents::OpenFilesInNewWindows(workspace, workspace.System().SystemFilePaths());
}

void CloseActiveDocument(documents::Workspace &workspace)
{
    if (workspace.OpenWindowCount() < 2)
        return;
    if (documents::frmChild *document = workspace.ActiveDocument())
        document->close();
}

} // namespace shell
