// Each item calls what its key calls, so the menu and the keys cannot differ.
#include "platform/TextViewContextMenu.h"

#include "core/TextDocument.h"
#include "platform/MemoryGuard.h"

namespace platform {

namespace {

// Builds a menu whose items act on the view through TextViewMenuTarget. CreateTextViewContextMenu
// reads the document and the paste state once, so the enabled items reflect the moment of creation
// and do not follow later changes. AddItem ties each item to one member function.
void AddItem(QMenu &menu,
             const QString &text,
             bool enabled,
             TextViewMenuTarget &box,
             void (TextViewMenuTarget::*act)())
{
    QAction *action = menu.addAction(text);
    action->setEnabled(enabled);
    // box is held by reference and must outlive the menu; act is copied, as the parameter ends
    // with this call.
    QObject::connect(action, &QAction::triggered, &menu, [&box, act] {
        CatchOutOfMemory([&] { (box.*act)(); });
    });
}

} // namespace

std::unique_ptr<QMenu> CreateTextViewContextMenu(QWidget &widget, TextViewMenuTarget &box)
{
    // The caller owns the menu although widget is its parent, so it must be released before widget
    // is destroyed.
    auto menu = std::make_unique<QMenu>(&widget);
    const core::TextDocument &document = box.Document();
    const bool selected = document.SelectionEnd() > document.SelectionStart();
    const std::size_t length = document.Length();
    AddItem(*menu, QStringLiteral("Undo"), document.CanUndo(), box, &TextViewMenuTarget::Undo);
    AddItem(*menu, QStringLiteral("Redo"), document.CanRedo(), box, &TextViewMenuTarget::Redo);
    menu->addSeparator();
    AddItem(*menu, QStringLiteral("Cut"), selected, box, &TextViewMenuTarget::Cut);
    AddItem(*menu, QStringLiteral("Copy"), selected, box, &TextViewMenuTarget::Copy);
    AddItem(*menu, QStringLiteral("Paste"), box.CanPaste(), box, &TextViewMenuTarget::Paste);
    AddItem(*menu, QStringLiteral("Delete"), selected, box, &TextViewMenuTarget::DeleteSelection);
    menu->addSeparator();
    // Off when everything is selected already: in a text of length 10, selecting 0 to 10 gives 10
    // < 10, false, while 2 to 10 leaves the item on.
    AddItem(*menu,
            QStringLiteral("Select All"),
            length > 0 && document.SelectionEnd() - document.SelectionStart() < length,
            box,
            &TextViewMenuTarget::SelectAll);
    return menu;
}

} // namespace platform
