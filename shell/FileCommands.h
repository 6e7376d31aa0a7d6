// The File menu commands of the main window itself: New File, Open System Files and Close.
#pragma once

namespace documents {
class Workspace;
}

namespace shell {

void NewFile(documents::Workspace &workspace);
// The system's own configuration files (WindowSystem::SystemFilePaths), each as Open File opens
// it, in a window of its own, the last one active; one that cannot be read is reported and
// skipped.
void OpenSystemFiles(documents::Workspace &workspace);
// Closes the active document through its close prompt; does nothing with only the main window
// open or no document window.
void CloseActiveDocument(documents::Workspace &workspace);

} // namespace shell
