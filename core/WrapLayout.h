// Where the lines of a document break into visual lines at a wrap width, measured with a table of
// 256 advances (one byte is one character; no kerning, no shaping), and in a UTF-8 document by
// code point: ASCII from the table, every other character from the font's measured pages. The
// one home of measuring: painting, the caret and hit tests all take their x from here.
#pragma once

#include "core/CappedAdvances.h"
#include "core/CodePointAdvances.h"
#include "core/PackedPositions.h"
#include "core/PositionIndex.h"
#include "core/TextDocument.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace core {

// Lengths in fixed point, 1/64 px (kUnitsPerPixel to the pixel).
struct WrapMetrics
{
    static constexpr std::int32_t kUnitsPerPixel = 64;
    // The advance of every byte, as the font gives it; control characters, the unassigned bytes
    // and the soft hyphen included (the view draws them visibly, this wide).
    std::array<std::int32_t, 256> advances{};
    // The distance between tab stops; a tab advances to the next stop after x (x counts from the
    // start of its visual line).
    std::int32_t tabInterval = 0;
    // The characters past ASCII in a UTF-8 document (without, every byte counts from advances).
    // A character counts at most as wide as its bytes at the widest printable ASCII advance,
    // which keeps a line's bytes a bound of its width.
    std::shared_ptr<const CodePointAdvances> codePoints;
    // The width of the box. 0 (not shown yet) wraps nothing; a positive width narrower than
    // kMinimumColumns of the widest characters counts as that wide, so a squeezed window cannot
    // make millions of visual lines.
    std::int32_t width = 0;
    static constexpr std::int32_t kMinimumColumns = 4;
    friend bool operator==(const WrapMetrics &, const WrapMetrics &) = default;
};

// The wrap rules, for a visual line that begins at a given position:
// - It holds the characters that fit: x + advance <= width (a line exactly as wide as the box
//   does not wrap). It holds at least one character.
// - When a character does not fit, the line breaks after the last run of blanks (spaces and
//   tabs) before it; with none, a word wider than the line breaks at the last character that
//   fits.
// - Blanks that do not fit hang past the right edge, up to the end of their run, so the next
//   visual line starts with a word; a run that would hang more than a box's width is cut there.
// - CR LF, a lone CR and a lone LF end the line (they have no width); an empty line is one
//   visual line.
// - In a UTF-8 document a line breaks only between grapheme clusters (a letter keeps its marks,
//   an emoji sequence stays whole), and East Asian wide characters may break before and after
//   each one as blanks do.
// The breaks of a visual line depend only on the text from its start, so after an edit the
// breaks from the first unchanged one on are the old ones.
//
// Positions are the document's; visual lines count from 0 over the whole document. Call OnEdit
// from the document's edit handler; it is strongly exception-safe, as that handler must be.
class WrapLayout
{
public:
    // An edit re-wraps at most about ahead bytes past itself; the rest of its line waits.
    static constexpr std::size_t kRewrapAhead = 4 * 1024;
    explicit WrapLayout(const TextDocument &document, std::size_t ahead = kRewrapAhead);
    WrapLayout(const WrapLayout &) = delete;
    WrapLayout &operator=(const WrapLayout &) = delete;

    const WrapMetrics &Metrics() const { return m_metrics; }
    // New advances, tab stops or width: every line waits for re-wrapping (no work yet). Until a
    // line is wrapped again it keeps its old breaks, so the structure stays usable.
    void SetMetrics(const WrapMetrics &metrics);

    // Re-wraps the lines the edit touched; inside a long line only from about two visual lines
    // before the edit until the new breaks meet the old ones, or at most about `ahead` bytes
    // past the edit: in a line without blanks every later break moves, and the rest of the line
    // then waits, by position, keeping its old breaks shifted. A large edit (a load, a paste of
    // megabytes) marks its lines for re-wrapping instead.
    void OnEdit(const TextEdit &edit);

    // --- Re-wrapping after SetMetrics or a large edit: lines waiting (whole, or the rest of a
    // line from a position on) are laid out either on demand (the rows about to be painted) or
    // in steps in idle time, split over threads.
    bool IsComplete() const { return m_pending.empty() && m_tails.empty(); }
    // Whole lines wait (not only the rest of a line after an edit).
    bool LinesWait() const { return !m_pending.empty(); }
    // Wraps the waiting lines among [firstLine, lastLine] (logical lines), whole. The visual line
    // numbers of everything after them may change: anchor scrolling on a position.
    void WrapLines(std::size_t firstLine, std::size_t lastLine);
    // Makes the visual line at position and the rows after it final: the waiting lines among
    // them, and of a line waiting from a position on, the part up to about rows rows past
    // position (its breaks depend on all of it before). True when any of them changed.
    bool WrapRows(std::size_t position, std::size_t rows);
    // Wraps waiting lines, about maxBytes of text on each thread (one thread for the rest of a
    // line; a third of it where characters differ in width); true when nothing waits any more.
    bool ContinueWrapping(std::size_t maxBytes);
    // The view's step in idle time: a few milliseconds.
    static constexpr std::size_t kStepBytes = std::size_t{4} << 20;
    void WrapAll();

    // --- Visual lines: O(log n) both ways.
    std::size_t VisualLineCount() const;
    std::size_t VisualLineStart(std::size_t visualLine) const;
    // The end of the characters shown on the visual line: its logical line's break, or the start
    // of the next visual line of the same logical line.
    std::size_t VisualLineEnd(std::size_t visualLine) const;
    // The visual line that shows the character at position (a position at a wrap break is at
    // the start of the next visual line; the end of a logical line is on its last one).
    std::size_t VisualLineOf(std::size_t position) const;
    // True when the visual line is the last of its logical line (it ends at a line break or the
    // end of the text, not at a wrap).
    bool EndsLogicalLine(std::size_t visualLine) const;

    // --- Measuring within a visual line, x from its start in 1/64 px.
    // The x of position on its visual line (VisualLineOf(position)).
    std::int64_t X(std::size_t position) const;
    // The position whose boundary is nearest to x on the visual line. On a line that ends at a
    // wrap, the break itself belongs to the next line, so the result stays before it.
    std::size_t PositionAt(std::size_t visualLine, std::int64_t x) const;
    // The x of every character boundary of the visual line: x[i] is where the character at
    // VisualLineStart + i begins; the last entry is where the last one ends.
    void Boundaries(std::size_t visualLine, std::vector<std::int64_t> &x) const;
    // The advance of byte c at x (tabs depend on x).
    std::int64_t Advance(unsigned char c, std::int64_t x) const;
    // The advance of the character that begins p[0] (of n bytes) at x, and its length in bytes.
    std::int64_t
    AdvanceAt(const unsigned char *p, std::size_t n, std::int64_t x, std::size_t &length) const;
    // True when the document's characters are measured by code point.
    bool ByCodePoint() const;
    // The length of the visual line at the start of bytes, a logical line's rest without its
    // break (or only its first bytes when not complete: npos when more are needed), as wrapping
    // finds it. In a fixed font a line of bytes one column wide each is counted in columns; by
    // code point, it counts the advances a word of bytes at a time and looks at the characters
    // only near the break. ScannedBreak steps through every character, as both must agree with.
    std::size_t LineBreak(std::string_view bytes, bool complete) const;
    std::size_t ScannedBreak(std::string_view bytes, bool complete) const;

private:
    using Starts = PositionIndex::Entries;
    using Ranges = std::vector<std::pair<std::size_t, std::size_t>>;

    bool Wraps() const { return m_metrics.width > 0; }
    // The length of the visual line at p[0] within the n known bytes of its logical line (all of
    // its rest when complete); npos when that needs more bytes.
    std::size_t Break(const unsigned char *p, std::size_t n, bool complete) const;
    bool InColumns(std::string_view bytes) const;
    std::size_t BreakInColumns(const unsigned char *p, std::size_t n, bool complete) const;
    std::size_t BreakByCodePoint(const unsigned char *p, std::size_t n, bool complete) const;
    std::size_t BreakByCounting(const unsigned char *p, std::size_t n, bool complete) const;
    // The advances of the characters that begin among the 8 bytes at q (and may end 3 bytes
    // past them); -1 when one of them is a control character (a tab depends on x) or counts
    // back. By two bytes a character; where two do not decide, PagedAdvance asks the pages
    // (-1 also when a page is not copied yet).
    std::int64_t WordAdvance(const unsigned char *q) const;
    std::int64_t PagedAdvance(const unsigned char *q) const;
    // The advance of the character of length bytes at p (past ASCII).
    std::int64_t CodePointAdvance(const unsigned char *p, std::size_t length) const;
    // The break of a visual line whose character at i, at x, is the first that does not fit.
    std::size_t BreakBefore(
        const unsigned char *p, std::size_t n, std::size_t i, std::int64_t x, bool complete) const;
    // The start of the visual line after the one at position, or lineEnd when it is the last.
    std::size_t NextBreak(std::size_t position, std::size_t lineEnd, std::string &scratch) const;
    std::size_t
    Hang(const unsigned char *p, std::size_t n, std::size_t i, std::int64_t x, bool complete) const;
    // What decides the wrap of any line of the document, found once for many lines.
    struct LineRules
    {
        std::size_t fitBytes = 0; // a line of no more bytes fits whole
        bool codePoints = false;  // ByCodePoint()
        bool columns = false;     // every line counts in columns
    };
    LineRules RulesOfLines() const;
    void WrapLine(std::size_t position,
                  std::string_view bytes,
                  const LineRules &rules,
                  Starts &starts) const;
    // Over parts threads; 0: as many as the bytes are worth.
    Starts WrapRange(std::size_t firstLine, std::size_t endLine, std::size_t parts) const;
    void Splice(std::size_t firstLine, std::size_t endLine, Starts &&starts);
    bool WrapPending(std::size_t firstLine, std::size_t endLine, std::size_t parts);
    // Whether a visual line started at old, before the edit, where position is now.
    bool OldStartAt(std::uint64_t old, std::size_t position) const;
    // Re-wraps the waiting rest of a line from m_tails[index] until a break at or past until
    // (the line's end at most); the tail moves there, or goes when the line is done.
    void WrapTail(std::size_t index, std::size_t until);
    bool WrapTailsAmong(std::size_t firstLine, std::size_t lastLine, std::size_t until);
    // The tails after an edit: old ones shifted, those it re-wrapped over replaced by stop
    // (when added), at most one a line, none in lines that wait whole.
    std::vector<std::size_t> TailsAfterEdit(const TextEdit &edit,
                                            std::size_t restart,
                                            std::uint64_t oldEnd,
                                            std::size_t stop,
                                            bool addStop,
                                            const Ranges &pending) const;

    const TextDocument &m_document;
    WrapMetrics m_metrics;
    std::array<std::int32_t, 256> m_advances{};     // at least 1 each, so every line fills up
    std::int64_t m_widest = 1;                      // the widest advance, tabs included
    std::int64_t m_widestCharacter = 1;             // tabs left out
    std::int64_t m_widestPrintable = 1;             // of the ASCII characters but controls
    std::shared_ptr<const CappedAdvances> m_capped; // with codePoints: theirs, capped
    std::int32_t m_printableAdvance = 0;            // of every printable ASCII character, if alike
    std::array<bool, 256> m_inColumn{};             // then: the bytes one column wide, tab not
    std::int64_t m_widestAssigned = 1;              // of Windows-1252 but controls and unassigned
    bool m_assignedInColumns = false;               // all of those a column wide
    std::size_t m_columns = 0;                      // then: characters that fit
    std::size_t m_hangColumns = 0;                  // and how far blanks may hang
    std::int64_t m_effective = 0;                   // the width the rules use
    std::size_t m_window = 256;                     // bytes that usually decide one visual line
    std::size_t m_lineCount = 1;                    // the document's, as of the last edit seen
    // The starts of the visual lines that continue a logical line; the others start where the
    // document's lines do, so the layout keeps no copy of those.
    PackedPositions m_wraps;
    std::size_t m_ahead;
    // Logical lines waiting for re-wrapping, as sorted disjoint [first, end) ranges.
    Ranges m_pending;
    // Lines waiting from a position on, to their end: each a correct visual line start, sorted,
    // one a line at most; the starts after it in its line are old ones.
    std::vector<std::size_t> m_tails;
};

} // namespace core
