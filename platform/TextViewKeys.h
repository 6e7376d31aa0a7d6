// The keys of the document view: caret movement with and without Shift, deleting, Enter, Tab,
// Insert, the clipboard and undo. Every other key is left alone, so the menus' shortcuts reach the
// menus.
#pragma once

#include <cstddef>
#include <cstdint>

class QKeyEvent;
class QString;

namespace core {
class TextDocument;
class WrapLayout;
} // namespace core

namespace platform {

// What the keys read of the view and ask of it; the view implements it.
class TextViewKeyTarget
{
public:
    virtual const core::TextDocument &Document() const = 0;
    virtual const core::WrapLayout &Layout() const = 0;
    virtual std::size_t CaretRow() const = 0;
    virtual std::size_t PageRows() const = 0;
    virtual std::int64_t GoalX() const = 0;
    virtual void SetGoalX(std::int64_t x) = 0;
    virtual void ScrollRows(long long rows) = 0;
    virtual void MoveCaret(std::size_t position, bool extend) = 0;
    virtual void TypeText(const QString &text) = 0;
    virtual void RemoveByUser(std::size_t start, std::size_t length) = 0;
    virtual void DeleteSelection() = 0;
    virtual bool IsOverwriting() const = 0;
    virtual void SetOverwriting(bool overwriting) = 0;
    virtual void Cut() = 0;
    virtual void Copy() = 0;
    virtual void Paste() = 0;
    virtual void SelectAll() = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;

protected:
    ~TextViewKeyTarget() = default;
};

// True for a key the view acts on: it then takes the key before any shortcut does.
bool IsTextViewKey(const QKeyEvent &event);
// Acts on the key; false (and nothing done) for a key that is not the view's.
bool HandleTextViewKey(TextViewKeyTarget &box, const QKeyEvent &event);

} // namespace platform
