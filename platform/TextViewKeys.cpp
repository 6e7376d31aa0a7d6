// Each key is one row of a table: the key, whether Shift extends the selection, and what it does.
#include "platform/TextViewKeys.h"

#include "core/TextDocument.h"
#include "core/UnicodeText.h"
#include "core/WrapLayout.h"
#include "platform/TextViewWords.h"

#include <QKeyEvent>
#include <algorithm>
#include <array>
#include <limits>

namespace platform {

namespace {

using Box = TextViewKeyTarget;

// A move of the caret: where it goes from the caret.
using Move = std::size_t (*)(Box &box);
// Anything else the key does.
using Act = void (*)(Box &box);

std::size_t Caret(const Box &box)
{
    return box.Document().Caret();
}

// The caret steps over a whole grapheme cluster (a letter with its marks, an emoji sequence, a
// CR LF); Backspace takes one code point, so a mark typed by mistake goes alone.
std::size_t Left(Box &box)
{
    return core::PreviousCluster(box.Document(), Caret(box));
}

std::size_t Right(Box &box)
{
    return core::NextCluster(box.Document(), Caret(box));
}

std::size_t PreviousCodePoint(Box &box)
{
    const core::TextDocument &document = box.Document();
    const std::size_t caret = Caret(box);
    if (caret >= 2 && document.At(caret - 1) == '\n' && document.At(caret - 2) == '\r')
        return caret - 2;
    return document.PreviousCodePoint(caret);
}

std::size_t RowMove(Box &box, long long rows)
{
    const core::WrapLayout &layout = box.Layout();
    const std::int64_t x = box.GoalX();
    const auto row = static_cast<long long>(box.CaretRow());
    const auto last = static_cast<long long>(layout.VisualLineCount()) - 1;
    const long long target = std::clamp(row + rows, 0LL, last);
    // On the first or last row, Up or Down leaves the caret where it is, as a text box does.
    if (target == row)
        return Caret(box);
    const std::size_t position = layout.PositionAt(static_cast<std::size_t>(target), x);
    box.SetGoalX(x);
    return position;
}

std::size_t Up(Box &box)
{
    return RowMove(box, -1);
}

std::size_t Down(Box &box)
{
    return RowMove(box, 1);
}

std::size_t PageMove(Box &box, long long direction)
{
    const auto rows = static_cast<long long>(box.PageRows()) * direction;
    box.ScrollRows(rows);
    return RowMove(box, rows);
}

std::size_t PageUp(Box &box)
{
    return PageMove(box, -1);
}

std::size_t PageDown(Box &box)
{
    return PageMove(box, 1);
}

// Home and End go to the ends of the row as it is shown.
std::size_t Home(Box &box)
{
    return box.Layout().VisualLineStart(box.CaretRow());
}

std::size_t End(Box &box)
{
    return box.Layout().PositionAt(box.CaretRow(), std::numeric_limits<std::int64_t>::max() / 2);
}

std::size_t DocumentStart(Box &)
{
    return 0;
}

std::size_t DocumentEnd(Box &box)
{
    return box.Document().Length();
}

std::size_t WordLeft(Box &box)
{
    return PreviousWordStart(box.Document(), Caret(box));
}

std::size_t WordRight(Box &box)
{
    return NextWordStart(box.Document(), Caret(box));
}

// Deleting: a selection goes whole; else from the caret to where the move would take it.
void DeleteTo(Box &box, Move move)
{
    const core::TextDocument &document = box.Document();
    if (document.SelectionEnd() > document.SelectionStart()) {
        box.DeleteSelection();
        return;
    }
    const std::size_t caret = Caret(box);
    const std::size_t to = move(box);
    const auto [start, end] = std::minmax(caret, to);
    box.RemoveByUser(start, end - start);
}

void Backspace(Box &box)
{
    DeleteTo(box, PreviousCodePoint);
}

void Delete(Box &box)
{
    DeleteTo(box, Right);
}

void WordBackspace(Box &box)
{
    DeleteTo(box, WordLeft);
}

void WordDelete(Box &box)
{
    DeleteTo(box, WordRight);
}

void Enter(Box &box)
{
    box.TypeText(QStringLiteral("\r\n"));
}

void Tab(Box &box)
{
    box.TypeText(QStringLiteral("\t"));
}

void ToggleOverwrite(Box &box)
{
    box.SetOverwriting(!box.IsOverwriting());
}

void Cut(Box &box)
{
    box.Cut();
}

void Copy(Box &box)
{
    box.Copy();
}

void Paste(Box &box)
{
    box.Paste();
}

void SelectAll(Box &box)
{
    box.SelectAll();
}

void Undo(Box &box)
{
    box.Undo();
}

void Redo(Box &box)
{
    box.Redo();
}

struct KeyRow
{
    Qt::Key key;
    Qt::KeyboardModifiers modifiers; // besides Shift, when extends
    bool extends;                    // Shift is allowed and extends the selection
    Move move;
    Act act;
};

constexpr auto None = Qt::KeyboardModifiers();
constexpr auto Ctrl = Qt::KeyboardModifiers(Qt::ControlModifier);
constexpr auto Shift = Qt::KeyboardModifiers(Qt::ShiftModifier);

const std::array<KeyRow, 29> &Keys()
{
    static const std::array<KeyRow, 29> keys = {{
        {Qt::Key_Left, None, true, Left, nullptr},
        {Qt::Key_Right, None, true, Right, nullptr},
        {Qt::Key_Up, None, true, Up, nullptr},
        {Qt::Key_Down, None, true, Down, nullptr},
        {Qt::Key_Home, None, true, Home, nullptr},
        {Qt::Key_End, None, true, End, nullptr},
        {Qt::Key_PageUp, None, true, PageUp, nullptr},
        {Qt::Key_PageDown, None, true, PageDown, nullptr},
        {Qt::Key_Left, Ctrl, true, WordLeft, nullptr},
        {Qt::Key_Right, Ctrl, true, WordRight, nullptr},
        {Qt::Key_Home, Ctrl, true, DocumentStart, nullptr},
        {Qt::Key_End, Ctrl, true, DocumentEnd, nullptr},
        {Qt::Key_Backspace, None, true, nullptr, Backspace},
        {Qt::Key_Delete, None, false, nullptr, Delete},
        {Qt::Key_Backspace, Ctrl, false, nullptr, WordBackspace},
        {Qt::Key_Delete, Ctrl, false, nullptr, WordDelete},
        {Qt::Key_Return, None, true, nullptr, Enter},
        {Qt::Key_Enter, None, true, nullptr, Enter},
        {Qt::Key_Tab, None, false, nullptr, Tab},
        {Qt::Key_Insert, None, false, nullptr, ToggleOverwrite},
        {Qt::Key_A, Ctrl, false, nullptr, SelectAll},
        {Qt::Key_C, Ctrl, false, nullptr, Copy},
        {Qt::Key_X, Ctrl, false, nullptr, Cut},
        {Qt::Key_V, Ctrl, false, nullptr, Paste},
        {Qt::Key_Z, Ctrl, false, nullptr, Undo},
        {Qt::Key_Y, Ctrl, false, nullptr, Redo},
        // The clipboard keys every text box has kept from the oldest desktops.
        {Qt::Key_Insert, Ctrl, false, nullptr, Copy},
        {Qt::Key_Insert, Shift, false, nullptr, Paste},
        {Qt::Key_Delete, Shift, false, nullptr, Cut},
    }};
    return keys;
}

const KeyRow *RowOf(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers modifiers = event.modifiers() & ~Qt::KeypadModifier;
    for (const KeyRow &row : Keys()) {
        if (row.key != event.key() || (row.move == nullptr && row.act == nullptr))
            continue;
        if (modifiers == row.modifiers || (row.extends && modifiers == (row.modifiers | Shift)))
            return &row;
    }
    return nullptr;
}

// Text the keyboard types: no Ctrl, Alt or Meta, and no control character (Escape, Backspace
// and Enter arrive with text of their own).
bool TypesText(const QKeyEvent &event)
{
    if ((event.modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) != 0)
        return false;
    const QString text = event.text();
    return !text.isEmpty() && std::all_of(text.begin(), text.end(), [](QChar c) {
        return c >= u' ' && c != u'\x7F';
    });
}

} // namespace

bool IsTextViewKey(const QKeyEvent &event)
{
    return RowOf(event) != nullptr || TypesText(event);
}

bool HandleTextViewKey(TextViewKeyTarget &box, const QKeyEvent &event)
{
    const KeyRow *row = RowOf(event);
    if (row == nullptr) {
        if (!TypesText(event))
            return false;
        box.TypeText(event.text());
        return true;
    }
    if (row->act != nullptr) {
        row->act(box);
        return true;
    }
    const bool extend = (event.modifiers() & Qt::ShiftModifier) != 0;
    const core::TextDocument &document = box.Document();
    const bool vertical
        = row->move == Up || row->move == Down || row->move == PageUp || row->move == PageDown;
    if (!vertical)
        box.SetGoalX(-1);
    std::size_t to = row->move(box);
    // Left and Right without Shift put the caret at the edge of a selection.
    if (!extend && document.SelectionEnd() > document.SelectionStart()) {
        if (row->move == Left)
            to = document.SelectionStart();
        else if (row->move == Right)
            to = document.SelectionEnd();
    }
    const std::int64_t goal = box.GoalX();
    box.MoveCaret(to, extend);
    if (vertical)
        box.SetGoalX(goal);
    return true;
}

} // namespace platform
