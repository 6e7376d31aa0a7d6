// The dialogs' way to the document they act on: the active document window of the moment, also
// while the dialog itself has the focus (ActiveBuffer), and the text of their boxes as that
// document holds it.
#pragma once

#include "documents/ActiveBuffer.h"

#include <QString>
#include <string>

namespace core {
class EditBuffer;
}

namespace dialogs {

// A box's text as it enters the document, by the one conversion of typing and paste: in a UTF-8
// document every character as itself, in a Windows-1252 one "?" for a character outside it; each
// line break as the document's (LF in an LF document). "" without a document.
std::string DocumentText(const QString &text, const core::EditBuffer *document);

// Puts the text in place of the active document's selection (the caret ends after it). False,
// with nothing changed, when there is no active document.
bool InsertIntoActiveDocument(const documents::Workspace &workspace, const QString &text);

} // namespace dialogs
