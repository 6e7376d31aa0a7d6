// Each item calls what its key calls, so the menu and the keys cannot differ.
#include "platform/TextViewContextMenu.h"

#include "platform/DocumentTextBox.h"
#include "platform/MemoryGuard.h"

namespace platform {

namespace {

void AddItem(QMenu &menu,
             const QString &text,
             bool enabled,
             DocumentTextBox &box,
             void (DocumentTextBox::*act)())
{
    QAction *action = menu.addAction(text);
    action->setEnabled(enabled);
    QObject::connect(action, &QAction::triggered, &box, [&box, act] {
        CatchOutOfMemory([&] { (box.*act)(); });
    });
}

} // namespace

std::unique_ptr<QMenu> CreateTextViewContextMenu(DocumentTextBox &box)
{
    auto menu = std::make_unique<QMenu>(&box);
    const core::TextDocument &document = box.Document();
    const bool selected = document.SelectionEnd() > document.SelectionStart();
    const std::size_t length = document.Length();
    AddItem(*menu, QStringLiteral("Undo"), document.CanUndo(), box, &DocumentTextBox::Undo);
    AddItem(*menu, QStringLiteral("Redo"), document.CanRedo(), box, &DocumentTextBox::Redo);
    menu->addSeparator();
    AddItem(*menu, QStringLiteral("Cut"), selected, box, &DocumentTextBox::Cut);
    AddItem(*menu, QStringLiteral("Copy"), selected, box, &DocumentTextBox::Copy);
    AddItem(*menu, QStringLiteral("Paste"), box.CanPaste(), box, &DocumentTextBox::Paste);
    AddItem(*menu, QStringLiteral("Delete"), selected, box, &DocumentTextBox::DeleteSelection);
    menu->addSeparator();
    AddItem(*menu,
            QStringLiteral("Select All"),
            length > 0 && document.SelectionEnd() - document.SelectionStart() < length,
            box,
            &DocumentTextBox::SelectAll);
    return menu;
}

} // namespace platform
