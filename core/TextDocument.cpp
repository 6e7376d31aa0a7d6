// The document: every change of the bytes is prepared (all the memory it needs taken) before
// anything changes, then committed by code that cannot fail, and taken back the same way when a
// listener throws. Taking back needs no memory: the gap buffer and the line index keep the
// capacity they once had.
#include "core/TextDocument.h"

#include "core/LineStarts.h"
#include "core/Utf8.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <new>
#include <stdexcept>

namespace core {

namespace {

// Positions are 32-bit in the line index (and the view's layout).
constexpr std::size_t kMaxLength = 0xFFFFFFFEu;

// The edit that covers both cover and a replacement made after it, in the coordinates from
// before cover: cover.position .. + removed became .. + inserted.
TextEdit
Extend(const TextEdit &cover, std::size_t position, std::size_t removed, std::size_t inserted)
{
    const std::size_t high = cover.position + cover.inserted;
    const auto delta = static_cast<std::int64_t>(cover.inserted)
                       - static_cast<std::int64_t>(cover.removed)
                       + static_cast<std::int64_t>(inserted) - static_cast<std::int64_t>(removed);
    const std::size_t low = std::min(cover.position, position);
    const std::size_t newHigh
        = position + removed <= high ? high - removed + inserted : position + inserted;
    const auto oldHigh = static_cast<std::size_t>(static_cast<std::int64_t>(newHigh) - delta);
    return TextEdit{low, oldHigh - low, newHigh - low};
}

} // namespace

TextDocument::TextDocument()
    : TextDocument(TextFormat{TextEncoding::Windows1252, LineBreakStyle::CrLf, false})
{}

TextDocument::TextDocument(const TextFormat &format)
    : m_lines(PackedPositions::Of(std::array<std::uint32_t, 1>{0}))
    , m_format(format)
{
    m_lines.KeepTakeBack();
}

// --- reading ------------------------------------------------------------------------------

std::string TextDocument::Text() const
{
    return Range(0, Length());
}

std::string_view TextDocument::TextView()
{
    return m_bytes.MoveGapAside();
}

void TextDocument::CopyRange(std::size_t start, std::size_t length, char *out) const
{
    start = std::min(start, Length());
    m_bytes.Copy(start, std::min(length, Length() - start), out);
}

std::string TextDocument::Range(std::size_t start, std::size_t length) const
{
    start = std::min(start, Length());
    std::string bytes(std::min(length, Length() - start), '\0');
    m_bytes.Copy(start, bytes.size(), bytes.data());
    return bytes;
}

std::string_view
TextDocument::Straddling(std::size_t start, std::size_t length, std::string &scratch) const
{
    scratch.resize(length);
    m_bytes.Copy(start, length, scratch.data());
    return scratch;
}

std::size_t TextDocument::LineStart(std::size_t line) const
{
    return m_lines.At(std::min(line, LineCount() - 1));
}

std::size_t TextDocument::LineEnd(std::size_t line) const
{
    if (line + 1 >= LineCount())
        return Length();
    const std::size_t next = m_lines.At(line + 1);
    if (At(next - 1) == '\n' && next >= 2 && next - 2 >= LineStart(line) && At(next - 2) == '\r')
        return next - 2;
    return next - 1;
}

std::size_t TextDocument::LineOf(std::size_t position) const
{
    return m_lines.Find(std::min(position, Length()));
}

std::size_t TextDocument::CharacterPosition(std::size_t offset) const
{
    offset = std::min(offset, Length());
    return IsUtf8() ? m_codePoints.CodePointsBefore(m_bytes, offset) : offset;
}

std::size_t TextDocument::ByteOffset(std::size_t position) const
{
    return IsUtf8() ? m_codePoints.ByteOffset(m_bytes, position) : std::min(position, Length());
}

std::size_t TextDocument::Utf16Offset(std::size_t offset) const
{
    offset = std::min(offset, Length());
    return IsUtf8() ? m_codePoints.Utf16Before(m_bytes, offset) : offset;
}

std::size_t TextDocument::ByteOffsetOfUtf16(std::size_t units) const
{
    return IsUtf8() ? m_codePoints.ByteOffsetOfUtf16(m_bytes, units) : std::min(units, Length());
}

std::size_t TextDocument::Boundary(std::size_t position, bool forward) const
{
    position = std::min(position, Length());
    if (!IsUtf8())
        return position;
    // A well-formed text has at most three continuation bytes in a row.
    if (forward) {
        while (position < Length() && IsContinuationByte(At(position)))
            ++position;
    } else {
        while (position > 0 && position < Length() && IsContinuationByte(At(position)))
            --position;
    }
    return position;
}

std::size_t TextDocument::NextCodePoint(std::size_t position) const
{
    return position >= Length() ? Length() : Boundary(position + 1, true);
}

std::size_t TextDocument::PreviousCodePoint(std::size_t position) const
{
    return position == 0 ? 0 : Boundary(std::min(position, Length()) - 1, false);
}

int TextDocument::ByteBefore(std::size_t position) const
{
    return position == 0 ? -1 : static_cast<unsigned char>(At(position - 1));
}

int TextDocument::ByteAt(std::size_t position) const
{
    return position >= Length() ? -1 : static_cast<unsigned char>(At(position));
}

// --- the one road of every change of the bytes ---------------------------------------------

// Takes the memory op needs, and works out what Commit will change.
TextDocument::Prepared TextDocument::Prepare(const Op &op)
{
    const std::size_t kept = Length() - op.removed;
    if (op.inserted.size() > kMaxLength - kept)
        throw std::bad_array_new_length();
    m_bytes.Reserve(kept + op.inserted.size());
    Prepared prepared;
    ForEachLineStart(ByteBefore(op.position),
                     op.inserted,
                     ByteAt(op.position + op.removed),
                     [&](std::size_t offset) {
                         prepared.lineStarts.push_back(
                             static_cast<std::uint32_t>(op.position + offset));
                     });
    // The starts that depend on a changed byte: those from the position to the end of the
    // removed bytes (a start depends on the bytes on both sides of it).
    const std::size_t first = m_lines.LowerBound(std::max<std::size_t>(op.position, 1));
    const std::size_t end = m_lines.LowerBound(op.position + op.removed + 1);
    prepared.lines = m_lines.Prepare(first,
                                     end,
                                     static_cast<std::int64_t>(op.inserted.size())
                                         - static_cast<std::int64_t>(op.removed),
                                     prepared.lineStarts);
    if (IsUtf8())
        prepared.codePoints = m_codePoints.Prepare(m_bytes, op.position, op.removed, op.inserted);
    return prepared;
}

void TextDocument::Commit(const Op &op, Prepared &&prepared) noexcept
{
    m_lines.Commit(std::move(prepared.lines));
    CommitBytes(op, prepared.codePoints);
}

void TextDocument::CommitBytes(const Op &op, const CodePointIndex::Pending &codePoints) noexcept
{
    const auto [before, after] = m_bytes.Pieces();
    const auto removedFrom = [&](std::string_view piece, std::size_t offset) {
        const std::size_t from = std::clamp(op.position, offset, offset + piece.size());
        const std::size_t to = std::clamp(op.position + op.removed, offset, offset + piece.size());
        return CensusOf(piece.substr(from - offset, to - from));
    };
    m_census += CensusOf(op.inserted);
    m_census -= removedFrom(before, 0);
    m_census -= removedFrom(after, before.size());
    m_bytes.Replace(op.position, op.removed, op.inserted);
    if (IsUtf8())
        m_codePoints.Commit(m_bytes, op.position, op.removed, op.inserted.size(), codePoints);
}

// Applies ops one after the other (each in the text the ones before left) and returns what each
// removed; on an exception nothing has changed.
std::vector<std::string> TextDocument::ApplyOps(const Op *ops, std::size_t count)
{
    std::vector<std::string> removed;
    removed.reserve(count);
    if (m_compoundDepth == 0)
        m_lines.Accept(); // what TakeBack restores
    std::size_t done = 0;
    try {
        for (; done < count; ++done) {
            removed.push_back(Range(ops[done].position, ops[done].removed));
            Commit(ops[done], Prepare(ops[done]));
        }
    } catch (...) {
        TakeBack(ops, removed.data(), done);
        throw;
    }
    return removed;
}

void TextDocument::TakeBack(const Op *ops, const std::string *removed, std::size_t count) noexcept
{
    for (std::size_t i = count; i-- > 0;)
        CommitBack(Op{ops[i].position, ops[i].inserted.size(), removed[i]});
    if (count > 0)
        m_lines.RollBack();
}

// Puts back bytes that an op removed: the room is there from before. The line starts are
// rolled back as a whole by the caller.
void TextDocument::CommitBack(const Op &back) noexcept
{
    CodePointIndex::Pending codePoints;
    if (IsUtf8())
        codePoints = m_codePoints.Measure(m_bytes, back.position, back.removed, back.inserted);
    CommitBytes(back, codePoints);
}

// The units now, less those the edit inserted, are the units before it less those it removed.
// Taken back when the handler throws, the text has its old units again.
void TextDocument::Notify(const TextEdit &edit)
{
    const std::size_t units = IsUtf8() ? m_codePoints.TotalUtf16Units() : Length();
    // What typing inserts is counted, a paste's units come from the index.
    const std::size_t inserted
        = !IsUtf8() ? edit.inserted
          : edit.inserted <= CodePointIndex::kSpacing
              ? CountUtf16Units(m_bytes, edit.position, edit.position + edit.inserted)
              : Utf16Offset(edit.position + edit.inserted) - Utf16Offset(edit.position);
    const std::size_t told = m_removedUnits;
    m_removedUnits = m_units + inserted - units;
    try {
        if (m_onEdit)
            m_onEdit(edit);
    } catch (...) {
        m_removedUnits = told;
        throw;
    }
    m_units = units;
}

void TextDocument::SetEditHandler(std::function<void(const TextEdit &)> handler)
{
    m_onEdit = std::move(handler);
}

void TextDocument::NotifyKept()
{
    if (m_onKept)
        m_onKept();
}

void TextDocument::NotifySelection() noexcept
{
    const Selection now{m_anchor, m_caret};
    if (m_compoundDepth > 0 || now == m_toldSelection)
        return;
    m_toldSelection = now;
    if (m_onSelection)
        m_onSelection();
}

// --- edits ---------------------------------------------------------------------------------

void TextDocument::Replace(std::size_t start,
                           std::size_t length,
                           std::string_view text,
                           EditKind kind)
{
    Edit(start, length, text, kind, true);
}

void TextDocument::SetText(const std::string &text)
{
    Edit(0, Length(), text, EditKind::Other, false);
}

void TextDocument::SetSelText(const std::string &text)
{
    Edit(SelectionStart(), SelectionEnd() - SelectionStart(), text, EditKind::Other, true);
}

void TextDocument::Edit(std::size_t start,
                        std::size_t length,
                        std::string_view text,
                        EditKind kind,
                        bool caretAfterText)
{
    start = std::min(start, Length());
    length = std::min(length, Length() - start);
    if (IsUtf8()) {
        // Whole code points only, and well-formed ones; an insertion goes before the code
        // point it was aimed into.
        const std::size_t end = Boundary(start + length, true);
        start = Boundary(start, false);
        length = length == 0 ? 0 : end - start;
        if (!IsValidUtf8(text)) {
            const std::string repaired = RepairUtf8(text);
            Edit(start, length, repaired, kind, caretAfterText);
            return;
        }
    }
    if (m_bytes.Holds(text)) {
        const std::string copy(text); // the text moves while the gap does
        Edit(start, length, copy, kind, caretAfterText);
        return;
    }
    const std::size_t caretAfter = caretAfterText ? start + text.size() : 0;
    const Op op{start, length, text};
    if (length == text.size() && m_bytes.Equals(start, text)) {
        SetSelection(caretAfter, caretAfter);
        return;
    }
    if (m_compoundDepth > 0) {
        CompoundPart(op, caretAfter);
        return;
    }
    UndoStep *open = kind == EditKind::Typing ? m_history.OpenTyping() : nullptr;
    if (open == nullptr || !MergeTyping(*open, op, caretAfter))
        NewStep(op, kind == EditKind::Typing, caretAfter);
    NotifyKept();
    NotifyChange();
    NotifySelection();
}

// One op, reported to the edit handler; taken back when the handler throws. Returns what the op
// removed.
std::string TextDocument::ApplyNotified(const Op &op)
{
    std::vector<std::string> removed = ApplyOps(&op, 1);
    try {
        Notify(TextEdit{op.position, op.removed, op.inserted.size()});
    } catch (...) {
        TakeBack(&op, removed.data(), 1);
        throw;
    }
    return std::move(removed[0]);
}

void TextDocument::NewStep(const Op &op, bool typing, std::size_t caretAfter)
{
    UndoStep step;
    step.pieces.reserve(1);
    step.before = Selection{m_anchor, m_caret};
    step.after = Selection{caretAfter, caretAfter};
    m_history.Reserve();
    std::string removed = ApplyNotified(op);
    step.pieces.push_back(EditPiece{op.position, std::move(removed), op.inserted.size()});
    m_history.Push(std::move(step));
    m_history.SetTypingOpen(typing);
    m_anchor = m_caret = caretAfter;
}

namespace {

bool IsLineBreak(char c)
{
    return c == '\r' || c == '\n';
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t';
}

} // namespace

// Typed text starts a step of its own when it holds a line break, when it follows one, or when
// a word begins after blanks that the step typed: "alpha beta" Enter "gamma" undoes as "gamma",
// the break, "beta" and "alpha ". Deleting never starts one.
bool TextDocument::StartsTypingStep(const Op &op, const EditPiece &piece) const
{
    if (op.inserted.empty())
        return false;
    if (std::any_of(op.inserted.begin(), op.inserted.end(), IsLineBreak))
        return true;
    if (op.position <= piece.position)
        return false;
    const char before = m_bytes.At(op.position - 1);
    return IsLineBreak(before) || (IsBlank(before) && !IsBlank(op.inserted.front()));
}

// Typing that touches what the open typing step changed becomes part of it: the step's piece
// grows to cover both. False when it does not touch.
bool TextDocument::MergeTyping(UndoStep &step, const Op &op, std::size_t caretAfter)
{
    if (step.pieces.size() != 1 || StartsTypingStep(op, step.pieces.front()))
        return false;
    EditPiece &piece = step.pieces.front();
    const std::size_t end = piece.position + piece.currentLength;
    if (op.position > end || op.position + op.removed < piece.position)
        return false;
    const std::size_t low = std::min(piece.position, op.position);
    const std::size_t high = std::max(end, op.position + op.removed);
    std::string bytes;
    const bool grows = low < piece.position || high > end;
    if (grows) {
        bytes.reserve(piece.bytes.size() + (piece.position - low) + (high - end));
        bytes += Range(low, piece.position - low);
        bytes += piece.bytes;
        bytes += Range(end, high - end);
    }
    ApplyNotified(op);
    if (grows)
        piece.bytes.swap(bytes);
    piece.position = low;
    piece.currentLength = high - low - op.removed + op.inserted.size();
    step.after = Selection{caretAfter, caretAfter};
    m_anchor = m_caret = caretAfter;
    return true;
}

// --- compound edits ------------------------------------------------------------------------

void TextDocument::BeginCompoundEdit()
{
    if (m_compoundDepth++ > 0)
        return;
    m_lines.Accept(); // what TakeBackCompound restores
    m_compound = UndoStep{};
    m_compound.before = Selection{m_anchor, m_caret};
}

void TextDocument::CompoundPart(const Op &op, std::size_t caretAfter)
{
    if (m_compound.pieces.size() == m_compound.pieces.capacity())
        m_compound.pieces.reserve(2 * m_compound.pieces.size() + 2);
    std::vector<std::string> removed = ApplyOps(&op, 1);
    m_compound.pieces.push_back(EditPiece{op.position, std::move(removed[0]), op.inserted.size()});
    m_compoundEdit = m_compound.pieces.size() == 1
                         ? TextEdit{op.position, op.removed, op.inserted.size()}
                         : Extend(m_compoundEdit, op.position, op.removed, op.inserted.size());
    m_anchor = m_caret = caretAfter;
}

void TextDocument::EndCompoundEdit()
{
    if (m_compoundDepth == 0 || --m_compoundDepth > 0)
        return;
    if (m_compound.pieces.empty()) {
        NotifySelection();
        return;
    }
    try {
        m_history.Reserve();
        Notify(m_compoundEdit);
    } catch (...) {
        TakeBackCompound();
        throw;
    }
    m_compound.after = Selection{m_anchor, m_caret};
    m_history.Push(std::move(m_compound));
    m_history.SetTypingOpen(false);
    m_compound = UndoStep{};
    NotifyKept();
    NotifyChange();
    NotifySelection();
}

void TextDocument::AbortCompoundEdit() noexcept
{
    if (m_compoundDepth == 0)
        return;
    m_compoundDepth = 0;
    TakeBackCompound();
    NotifySelection();
}

void TextDocument::TakeBackCompound() noexcept
{
    for (std::size_t i = m_compound.pieces.size(); i-- > 0;) {
        const EditPiece &piece = m_compound.pieces[i];
        CommitBack(Op{piece.position, piece.currentLength, piece.bytes});
    }
    if (!m_compound.pieces.empty())
        m_lines.RollBack();
    m_anchor = m_compound.before.anchor;
    m_caret = m_compound.before.caret;
    m_compound = UndoStep{};
}

// --- undo and redo -------------------------------------------------------------------------

bool TextDocument::CanUndo() const
{
    return m_compoundDepth == 0 && m_history.CanUndo();
}

bool TextDocument::CanRedo() const
{
    return m_compoundDepth == 0 && m_history.CanRedo();
}

void TextDocument::EndTypingGroup()
{
    m_history.SetTypingOpen(false);
}

// Undoes or redoes step: its pieces backwards, each putting its bytes back; afterwards the step
// holds what they replaced, ready for the other direction.
void TextDocument::Flip(UndoStep &step)
{
    if (step.otherFormat) {
        FlipFormat(step);
        return;
    }
    const std::size_t count = step.pieces.size();
    std::vector<Op> ops;
    ops.reserve(count);
    for (std::size_t i = count; i-- > 0;) {
        const EditPiece &piece = step.pieces[i];
        ops.push_back(Op{piece.position, piece.currentLength, piece.bytes});
    }
    std::vector<EditPiece> flipped(count);
    std::vector<std::string> removed = ApplyOps(ops.data(), count);
    TextEdit cover{ops[0].position, ops[0].removed, ops[0].inserted.size()};
    for (std::size_t i = 1; i < count; ++i)
        cover = Extend(cover, ops[i].position, ops[i].removed, ops[i].inserted.size());
    try {
        Notify(cover);
    } catch (...) {
        TakeBack(ops.data(), removed.data(), count);
        throw;
    }
    for (std::size_t i = 0; i < count; ++i)
        flipped[i] = EditPiece{ops[i].position, std::move(removed[i]), ops[i].inserted.size()};
    step.pieces.swap(flipped);
    std::swap(step.before, step.after);
    m_anchor = step.after.anchor;
    m_caret = step.after.caret;
}

// A step that exchanges the whole text for the same characters in another format. The index of
// code points is built for the new text before anything changes and kept out of the exchange
// itself, so that taking it back restores the old one without memory.
void TextDocument::FlipFormat(UndoStep &step)
{
    EditPiece &piece = step.pieces.front();
    const Op op{0, piece.currentLength, piece.bytes};
    const TextFormat target = *step.otherFormat;
    CodePointIndex codePoints;
    if (target.encoding == TextEncoding::Utf8)
        codePoints.Build(op.inserted, false);
    const TextFormat before = m_format;
    m_format.encoding = TextEncoding::Windows1252; // no upkeep of the index meanwhile
    std::vector<std::string> removed;
    try {
        removed = ApplyOps(&op, 1);
    } catch (...) {
        m_format = before;
        throw;
    }
    m_codePoints.Swap(codePoints);
    m_format = target;
    try {
        Notify(TextEdit{0, op.removed, op.inserted.size()});
    } catch (...) {
        m_format.encoding = TextEncoding::Windows1252;
        TakeBack(&op, removed.data(), 1);
        m_codePoints.Swap(codePoints);
        m_format = before;
        throw;
    }
    piece = EditPiece{0, std::move(removed[0]), op.inserted.size()};
    step.otherFormat = before;
    std::swap(step.before, step.after);
    m_anchor = step.after.anchor;
    m_caret = step.after.caret;
}

void TextDocument::ReplaceWithFormat(std::string &&text,
                                     const Selection &after,
                                     const TextFormat &format)
{
    UndoStep step;
    step.pieces.push_back(EditPiece{0, std::move(text), Length()});
    step.before = after;
    step.after = Selection{m_anchor, m_caret};
    step.otherFormat = format;
    m_history.Reserve();
    FlipFormat(step);
    m_history.Push(std::move(step));
    m_history.SetTypingOpen(false);
    NotifyKept();
    NotifyChange();
    NotifySelection();
}

// A conversion exchanges the whole text and its format in a step of its own; the parts of an
// open compound edit would be taken back in the wrong encoding.
void TextDocument::RefuseInsideCompoundEdit() const
{
    if (m_compoundDepth > 0)
        throw std::logic_error("a document's format cannot change inside a compound edit");
}

std::optional<Unconvertible> TextDocument::ConvertEncoding(TextEncoding encoding)
{
    RefuseInsideCompoundEdit();
    if (encoding == m_format.encoding)
        return std::nullopt;
    Conversion converted = core::ConvertEncoding(TextView(), m_format.encoding, encoding);
    if (converted.refused)
        return converted.refused;
    // The caret and the anchor stay on their characters.
    const auto inNew = [&](std::size_t offset) {
        const std::size_t position = CharacterPosition(offset);
        return encoding == TextEncoding::Utf8 ? AdvanceCodePoints(converted.text, 0, position)
                                              : position;
    };
    const Selection after{inNew(m_anchor), inNew(m_caret)};
    TextFormat format = m_format;
    format.encoding = encoding;
    format.byteOrderMark = format.byteOrderMark && encoding == TextEncoding::Utf8;
    ReplaceWithFormat(std::move(converted.text), after, format);
    return std::nullopt;
}

void TextDocument::ConvertLineBreaks(LineBreakStyle style)
{
    RefuseInsideCompoundEdit();
    const std::string_view text = TextView();
    std::string converted = core::ConvertLineBreaks(text, style);
    TextFormat format = m_format;
    format.lineBreaks = style;
    if (converted == text) {
        m_format = format; // no bytes change: the style alone, as a new file's would
        return;
    }
    // The caret and the anchor stay on their lines, at the same place in them.
    const auto inNew = [&](std::size_t offset) {
        const std::size_t line = LineOf(offset);
        const std::size_t start = LineStart(line);
        const std::string_view before = text.substr(0, start);
        const auto breakBytes
            = static_cast<std::size_t>(std::count(before.begin(), before.end(), '\r')
                                       + std::count(before.begin(), before.end(), '\n'));
        return line * LineBreakText(style).size() + (start - breakBytes)
               + (std::min(offset, LineEnd(line)) - start);
    };
    const Selection after{inNew(m_anchor), inNew(m_caret)};
    ReplaceWithFormat(std::move(converted), after, format);
}

void TextDocument::Undo()
{
    if (CanUndo())
        Turn(m_history.ToUndo(), &UndoHistory::Undone);
}

void TextDocument::Redo()
{
    if (CanRedo())
        Turn(m_history.ToRedo(), &UndoHistory::Redone);
}

void TextDocument::Turn(UndoStep &step, void (UndoHistory::*turned)() noexcept)
{
    Flip(step);
    m_history.SetTypingOpen(false);
    (m_history.*turned)();
    NotifyKept();
    NotifyChange();
    NotifySelection();
}

// --- load ----------------------------------------------------------------------------------

void TextDocument::Load(std::string &&text)
{
    Load(std::move(text), m_format);
}

void TextDocument::Load(std::string &&text, const TextFormat &format)
{
    if (text.size() > kMaxLength)
        throw std::bad_array_new_length();
    Load(std::move(text), format, LinesOf(text));
}

void TextDocument::Load(std::string &&text, const TextFormat &format, TextLines &&found)
{
    if (text.size() > kMaxLength)
        throw std::bad_array_new_length();
    PackedPositions lines(std::move(found.starts));
    lines.KeepTakeBack();
    CodePointIndex codePoints;
    if (format.encoding == TextEncoding::Utf8)
        codePoints.Build(text, found.census.pastAscii == 0);
    const TextFormat oldFormat = m_format;
    const std::size_t removed = Length();
    const Selection selection{m_anchor, m_caret};
    GapBuffer bytes;
    bytes.Adopt(std::move(text));
    m_bytes.Swap(bytes);
    m_lines.Swap(lines);
    m_codePoints.Swap(codePoints);
    std::swap(m_census, found.census);
    m_format = format;
    m_anchor = m_caret = 0;
    try {
        Notify(TextEdit{0, removed, Length()});
    } catch (...) {
        m_bytes.Swap(bytes);
        m_lines.Swap(lines);
        m_codePoints.Swap(codePoints);
        std::swap(m_census, found.census);
        m_format = oldFormat;
        m_anchor = selection.anchor;
        m_caret = selection.caret;
        throw;
    }
    m_history.Clear();
    NotifySelection();
}

// --- selection -----------------------------------------------------------------------------

void TextDocument::SetSelection(std::size_t anchor, std::size_t caret)
{
    // A position inside a code point goes on in the direction it moved.
    anchor = Boundary(anchor, anchor > m_anchor);
    caret = Boundary(caret, caret > m_caret);
    if (anchor != m_anchor || caret != m_caret)
        m_history.SetTypingOpen(false);
    m_anchor = anchor;
    m_caret = caret;
    NotifySelection();
}

std::size_t TextDocument::SelStart() const
{
    return CharacterPosition(SelectionStart());
}

void TextDocument::SetSelStart(std::size_t start)
{
    const std::size_t offset = ByteOffset(start);
    SetSelection(offset, offset);
}

std::size_t TextDocument::SelLength() const
{
    if (!IsUtf8())
        return SelectionEnd() - SelectionStart();
    return CharacterPosition(SelectionEnd()) - CharacterPosition(SelectionStart());
}

void TextDocument::SetSelLength(std::size_t length)
{
    const std::size_t start = SelectionStart();
    if (!IsUtf8()) {
        SetSelection(start, start + std::min(length, Length() - start));
        return;
    }
    SetSelection(start, ByteOffset(AddClamped(CharacterPosition(start), length)));
}

std::string TextDocument::SelText() const
{
    return Range(SelectionStart(), SelectionEnd() - SelectionStart());
}

bool TextDocument::MoveGapToward(std::size_t position, std::size_t maxBytes)
{
    return m_bytes.MoveGapToward(position, maxBytes);
}

} // namespace core
