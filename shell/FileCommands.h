// The File menu commands of the main window itself: New File and Close.
#pragma once

namespace documents {
class Workspace;
}

namespace shell {

void NewFile(documents::Workspace &workspace);
// Closes the active document through its close prompt; does nothing with only the main window
// open or no document window.
void CloseActiveDocument(documents::Workspace &workspace);

} // namespace shell
