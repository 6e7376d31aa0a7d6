// The dialogs' way to the document they act on: the active document window of the moment, also
// while the dialog itself has the focus.
#pragma once

#include <QString>

namespace core {
class EditBuffer;
}
namespace documents {
class Workspace;
}

namespace dialogs {

// The active document's text box; nullptr when no document window is open.
core::EditBuffer *ActiveBuffer(const documents::Workspace &workspace);

// Puts the text in place of the active document's selection (the caret ends after it). False,
// with nothing changed, when there is no active document.
bool InsertIntoActiveDocument(const documents::Workspace &workspace, const QString &text);

} // namespace dialogs
