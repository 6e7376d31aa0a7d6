// The keys of the document view: caret movement with and without Shift, deleting, Enter, Tab,
// Insert, the clipboard and undo. Every other key is left alone, so the menus' shortcuts reach the
// menus.
#pragma once

class QKeyEvent;

namespace platform {

class DocumentTextBox;

// True for a key the view acts on: it then takes the key before any shortcut does.
bool IsTextViewKey(const QKeyEvent &event);
// Acts on the key; false (and nothing done) for a key that is not the view's.
bool HandleTextViewKey(DocumentTextBox &box, const QKeyEvent &event);

} // namespace platform
