// The document of a document window: its bytes in a gap buffer, the starts of its lines, one
// selection with a direction, and undo/redo. It is the EditBuffer that commands act on; the
// view follows it through its handlers, reads it and turns keys and the mouse into Replace calls.
#pragma once

#include "core/ByteCensus.h"
#include "core/CodePointIndex.h"
#include "core/EditBuffer.h"
#include "core/GapBuffer.h"
#include "core/LineStarts.h"
#include "core/PackedPositions.h"
#include "core/UndoHistory.h"

#include <algorithm>
#include <cstddef>
#include <exception>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// One change of the bytes: at position, `removed` bytes were replaced by `inserted` bytes (the
// text from position to position + inserted is the new one).
struct TextEdit
{
    std::size_t position = 0;
    std::size_t removed = 0;
    std::size_t inserted = 0;
    friend bool operator==(const TextEdit &, const TextEdit &) = default;
};

// Typing merges into the open typing step when it touches the text that step changed (typed or
// overwritten characters, Backspace and Delete beside them), up to a line break or the start of
// the next word; Other is always a step of its own.
enum class EditKind { Typing, Other };

// The document's own positions (Replace, SetSelection, Anchor, Caret, the lines, the TextEdit
// of the edit handler) count bytes; the EditBuffer's (SelStart, SelLength and their
// assignments) count characters: in a UTF-8 document code points, found through an index in
// O(log n), in a Windows-1252 one bytes. Every operation clamps positions and lengths to the
// text. A UTF-8 document holds only well-formed UTF-8 and no position inside a code point: an
// edit widens to the code points it touches, a caret that lands inside one moves on to its end
// (or back to its start when it moved back), and inserted bytes that are not UTF-8 enter with
// U+FFFD for each ill-formed sequence. Texts longer than 4 GiB - 1 bytes are refused with
// std::bad_array_new_length (a std::bad_alloc), as if memory had run out.
//
// Exceptions: an edit, SetText, SetSelText, Load, Undo or Redo that throws (std::bad_alloc, or
// whatever the edit handler throws) leaves the text, the selection, the lines and the undo
// history exactly as they were; the Change and edit handlers were not called for it.
class TextDocument final : public EditBuffer
{
public:
    // Windows-1252 and CR LF, as every document was before documents had a format; the view
    // passes TextFormat{} (UTF-8) for a new document once its input follows Encoding().
    TextDocument();
    explicit TextDocument(const TextFormat &format);
    TextDocument(const TextDocument &) = delete;
    TextDocument &operator=(const TextDocument &) = delete;

    // --- EditBuffer. SetText and SetSelText are one undo step each (none when the text stays
    // as it was) and end the typing step.
    std::string Text() const override;
    // Moves the gap aside (up to half the text): views taken before (Piece, Pieces) end.
    std::string_view TextView() override;
    void SetText(const std::string &text) override;
    std::size_t Length() const override { return m_bytes.Length(); }
    TextEncoding Encoding() const override { return m_format.encoding; }
    std::string_view LineBreak() const override { return LineBreakText(m_format.lineBreaks); }
    std::size_t CharacterPosition(std::size_t offset) const override;
    std::size_t ByteOffset(std::size_t position) const override;
    // In UTF-16 units, as assistive technology counts (a Windows-1252 byte is one, a code point
    // one or two): the units of the characters before offset, and the byte offset of a unit
    // offset (one between the two units of a character goes to its end). O(log n).
    std::size_t Utf16Offset(std::size_t offset) const;
    std::size_t ByteOffsetOfUtf16(std::size_t units) const;
    // The UTF-16 units of what the last edit told to the edit handler removed (its bytes are
    // gone by then), from the handler on until the next edit.
    std::size_t RemovedUtf16Units() const { return m_removedUnits; }
    std::size_t SelStart() const override;
    void SetSelStart(std::size_t start) override;
    std::size_t SelLength() const override;
    void SetSelLength(std::size_t length) override;
    std::string SelText() const override;
    void SetSelText(const std::string &text) override;

    // A file's text, taken over without a copy: the string's spare capacity becomes the gap, so
    // a reader that reserves some slack makes the first edits free. Not undoable: the history is
    // cleared. No Change; the edit handler sees the whole text replaced; caret at 0. Refused,
    // the document stays as it was and the text may be gone: a caller reads it again.
    void Load(std::string &&text);
    // The same, with the format of the file the text came from (ReadFileText decides it). A
    // UTF-8 format needs well-formed text.
    void Load(std::string &&text, const TextFormat &format);
    // The same with the text's lines found already (LinesOf(text), as ReadFileText gives them).
    void Load(std::string &&text, const TextFormat &format, TextLines &&found);

    // --- Format: how the characters are written in the file.
    const TextFormat &Format() const { return m_format; }
    // Writes the characters in the other encoding: one undo step that takes the encoding back
    // with the bytes. A conversion to Windows-1252 that meets a character it cannot hold changes
    // nothing and names that character. The byte order mark goes with UTF-8.
    std::optional<Unconvertible> ConvertEncoding(TextEncoding encoding);
    // Writes every line break in style: one undo step, which takes the style back too. Both
    // conversions throw std::logic_error inside a compound edit.
    void ConvertLineBreaks(LineBreakStyle style);
    // The bytes around position on a code-point boundary: position itself when it is one, else
    // the end of its code point (forward) or its start. Always position in Windows-1252.
    std::size_t Boundary(std::size_t position, bool forward) const;
    // The start of the code point after the one at position, and of the one before position.
    std::size_t NextCodePoint(std::size_t position) const;
    std::size_t PreviousCodePoint(std::size_t position) const;

    // --- Selection: the anchor stays, the caret moves (Shift+arrows move the caret).
    std::size_t Anchor() const { return m_anchor; }
    std::size_t Caret() const { return m_caret; }
    std::size_t SelectionStart() const { return std::min(m_anchor, m_caret); }
    std::size_t SelectionEnd() const { return std::max(m_anchor, m_caret); }
    // Clamps both. A caret that moves ends the typing step.
    void SetSelection(std::size_t anchor, std::size_t caret);

    // --- The user's edits. Replaces [start, start + length) by text; afterwards nothing is
    // selected and the caret stands after the inserted text. One undo step (or part of the open
    // typing step, or of the compound edit), one Change. Bytes replaced by the same bytes only
    // move the caret.
    void Replace(std::size_t start, std::size_t length, std::string_view text, EditKind kind);

    // Between Begin and End (nestable), every Replace, SetSelText and SetText makes one undo
    // step together and fires Change once, at the outermost End. The edit handler is called once,
    // also at End, with one TextEdit that covers every part. Between Begin and End the bytes and
    // lines are current, but a layout that follows the edit handler is not. If End's edit handler
    // throws, every part is taken back.
    void BeginCompoundEdit();
    void EndCompoundEdit();
    // Takes back every part made since the outermost Begin, without calling any handler (they
    // have seen none of it). For a bracket left by an exception: CompoundEdit does it.
    void AbortCompoundEdit() noexcept;

    // --- Undo and redo. Each restores the selection that went with the step: undo the one
    // before it, redo the one after it. Each fires Change.
    bool CanUndo() const;
    bool CanRedo() const;
    void Undo();
    void Redo();
    // The next typed character starts a step of its own.
    void EndTypingGroup();

    // --- Reading.
    char At(std::size_t position) const { return m_bytes.At(position); }
    void CopyRange(std::size_t start, std::size_t length, char *out) const;
    std::string Range(std::size_t start, std::size_t length) const;
    // The bytes of [start, start + length) without a copy when they lie on one side of the gap,
    // else copied into scratch. Valid until the next edit (or gap move).
    // Inline: the wrap asks it for every line.
    std::string_view Piece(std::size_t start, std::size_t length, std::string &scratch) const
    {
        start = std::min(start, Length());
        length = std::min(length, Length() - start);
        const auto [before, after] = m_bytes.Pieces();
        if (start + length <= before.size())
            return std::string_view(before.data() + start, length);
        if (start >= before.size())
            return std::string_view(after.data() + (start - before.size()), length);
        return Straddling(start, length, scratch);
    }
    // The bytes before the gap and after it, without moving the gap.
    std::pair<std::string_view, std::string_view> Pieces() const { return m_bytes.Pieces(); }

    // --- Lines. A line ends at CR LF (counted once), a lone CR or a lone LF; a text that ends
    // with a line break has an empty last line. LineEnd is the position of the line's break (or
    // the end of the text).
    std::size_t LineCount() const { return m_lines.Size(); }
    std::size_t LineStart(std::size_t line) const;
    std::size_t LineEnd(std::size_t line) const;
    std::size_t LineOf(std::size_t position) const;
    // Calls visit(start) for the starts of the lines [firstLine, endLine), in order: cheaper than
    // LineStart line by line.
    template<typename Visit>
    void ForEachLineStartOf(std::size_t firstLine, std::size_t endLine, Visit visit) const
    {
        m_lines.ForEach(firstLine, std::min(endLine, LineCount()), visit);
    }
    // How many of its bytes are controls, past ASCII, unassigned in Windows-1252: what a layout
    // may know of every line at once.
    const ByteCensus &Census() const { return m_census; }

    // --- Listeners. The view that shows the document holds the edit, kept and selection
    // handlers; the window that holds the view, Change. The edit handler is called after every
    // change of the bytes (user edits, assignments, undo, redo, Load) and before Change. If it
    // throws, the change is taken back and the exception passes on, so it must itself change
    // nothing when it throws.
    void SetEditHandler(std::function<void(const TextEdit &)> handler);
    // Called once the edits the edit handler was told of are kept for good, right before Change
    // (Load, which fires no Change, does not call it either). It must not throw.
    void SetEditKeptHandler(std::function<void()> handler) { m_onKept = std::move(handler); }
    // Called once the anchor or the caret stands elsewhere than when it was last called, by
    // whatever moved it (a selection, an edit, undo, redo, Load): after the edit and Change
    // handlers, and inside a compound edit only at its outermost End. It must not throw.
    void SetSelectionHandler(std::function<void()> handler) { m_onSelection = std::move(handler); }

    // The first edit after a far caret jump moves the gap there: up to the whole text (6-7 ms on
    // 50 MB). In idle time the view may move it ahead of time, maxBytes at a time; true once the
    // gap stands at position.
    bool MoveGapToward(std::size_t position, std::size_t maxBytes);

private:
    // One replacement of [position, position + removed) by inserted.
    struct Op
    {
        std::size_t position;
        std::size_t removed;
        std::string_view inserted;
    };

    // What Prepare found out about an op, for Commit.
    struct Prepared
    {
        std::vector<std::uint32_t> lineStarts; // the new ones, which lines refers to
        PackedPositions::Change lines;
        CodePointIndex::Pending codePoints;
    };

    bool IsUtf8() const { return m_format.encoding == TextEncoding::Utf8; }
    std::string_view Straddling(std::size_t start, std::size_t length, std::string &scratch) const;
    int ByteBefore(std::size_t position) const;
    int ByteAt(std::size_t position) const;
    Prepared Prepare(const Op &op);
    void Commit(const Op &op, Prepared &&prepared) noexcept;
    void CommitBytes(const Op &op, const CodePointIndex::Pending &codePoints) noexcept;
    std::vector<std::string> ApplyOps(const Op *ops, std::size_t count);
    void TakeBack(const Op *ops, const std::string *removed, std::size_t count) noexcept;
    std::string ApplyNotified(const Op &op);
    void CommitBack(const Op &back) noexcept;
    void Edit(std::size_t start,
              std::size_t length,
              std::string_view text,
              EditKind kind,
              bool caretAfterText);
    void ReplaceWithFormat(std::string &&text, const Selection &after, const TextFormat &format);
    void FlipFormat(UndoStep &step);
    void RefuseInsideCompoundEdit() const;
    void NewStep(const Op &op, bool typing, std::size_t caretAfter);
    bool StartsTypingStep(const Op &op, const EditPiece &piece) const;
    bool MergeTyping(UndoStep &step, const Op &op, std::size_t caretAfter);
    void CompoundPart(const Op &op, std::size_t caretAfter);
    void TakeBackCompound() noexcept;
    void Flip(UndoStep &step);
    void Turn(UndoStep &step, void (UndoHistory::*turned)() noexcept);
    void Notify(const TextEdit &edit);
    void NotifyKept();
    void NotifySelection() noexcept;

    GapBuffer m_bytes;
    PackedPositions m_lines; // line starts; entry 0 is 0
    TextFormat m_format;
    CodePointIndex m_codePoints; // kept in a UTF-8 document only
    ByteCensus m_census;
    std::size_t m_units = 0; // Utf16Offset(Length()) as of the last edit told
    std::size_t m_removedUnits = 0;
    UndoHistory m_history;
    std::size_t m_anchor = 0;
    std::size_t m_caret = 0;
    int m_compoundDepth = 0;
    UndoStep m_compound;       // the parts of the open compound edit
    TextEdit m_compoundEdit;   // what they cover
    Selection m_toldSelection; // what the selection handler last heard
    std::function<void(const TextEdit &)> m_onEdit;
    std::function<void()> m_onKept;
    std::function<void()> m_onSelection;
};

// Brackets a compound edit for the lifetime of the object; left by an exception, it takes the
// parts back instead of ending it, so the document is as it was before the bracket.
class CompoundEdit
{
public:
    explicit CompoundEdit(TextDocument &document)
        : m_document(document)
        , m_exceptions(std::uncaught_exceptions())
    {
        m_document.BeginCompoundEdit();
    }
    ~CompoundEdit() noexcept(false)
    {
        if (std::uncaught_exceptions() > m_exceptions)
            m_document.AbortCompoundEdit();
        else
            m_document.EndCompoundEdit();
    }
    CompoundEdit(const CompoundEdit &) = delete;
    CompoundEdit &operator=(const CompoundEdit &) = delete;

private:
    TextDocument &m_document;
    int m_exceptions;
};

} // namespace core
