// The document view's context menu: Undo, Redo, Cut, Copy, Paste, Delete and Select All, each
// enabled when it can act.
#pragma once

#include <QMenu>
#include <memory>

namespace core {
class TextDocument;
}

namespace platform {

// What the menu reads of the view and asks of it; the view implements it.
class TextViewMenuTarget
{
public:
    virtual const core::TextDocument &Document() const = 0;
    virtual bool CanPaste() const = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void DeleteSelection() = 0;
    virtual void SelectAll() = 0;

protected:
    ~TextViewMenuTarget() = default;
};

// The menu of widget, the view's own.
std::unique_ptr<QMenu> CreateTextViewContextMenu(QWidget &widget, TextViewMenuTarget &box);

} // namespace platform
