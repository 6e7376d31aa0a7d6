// The edit buffer that commands from the menus, the toolbar and the tool dialogs act on.
#pragma once

namespace core {
class EditBuffer;
}

namespace documents {

class Workspace;

// The active document window's text box, also while a tool dialog has the focus; nullptr when
// no document window is open, so the command does nothing.
core::EditBuffer *ActiveBuffer(const Workspace &workspace);

} // namespace documents
