// Words by the characters of Windows-1252: a letter is a letter whatever its language. A scan
// never leaves its line, so a word in a 10 MB line costs what the word is long.
#include "platform/TextViewWords.h"

#include "core/Windows1252.h"

#include <QChar>

namespace platform {

namespace {

enum class Piece { Word, Blank, Break, Other };

Piece PieceOf(char c)
{
    if (c == '\r' || c == '\n')
        return Piece::Break;
    if (c == ' ' || c == '\t')
        return Piece::Blank;
    const char32_t character = core::CodePointFromByte(c);
    if (character == U'_' || QChar(static_cast<char16_t>(character)).isLetterOrNumber())
        return Piece::Word;
    return Piece::Other;
}

// The end of the run of pieces like the one at position (a CR LF is one break).
std::size_t RunEnd(const core::TextDocument &document, std::size_t position)
{
    const std::size_t length = document.Length();
    const Piece piece = PieceOf(document.At(position));
    if (piece == Piece::Break)
        return document.At(position) == '\r' && position + 1 < length
                       && document.At(position + 1) == '\n'
                   ? position + 2
                   : position + 1;
    std::size_t end = position + 1;
    while (end < length && PieceOf(document.At(end)) == piece)
        ++end;
    return end;
}

std::size_t RunStart(const core::TextDocument &document, std::size_t end)
{
    const Piece piece = PieceOf(document.At(end - 1));
    if (piece == Piece::Break)
        return document.At(end - 1) == '\n' && end >= 2 && document.At(end - 2) == '\r' ? end - 2
                                                                                        : end - 1;
    std::size_t start = end - 1;
    while (start > 0 && PieceOf(document.At(start - 1)) == piece)
        --start;
    return start;
}

} // namespace

std::size_t NextWordStart(const core::TextDocument &document, std::size_t position)
{
    const std::size_t length = document.Length();
    if (position >= length)
        return length;
    const bool blank = PieceOf(document.At(position)) == Piece::Blank;
    std::size_t next = RunEnd(document, position);
    if (!blank && next < length && PieceOf(document.At(next)) == Piece::Blank)
        next = RunEnd(document, next);
    return next;
}

std::size_t PreviousWordStart(const core::TextDocument &document, std::size_t position)
{
    position = std::min(position, document.Length());
    if (position == 0)
        return 0;
    std::size_t start = RunStart(document, position);
    if (PieceOf(document.At(start)) == Piece::Blank && start > 0
        && PieceOf(document.At(start - 1)) != Piece::Break)
        start = RunStart(document, start);
    return start;
}

std::pair<std::size_t, std::size_t> WordAt(const core::TextDocument &document, std::size_t position)
{
    const std::size_t length = document.Length();
    if (length == 0)
        return {0, 0};
    // Past the end of a line, the word before the break.
    if (position >= length
        || (PieceOf(document.At(position)) == Piece::Break && position > 0
            && PieceOf(document.At(position - 1)) != Piece::Break))
        position = std::min(position, length) - 1;
    const std::size_t end = RunEnd(document, position);
    return {RunStart(document, end), end};
}

} // namespace platform
