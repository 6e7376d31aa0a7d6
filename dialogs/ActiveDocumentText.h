// The dialogs' way to the document they act on: the active document window of the moment, also
// while the dialog itself has the focus (ActiveBuffer).
#pragma once

#include "documents/ActiveBuffer.h"

#include <QString>

namespace dialogs {

// Puts the text in place of the active document's selection (the caret ends after it). False,
// with nothing changed, when there is no active document.
bool InsertIntoActiveDocument(const documents::Workspace &workspace, const QString &text);

} // namespace dialogs
