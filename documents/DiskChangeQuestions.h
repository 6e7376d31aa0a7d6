// The questions about a document's file that another program changed, replaced or removed since
// the document last read or wrote it: asked before a save writes over it, and when the user comes
// back to the window. Each looks at the file with one stat; nothing polls or watches.
#pragma once

namespace documents {

class frmChild;

// Before Save File (and the save of a close prompt's Yes) writes to the caption's path: true when
// the file is as the window knows it, or the user answered Yes to "Save this document over it?"
// (style 51, title "Save File"). No and Cancel leave the file as it is.
bool MaySaveOverFile(frmChild &window);

// The window has become active, or the main window got the focus back: a file changed since the
// window knew it offers a reload when the window is unchanged, and says once that the window holds
// the unsaved version when it is changed. One change of the file is raised once; nothing is asked
// while a modal question is open, nor for a file that was removed (its save says so).
void NoticeDiskChange(frmChild &window);

} // namespace documents
