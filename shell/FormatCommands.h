// View > Encoding and View > Line Breaks: how the active document's characters and line breaks
// are written in its file, converted for its next save.
#pragma once

#include "core/TextFormat.h"

namespace documents {
class Workspace;
class frmChild;
} // namespace documents

namespace shell {

class MenuBar;

// Writes the document's characters in the encoding; the text shown stays the same and the
// document counts as changed (one undo step). A conversion to Windows-1252 that meets a character
// it has no place for is refused with a message naming the character and its line (title
// "Encoding", style 48), and nothing changes. The encoding the document has already does nothing.
void ConvertEncoding(documents::Workspace &workspace, core::TextEncoding encoding);
// Writes every line break of the document in style, mixed ones included: one undo step, and the
// document counts as changed when its bytes or its style changed.
void ConvertLineBreaks(documents::Workspace &workspace, core::LineBreakStyle style);

// The four check items show the document's format, and are disabled without a document.
void ShowFormatChecks(MenuBar &menus, const documents::frmChild *document);

} // namespace shell
