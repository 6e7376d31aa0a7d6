// Words by characters: a letter is a letter whatever its language. In a UTF-8 document the scan
// goes by code points (a mark stays with its letter) and a double-click asks Qt's Unicode word
// boundaries, which also part ideographs. A scan never leaves its line, so a word in a 10 MB
// line costs what the word is long.
#include "platform/TextViewWords.h"

#include "core/UnicodeText.h"
#include "core/Utf8.h"
#include "core/Windows1252.h"
#include "platform/QtText.h"

#include <QChar>
#include <QTextBoundaryFinder>
#include <algorithm>
#include <string>

namespace platform {

namespace {

enum class Piece { Word, Blank, Break, Other };

// How far around a double-click Qt's word boundaries are looked for.
constexpr std::size_t WordWindow = 1024;

bool IsUtf8(const core::TextDocument &document)
{
    return document.Encoding() == core::TextEncoding::Utf8;
}

char32_t CharacterAt(const core::TextDocument &document, std::size_t position)
{
    const char lead = document.At(position);
    if (!IsUtf8(document))
        return core::CodePointFromByte(lead);
    char bytes[4] = {lead};
    const std::size_t length = std::min(core::SequenceLength(lead), document.Length() - position);
    for (std::size_t i = 1; i < length; ++i)
        bytes[i] = document.At(position + i);
    return core::DecodeUtf8(std::string_view(bytes, length), 0).codePoint;
}

Piece PieceAt(const core::TextDocument &document, std::size_t position)
{
    const char32_t character = CharacterAt(document, position);
    if (character == U'\r' || character == U'\n')
        return Piece::Break;
    if (character == U' ' || character == U'\t')
        return Piece::Blank;
    const bool word
        = IsUtf8(document)
              ? core::IsWordCharacter(character)
              : character == U'_' || QChar(static_cast<char16_t>(character)).isLetterOrNumber();
    return word ? Piece::Word : Piece::Other;
}

std::size_t Next(const core::TextDocument &document, std::size_t position)
{
    return IsUtf8(document) ? document.NextCodePoint(position) : position + 1;
}

std::size_t Previous(const core::TextDocument &document, std::size_t position)
{
    return IsUtf8(document) ? document.PreviousCodePoint(position) : position - 1;
}

// The end of the run of pieces like the one at position (a CR LF is one break).
std::size_t RunEnd(const core::TextDocument &document, std::size_t position)
{
    const std::size_t length = document.Length();
    const Piece piece = PieceAt(document, position);
    if (piece == Piece::Break)
        return document.At(position) == '\r' && position + 1 < length
                       && document.At(position + 1) == '\n'
                   ? position + 2
                   : position + 1;
    std::size_t end = Next(document, position);
    while (end < length && PieceAt(document, end) == piece)
        end = Next(document, end);
    return end;
}

std::size_t RunStart(const core::TextDocument &document, std::size_t end)
{
    std::size_t start = Previous(document, end);
    const Piece piece = PieceAt(document, start);
    if (piece == Piece::Break)
        return document.At(end - 1) == '\n' && end >= 2 && document.At(end - 2) == '\r' ? end - 2
                                                                                        : end - 1;
    while (start > 0 && PieceAt(document, Previous(document, start)) == piece)
        start = Previous(document, start);
    return start;
}

// Narrows the run [start, end) around position to the word Qt's Unicode boundaries find there:
// "日本語" is three words, "Ωmega" one.
std::pair<std::size_t, std::size_t> UnicodeWord(const core::TextDocument &document,
                                                std::size_t position,
                                                std::size_t start,
                                                std::size_t end)
{
    const std::size_t from = std::max(
        start, document.Boundary(position > WordWindow ? position - WordWindow : 0, true));
    const std::size_t to = std::min(end, document.Boundary(position + WordWindow, false));
    std::string scratch;
    const std::string_view bytes = document.Piece(from, to - from, scratch);
    const QString text = ToQString(bytes, core::TextEncoding::Utf8);
    const auto at = static_cast<qsizetype>(
        Utf16Length(bytes.substr(0, position - from), core::TextEncoding::Utf8));
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(at + 1);
    const qsizetype last = finder.isAtBoundary() ? at + 1 : finder.toNextBoundary();
    finder.setPosition(at);
    const qsizetype first = finder.isAtBoundary() ? at : finder.toPreviousBoundary();
    if (first < 0 || last < 0 || first >= last)
        return {start, end};
    const auto offset = [&](qsizetype units) {
        return from + Utf8Length(bytes, static_cast<std::size_t>(units), core::TextEncoding::Utf8);
    };
    // A letter's marks stay with it even where the finder would part them.
    return {offset(first), std::max(offset(last), document.Boundary(offset(last), true))};
}

} // namespace

std::size_t NextWordStart(const core::TextDocument &document, std::size_t position)
{
    const std::size_t length = document.Length();
    if (position >= length)
        return length;
    const bool blank = PieceAt(document, position) == Piece::Blank;
    std::size_t next = RunEnd(document, position);
    if (!blank && next < length && PieceAt(document, next) == Piece::Blank)
        next = RunEnd(document, next);
    return next;
}

std::size_t PreviousWordStart(const core::TextDocument &document, std::size_t position)
{
    position = std::min(position, document.Length());
    if (position == 0)
        return 0;
    std::size_t start = RunStart(document, position);
    if (PieceAt(document, start) == Piece::Blank && start > 0
        && PieceAt(document, Previous(document, start)) != Piece::Break)
        start = RunStart(document, start);
    return start;
}

std::pair<std::size_t, std::size_t> WordAt(const core::TextDocument &document, std::size_t position)
{
    const std::size_t length = document.Length();
    if (length == 0)
        return {0, 0};
    // Past the end of a line, the word before the break.
    position = document.Boundary(position, false);
    if (position >= length
        || (PieceAt(document, position) == Piece::Break && position > 0
            && PieceAt(document, Previous(document, position)) != Piece::Break))
        position = Previous(document, std::min(position, length));
    const std::size_t end = RunEnd(document, position);
    const std::size_t start = RunStart(document, end);
    if (IsUtf8(document) && PieceAt(document, position) == Piece::Word)
        return UnicodeWord(document, position, start, end);
    return {start, end};
}

} // namespace platform
