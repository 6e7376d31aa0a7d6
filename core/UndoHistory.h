// The undo and redo steps of a document. A step keeps, for each of its pieces, only the bytes
// that undoing (or redoing) it puts back: the other side is in the document, so an applied step
// holds the removed bytes and an undone one the inserted bytes.
#pragma once

#include "core/TextFormat.h"

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace core {

// At position, the document holds currentLength bytes that bytes replace when the piece is
// flipped (undone or redone).
struct EditPiece
{
    std::size_t position = 0;
    std::string bytes;
    std::size_t currentLength = 0;
};

struct Selection
{
    std::size_t anchor = 0;
    std::size_t caret = 0;
    friend bool operator==(const Selection &, const Selection &) = default;
};

// Pieces in the order they were applied; flipping applies them backwards.
struct UndoStep
{
    std::vector<EditPiece> pieces;
    Selection before; // restored by undo
    Selection after;  // restored by redo
    // A conversion of the document's format: the format that flipping the step restores.
    std::optional<TextFormat> otherFormat;
};

class UndoHistory
{
public:
    bool CanUndo() const { return m_done > 0; }
    bool CanRedo() const { return m_done < m_steps.size(); }
    // The step undo would flip, and the one redo would.
    UndoStep &ToUndo() { return m_steps[m_done - 1]; }
    UndoStep &ToRedo() { return m_steps[m_done]; }
    void Undone() noexcept { --m_done; }
    void Redone() noexcept { ++m_done; }

    // Room for one more step, so that Push cannot throw.
    void Reserve();
    // Drops the steps that could be redone and adds step as the last done one.
    void Push(UndoStep &&step) noexcept;
    void Clear() noexcept;

    // The last done step while typing may still merge into it.
    UndoStep *OpenTyping() { return m_typingOpen && CanUndo() ? &ToUndo() : nullptr; }
    void SetTypingOpen(bool open) noexcept { m_typingOpen = open; }

private:
    std::vector<UndoStep> m_steps;
    std::size_t m_done = 0;
    bool m_typingOpen = false;
};

} // namespace core
