// The keys of a plain text box: caret movement, selection, deleting, the clipboard, undo and the
// Insert key. Every other binding of Scintilla (Ctrl+T swaps lines, Ctrl+L cuts one, Ctrl+U
// lowers case, Ctrl+D duplicates, ...) is cleared, so that the menus' shortcuts reach the menus.
#pragma once

class QsciCommandSet;

namespace platform {

// Clears every other binding; Home and End go to the ends of the line as it is shown.
void KeepPlainTextBoxKeys(QsciCommandSet &commands);

} // namespace platform
