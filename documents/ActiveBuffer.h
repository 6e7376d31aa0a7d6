// The edit buffer that commands from the menus, the toolbar and the tool dialogs act on, and the
// box that shows it.
#pragma once

namespace core {
class EditBuffer;
class Focusable;
} // namespace core

namespace documents {

class Workspace;

// The active document window's document, also while a tool dialog has the focus; nullptr when
// no document window is open, so the command does nothing.
core::EditBuffer *ActiveBuffer(const Workspace &workspace);
// The text box of that window, which a command gives the focus when it is done.
core::Focusable *ActiveView(const Workspace &workspace);

} // namespace documents
