// Grapheme clusters, word characters and widths over utf8proc. utf8proc's stateful grapheme
// rules need every break from the start of a run in order, so a look backwards restarts a few
// dozen code points earlier, at a break found there, and walks forwards.
#include "core/UnicodeText.h"

#include "core/TextDocument.h"
#include "core/Utf8.h"

#include <utf8proc.h>

#include <algorithm>
#include <string>

namespace core {

namespace {

// Window of bytes read around a document position: more than kGraphemeLookBehind code points of
// four bytes either way.
constexpr std::size_t kWindowBytes = 4 * kGraphemeLookBehind + 64;

char32_t CodePointAt(std::string_view text, std::size_t offset, std::size_t &length)
{
    const DecodedCodePoint decoded = DecodeUtf8(text, offset);
    length = decoded.length;
    return decoded.codePoint;
}

bool Breaks(char32_t before, char32_t after, utf8proc_int32_t &state)
{
    return utf8proc_grapheme_break_stateful(
        static_cast<utf8proc_int32_t>(before), static_cast<utf8proc_int32_t>(after), &state);
}

// Walks clusters from offset from (taken as a boundary) and returns the last boundary before
// limit (or from).
std::size_t LastBoundaryBefore(std::string_view text, std::size_t from, std::size_t limit)
{
    std::size_t length = 0;
    char32_t previous = CodePointAt(text, from, length);
    std::size_t at = from + length;
    std::size_t boundary = from;
    utf8proc_int32_t state = 0;
    while (at < limit) {
        const char32_t next = CodePointAt(text, at, length);
        if (Breaks(previous, next, state))
            boundary = at;
        previous = next;
        at += length;
    }
    return boundary;
}

} // namespace

std::size_t NextGraphemeBoundary(std::string_view text, std::size_t offset)
{
    if (offset >= text.size())
        return text.size();
    std::size_t length = 0;
    char32_t previous = CodePointAt(text, offset, length);
    std::size_t at = offset + length;
    utf8proc_int32_t state = 0;
    while (at < text.size()) {
        const char32_t next = CodePointAt(text, at, length);
        if (Breaks(previous, next, state))
            return at;
        previous = next;
        at += length;
    }
    return text.size();
}

std::size_t PreviousGraphemeBoundary(std::string_view text, std::size_t offset)
{
    offset = std::min(offset, text.size());
    if (offset == 0)
        return 0;
    // Back by up to kGraphemeLookBehind code points, then forwards to the first break after
    // that start (a break between two code points that needs no state to be sure of).
    std::size_t start = offset;
    for (std::size_t k = 0; k < kGraphemeLookBehind && start > 0; ++k)
        start = CodePointStart(text, start - 1);
    if (start > 0) {
        std::size_t length = 0;
        char32_t previous = CodePointAt(text, start, length);
        for (std::size_t at = start + length; at < offset; at += length) {
            const char32_t next = CodePointAt(text, at, length);
            utf8proc_int32_t fresh = 0;
            if (Breaks(previous, next, fresh)) {
                start = at;
                break;
            }
            previous = next;
        }
    }
    return LastBoundaryBefore(text, start, offset);
}

std::size_t NextCluster(const TextDocument &document, std::size_t position)
{
    if (position >= document.Length())
        return document.Length();
    if (document.Encoding() != TextEncoding::Utf8) {
        const bool crLf = document.At(position) == '\r' && position + 1 < document.Length()
                          && document.At(position + 1) == '\n';
        return position + (crLf ? 2 : 1);
    }
    std::string scratch;
    const std::size_t end = document.Boundary(position + kWindowBytes, true);
    const std::string_view window = document.Piece(position, end - position, scratch);
    return position + NextGraphemeBoundary(window, 0);
}

std::size_t PreviousCluster(const TextDocument &document, std::size_t position)
{
    position = std::min(position, document.Length());
    if (position == 0)
        return 0;
    if (document.Encoding() != TextEncoding::Utf8) {
        const bool crLf = position >= 2 && document.At(position - 1) == '\n'
                          && document.At(position - 2) == '\r';
        return position - (crLf ? 2 : 1);
    }
    std::string scratch;
    const std::size_t start
        = document.Boundary(position > kWindowBytes ? position - kWindowBytes : 0, false);
    const std::string_view window = document.Piece(start, position - start, scratch);
    return start + PreviousGraphemeBoundary(window, window.size());
}

bool IsWordCharacter(char32_t codePoint)
{
    switch (utf8proc_category(static_cast<utf8proc_int32_t>(codePoint))) {
    case UTF8PROC_CATEGORY_LU:
    case UTF8PROC_CATEGORY_LL:
    case UTF8PROC_CATEGORY_LT:
    case UTF8PROC_CATEGORY_LM:
    case UTF8PROC_CATEGORY_LO:
    case UTF8PROC_CATEGORY_MN:
    case UTF8PROC_CATEGORY_MC:
    case UTF8PROC_CATEGORY_ME:
    case UTF8PROC_CATEGORY_ND:
    case UTF8PROC_CATEGORY_NL:
    case UTF8PROC_CATEGORY_NO:
    case UTF8PROC_CATEGORY_PC:
        return true;
    default:
        return false;
    }
}

int CharacterColumns(char32_t codePoint)
{
    if (codePoint < 0x20 || codePoint == 0x7F)
        return 1;
    return utf8proc_charwidth(static_cast<utf8proc_int32_t>(codePoint));
}

} // namespace core
