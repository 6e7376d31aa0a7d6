// A copy of a document's bytes taken a few megabytes at a time, with edits let in between: each
// edit turns the bytes it touched back into a gap to be copied again and shifts what follows, so
// that once nothing is missing the pieces are the text as it stands then. The pieces are shared
// and never change, so another thread may write them out while the document goes on.
#pragma once

#include "core/TextDocument.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace core {

class TextCapture
{
public:
    struct Piece
    {
        std::shared_ptr<const char[]> block;
        std::size_t offset = 0;
        std::size_t length = 0;
        std::string_view View() const { return std::string_view(block.get() + offset, length); }
    };

    // Every byte of a text of this length is still to be copied.
    void Start(std::size_t length);
    void Stop() noexcept;
    bool Active() const { return m_active; }
    // After every change of the document's bytes while Active. Never throws: an edit it cannot
    // follow (no memory) stops the capture.
    void OnEdit(const TextEdit &edit) noexcept;
    // Copies at most maxBytes of what is missing; true once nothing is. May throw
    // std::bad_alloc, leaving the capture as it was.
    bool CopySome(const TextDocument &document, std::size_t maxBytes);
    // The whole text, in order, once CopySome gave true; the capture stops.
    std::vector<Piece> Take();

private:
    // A segment without a block is a gap: bytes not yet copied.
    std::vector<Piece> m_segments;
    std::size_t m_length = 0;
    bool m_active = false;
};

} // namespace core
