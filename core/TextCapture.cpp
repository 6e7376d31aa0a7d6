// The capture's segments: cut by edits, filled by copies.
#include "core/TextCapture.h"

#include <algorithm>
#include <new>

namespace core {

namespace {

// Keeps a document's text as an ordered list of copied pieces and gaps whose lengths add up to
// m_length. Start makes the whole text one gap, CopySome fills gaps from the front within a byte
// budget, and OnEdit cuts the list where the document changed. Both build a new list and swap it
// in when it is complete, so running out of memory midway cannot leave a half-built one. Take
// hands the list over and ends the capture.
void Append(std::vector<TextCapture::Piece> &segments, TextCapture::Piece piece)
{
    if (piece.length == 0)
        return;
    // Neighbouring gaps become one, so that typing leaves one gap, not one per key.
    if (!piece.block && !segments.empty() && !segments.back().block) {
        segments.back().length += piece.length;
        return;
    }
    segments.push_back(std::move(piece));
}

} // namespace

void TextCapture::Start(std::size_t length)
{
    m_segments.clear();
    m_length = length;
    if (length > 0)
        m_segments.push_back({nullptr, 0, length});
    m_active = true;
}

void TextCapture::Stop() noexcept
{
    m_segments.clear();
    m_length = 0;
    m_active = false;
}

void TextCapture::OnEdit(const TextEdit &edit) noexcept
{
    if (!m_active)
        return;
    const std::size_t removedEnd = edit.position + edit.removed;
    if (removedEnd > m_length) {
        Stop(); // not the text this capture follows
        return;
    }
    try {
        std::vector<Piece> cut;
        // One segment may split in two around the new gap, so this is room enough and the list
        // does not grow in the loop.
        cut.reserve(m_segments.size() + 3);
        bool inserted = false;
        std::size_t start = 0;
        for (const Piece &segment : m_segments) {
            const std::size_t end = start + segment.length;
            if (start < edit.position) {
                const std::size_t length = std::min(end, edit.position) - start;
                Append(cut, {segment.block, segment.offset, length});
            }
            // What lies behind the removed bytes stays, with its offset moved on inside the same
            // block; no bytes are copied. With 10 bytes copied, removing 2 at 4 and inserting 3
            // leaves a piece of 4, a gap of 3 and a piece of 4 from offset 6, and the length
            // becomes 11.
            if (end > removedEnd) {
                if (!inserted)
                    Append(cut, {nullptr, 0, edit.inserted});
                inserted = true;
                const std::size_t from = std::max(start, removedEnd);
                Append(cut, {segment.block, segment.offset + (from - start), end - from});
            }
            start = end;
        }
        // No segment reaches past the removed bytes when the edit touches the end of the text, so
        // the gap goes last.
        if (!inserted)
            Append(cut, {nullptr, 0, edit.inserted});
        m_segments.swap(cut);
        m_length = m_length - edit.removed + edit.inserted;
    } catch (const std::bad_alloc &) {
        Stop();
    }
}

bool TextCapture::CopySome(const TextDocument &document, std::size_t maxBytes)
{
    if (document.Length() != m_length)
        Start(document.Length()); // an edit went by unseen: copy again
    std::vector<Piece> filled;
    filled.reserve(m_segments.size() + 2);
    std::size_t start = 0;
    for (const Piece &segment : m_segments) {
        if (segment.block || maxBytes == 0) {
            Append(filled, segment);
            start += segment.length;
            continue;
        }
        // A gap larger than the budget is filled from its front: with 4 bytes left, a gap of 10
        // becomes a piece of 4 and a gap of 6. Later segments then pass through unchanged.
        const std::size_t length = std::min(segment.length, maxBytes);
        // Left unset until copied into: the copy is the only pass over the new memory.
        std::shared_ptr<char[]> block = std::make_shared_for_overwrite<char[]>(length);
        document.CopyRange(start, length, block.get());
        filled.push_back({std::move(block), 0, length});
        Append(filled, {nullptr, 0, segment.length - length});
        maxBytes -= length;
        start += segment.length;
    }
    m_segments.swap(filled);
    // An empty text has no segments and so counts as complete at once.
    return std::none_of(
        m_segments.begin(), m_segments.end(), [](const Piece &piece) { return !piece.block; });
}

std::vector<TextCapture::Piece> TextCapture::Take()
{
    std::vector<Piece> pieces;
    pieces.swap(m_segments);
    Stop();
    return pieces;
}

} // namespace core
