// The document view's context menu: Undo, Redo, Cut, Copy, Paste, Delete and Select All, each
// enabled when it can act.
#pragma once

#include <QMenu>
#include <memory>

namespace platform {

class DocumentTextBox;

std::unique_ptr<QMenu> CreateTextViewContextMenu(DocumentTextBox &box);

} // namespace platform
