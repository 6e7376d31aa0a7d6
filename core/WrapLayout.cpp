// Wrapping by table. A visual line is found by one scan of its bytes; a logical line whose bytes
// could not exceed the width even at the widest advance is not scanned at all. Re-wrapping many
// lines splits them by bytes over threads, each wrapping its own lines into its own list.
#include "core/WrapLayout.h"

#include "core/LineStarts.h"
#include "core/Parallel.h"
#include "core/UnicodeText.h"
#include "core/Utf8.h"
#include "core/Windows1252.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <limits>

namespace core {

namespace {

constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
// An edit that inserts more than this waits for WrapLines or ContinueWrapping.
constexpr std::size_t kLargeEdit = 256 * 1024;

// How far ahead of the line being wrapped the text is asked from memory.
constexpr std::size_t kPrefetchAhead = 2048;

bool IsBlank(unsigned char c)
{
    return c == ' ' || c == '\t';
}

bool IsAscii(char c)
{
    return static_cast<unsigned char>(c) < 0x80;
}

// With every character as wide as the others and no tab, the rules come down to counting: a
// line holds columns characters, so only the bytes around that count need a look; blanks hang
// up to hangColumns. A tab is never a column wide, so the only blank here is the space.
inline std::size_t ColumnBreak(const unsigned char *p,
                               std::size_t n,
                               std::size_t columns,
                               std::size_t hangColumns,
                               bool complete)
{
    if (n <= columns)
        return complete ? n : kNone;
    if (p[columns] == ' ') {
        std::size_t i = columns;
        for (; i < n && p[i] == ' '; ++i) {
            if (i >= hangColumns)
                return i;
        }
        return i < n || complete ? i : kNone;
    }
    // The last space before the first character that does not fit, eight bytes at a time: words
    // are short, so it is most often among the eight.
    std::size_t end = columns;
    for (; end >= 8; end -= 8) {
        const std::uint64_t spaces = bytes8::Equal(bytes8::Load(p + end - 8), ' ');
        if (spaces != 0)
            return end - 8 + static_cast<std::size_t>(63 - std::countl_zero(spaces)) / 8 + 1;
    }
    for (std::size_t i = end; i-- > 0;) {
        if (p[i] == ' ')
            return i + 1;
    }
    return columns;
}

// The starts after the first of a line of n bytes at position that counts in columns. A part of
// no more than columns bytes is the last, so the loop needs no test of its own.
template<typename Starts>
inline void WrapInColumns(std::size_t position,
                          const unsigned char *p,
                          std::size_t n,
                          std::size_t columns,
                          std::size_t hangColumns,
                          Starts &starts)
{
    for (std::size_t offset = ColumnBreak(p, n, columns, hangColumns, true); offset < n;
         offset += ColumnBreak(p + offset, n - offset, columns, hangColumns, true))
        starts.push_back(static_cast<std::uint32_t>(position + offset));
}

// at, moved back to the start of the grapheme cluster it lies in; when that is the start of the
// text, the end of the first cluster instead (a line holds at least one). An ASCII character
// begins a cluster, so the clusters are followed from the last one before at.
std::size_t ClusterBreak(std::string_view text, std::size_t at)
{
    if (at > 0 && at < text.size() && IsAscii(text[at]))
        return at;
    std::size_t start = std::min(at, text.size());
    while (start > 0 && (start == at || start == text.size() || !IsAscii(text[start])))
        --start;
    std::size_t next = NextGraphemeBoundary(text, start);
    while (next <= at && next < text.size()) {
        if (next == at && at > 0)
            return at; // a boundary: the cluster after it need not be followed
        start = next;
        next = NextGraphemeBoundary(text, next);
    }
    if (next <= at)
        start = next;
    return start > 0 ? start : next;
}

// The code point of a well-formed sequence of length 2 to 4 (a document's UTF-8 is well formed).
char32_t DecodeWellFormed(const unsigned char *p, std::size_t length)
{
    if (length == 2)
        return static_cast<char32_t>((p[0] & 0x1F) << 6 | (p[1] & 0x3F));
    if (length == 3)
        return static_cast<char32_t>((p[0] & 0x0F) << 12 | (p[1] & 0x3F) << 6 | (p[2] & 0x3F));
    return static_cast<char32_t>((p[0] & 0x07) << 18 | (p[1] & 0x3F) << 12 | (p[2] & 0x3F) << 6
                                 | (p[3] & 0x3F));
}

// The code point of a well-formed sequence of length 2 to 4 at p, with no branch on the length:
// p[1] .. p[3] must be readable; what lies past the sequence is shifted out.
char32_t DecodeAnyLength(const unsigned char *p, std::size_t length)
{
    const std::uint32_t all = (p[0] & (0x7Fu >> length)) << 18 | (p[1] & 0x3Fu) << 12
                              | (p[2] & 0x3Fu) << 6 | (p[3] & 0x3Fu);
    return static_cast<char32_t>(all >> (6 * (4 - length)));
}

// Calls add(k, advance) with the advance by two bytes of each of the 8 bytes at q, without a
// loop: the calls add up independent lookups.
template<typename Add>
void ForEachByTwoBytes(const CappedAdvances &capped, const unsigned char *q, Add &&add)
{
#pragma GCC unroll 8
    for (std::size_t k = 0; k < 8; ++k)
        add(k, capped.ByTwoBytes(q + k));
}

// The last blank before i, when no byte after it up to i begins a character of three or four
// bytes (below those no character is East Asian wide); kNone otherwise, or when the eight bytes
// at a time reach the start first.
std::size_t PlainBlankBefore(const unsigned char *p, std::size_t i)
{
    for (std::size_t end = i + 1; end >= 8; end -= 8) {
        const std::uint64_t word = bytes8::Load(p + end - 8);
        const std::uint64_t blanks = bytes8::Equal(word, ' ') | bytes8::Equal(word, '\t');
        const std::uint64_t leads = bytes8::Equal(word & (bytes8::kOnes * 0xE0), 0xE0);
        if (blanks == 0) {
            if (leads != 0)
                return kNone;
            continue;
        }
        const int last = 63 - std::countl_zero(blanks); // the top bit of the last blank
        return leads >> last == 0 ? end - 8 + static_cast<std::size_t>(last) / 8 : kNone;
    }
    return kNone;
}

// Sorted, merged.
void Normalize(std::vector<std::pair<std::size_t, std::size_t>> &ranges)
{
    std::sort(ranges.begin(), ranges.end());
    std::size_t kept = 0;
    for (const auto &range : ranges) {
        if (range.first >= range.second)
            continue;
        if (kept > 0 && range.first <= ranges[kept - 1].second)
            ranges[kept - 1].second = std::max(ranges[kept - 1].second, range.second);
        else
            ranges[kept++] = range;
    }
    ranges.resize(kept);
}

} // namespace

WrapLayout::WrapLayout(const TextDocument &document, std::size_t ahead)
    : m_document(document)
    , m_ahead(ahead)
{
    m_advances.fill(1);
    m_lineCount = document.LineCount();
}

void WrapLayout::SetMetrics(const WrapMetrics &metrics)
{
    if (metrics == m_metrics)
        return;
    std::array<std::int32_t, 256> advances{};
    std::int64_t widest = 1;
    std::int64_t narrowest = std::numeric_limits<std::int32_t>::max();
    for (int c = 0; c < 256; ++c) {
        advances[c] = std::max<std::int32_t>(1, metrics.advances[c]);
        if (c != '\r' && c != '\n' && c != '\t') {
            widest = std::max<std::int64_t>(widest, advances[c]);
            narrowest = std::min<std::int64_t>(narrowest, advances[c]);
        }
    }
    const std::int64_t widestPrintable
        = *std::max_element(advances.begin() + 0x20, advances.begin() + 0x7F);
    // The capped advances last as long as the font and the ASCII advances do.
    if (!metrics.codePoints)
        m_capped.reset();
    else if (!m_capped || metrics.codePoints != m_metrics.codePoints || advances != m_advances)
        m_capped = CappedAdvances::Of(metrics.codePoints, advances, widestPrintable);
    m_metrics = metrics;
    m_advances = advances;
    m_widestCharacter = widest;
    m_widestPrintable = widestPrintable;
    m_effective
        = metrics.width <= 0
              ? 0
              : std::max<std::int64_t>(metrics.width, WrapMetrics::kMinimumColumns * widest);
    const bool printableAlike = std::all_of(advances.begin() + 0x20,
                                            advances.begin() + 0x7F,
                                            [&](std::int32_t a) { return a == advances[' ']; });
    m_printableAdvance = printableAlike ? advances[' '] : 0;
    // A fixed font counts in columns even though it shows control characters as wider boxes:
    // a line of bytes a column wide each is decided by counting, any other is measured.
    const std::int64_t column = printableAlike ? advances[' '] : widest;
    for (int c = 0; c < 256; ++c)
        m_inColumn[c] = printableAlike && c != '\t' && advances[c] == column;
    // Windows-1252 text without a byte drawn as a box: the widest character it can hold, and
    // whether all of them are a column wide.
    m_widestAssigned = m_widestPrintable;
    m_assignedInColumns = printableAlike;
    for (int c = 0x80; c < 0x100; ++c) {
        if (!IsUnassignedByte(static_cast<unsigned char>(c))) {
            m_widestAssigned = std::max<std::int64_t>(m_widestAssigned, advances[c]);
            m_assignedInColumns = m_assignedInColumns && m_inColumn[c];
        }
    }
    m_columns = std::max<std::size_t>(1, static_cast<std::size_t>(m_effective / column));
    m_hangColumns = static_cast<std::size_t>(2 * m_effective / column);
    // A tab may be as wide as a whole stop.
    m_widest = std::max<std::int64_t>(
        widest, metrics.tabInterval > 0 ? metrics.tabInterval : advances['\t']);
    // Hanging blanks reach twice the width; a byte after that decides.
    m_window = static_cast<std::size_t>(2 * m_effective / narrowest + 8);
    m_pending.assign(1, {0, m_document.LineCount()});
    m_tails.clear();
}

std::int64_t WrapLayout::Advance(unsigned char c, std::int64_t x) const
{
    if (c == '\t' && m_metrics.tabInterval > 0)
        return (x / m_metrics.tabInterval + 1) * m_metrics.tabInterval - x;
    return m_advances[c];
}

bool WrapLayout::ByCodePoint() const
{
    return m_metrics.codePoints && m_document.Encoding() == TextEncoding::Utf8;
}

std::int64_t WrapLayout::AdvanceAt(const unsigned char *p,
                                   std::size_t n,
                                   std::int64_t x,
                                   std::size_t &length) const
{
    length = 1;
    if (p[0] < 0x80 || !ByCodePoint())
        return Advance(p[0], x);
    const DecodedCodePoint decoded
        = DecodeUtf8(std::string_view(reinterpret_cast<const char *>(p), n), 0);
    length = decoded.length;
    return std::min<std::int64_t>(m_metrics.codePoints->At(decoded.codePoint).advance,
                                  static_cast<std::int64_t>(length) * m_widestPrintable);
}

std::int64_t WrapLayout::CodePointAdvance(const unsigned char *p, std::size_t length) const
{
    return m_capped->At(DecodeAnyLength(p, length));
}

std::size_t WrapLayout::LineBreak(std::string_view bytes, bool complete) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    return InColumns(bytes) ? BreakInColumns(p, bytes.size(), complete)
           : ByCodePoint()  ? BreakByCounting(p, bytes.size(), complete)
                            : Break(p, bytes.size(), complete);
}

std::size_t WrapLayout::ScannedBreak(std::string_view bytes, bool complete) const
{
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    return ByCodePoint() ? BreakByCodePoint(p, bytes.size(), complete)
                         : Break(p, bytes.size(), complete);
}

// --- the rules -----------------------------------------------------------------------------

bool WrapLayout::InColumns(std::string_view bytes) const
{
    if (m_printableAdvance == 0)
        return false;
    // Printable ASCII is, eight bytes at a time; only the other bytes ask the table. By code
    // point no byte past ASCII is: its character is measured.
    const bool codePoints = ByCodePoint();
    const auto inColumn = [&](char c) {
        const auto byte = static_cast<unsigned char>(c);
        return m_inColumn[byte] && (byte < 0x80 || !codePoints);
    };
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    const std::size_t words = bytes.size() / 8;
    // Most lines are printable ASCII all through: one test at the end. By code point no byte
    // past ASCII is in a column, and a line that holds one is decided at its first word that
    // does: in a text in another script, most lines are.
    std::uint64_t any = 0;
    for (std::size_t k = 0; k < words; ++k) {
        const std::uint64_t word = bytes8::Load(p + 8 * k);
        if (codePoints && (word & bytes8::kHighs) != 0)
            return false;
        any |= bytes8::NotPrintableAscii(word);
    }
    const auto tail = bytes.begin() + static_cast<std::ptrdiff_t>(8 * words);
    if (any == 0)
        return std::all_of(tail, bytes.end(), inColumn);
    for (std::size_t k = 0; k < words; ++k) {
        for (std::uint64_t other = bytes8::NotPrintableAscii(bytes8::Load(p + 8 * k)); other != 0;
             other &= other - 1) {
            if (!inColumn(bytes[8 * k + static_cast<std::size_t>(std::countr_zero(other)) / 8]))
                return false;
        }
    }
    return std::all_of(tail, bytes.end(), inColumn);
}

std::size_t WrapLayout::BreakInColumns(const unsigned char *p, std::size_t n, bool complete) const
{
    return ColumnBreak(p, n, m_columns, m_hangColumns, complete);
}

std::size_t WrapLayout::Break(const unsigned char *p, std::size_t n, bool complete) const
{
    const std::int64_t width = m_effective;
    std::int64_t x = 0;
    std::size_t lastBreak = 0;
    std::size_t i = 0;
    for (;;) {
        for (; i < n && !IsBlank(p[i]); ++i) {
            const std::int64_t advance = m_advances[p[i]];
            if (x + advance > width)
                return lastBreak > 0 ? lastBreak : std::max<std::size_t>(i, 1);
            x += advance;
        }
        for (; i < n && IsBlank(p[i]); ++i) {
            const std::int64_t advance = Advance(p[i], x);
            if (x + advance > width)
                return Hang(p, n, i, x, complete);
            x += advance;
        }
        if (i == n)
            return complete ? n : kNone;
        lastBreak = i;
    }
}

// Break, with a character for each code point: a break never parts a grapheme cluster, and East
// Asian wide characters offer one before and after each.
std::size_t WrapLayout::BreakByCodePoint(const unsigned char *p, std::size_t n, bool complete) const
{
    const std::int64_t width = m_effective;
    const std::string_view text(reinterpret_cast<const char *>(p), n);
    const CodePointAdvances &pages = *m_metrics.codePoints;
    std::int64_t x = 0;
    std::size_t lastBreak = 0;
    bool lastBreakKnown = false; // known to part two clusters
    bool wideBefore = false;
    // Characters that may join a cluster with a neighbour all need shaping; between two that
    // do not, clusters part without asking Unicode's rules.
    bool joinsBefore = false;
    std::size_t i = 0;
    for (;;) {
        while (i < n && !IsBlank(p[i])) {
            std::int64_t advance = m_advances[p[i]];
            std::size_t length = 1;
            bool wide = false;
            bool joins = false;
            if (p[i] >= 0x80) {
                length = SequenceLength(static_cast<char>(p[i]));
                if (i + length > n)
                    return complete ? n : kNone; // only the end of a piece cuts a character
                const CodePointAdvances::Entry &entry = pages.At(DecodeWellFormed(p + i, length));
                advance = std::min<std::int64_t>(
                    entry.advance, static_cast<std::int64_t>(length) * m_widestPrintable);
                wide = (entry.flags & CodePointAdvances::kWide) != 0;
                joins = (entry.flags & CodePointAdvances::kShaped) != 0;
            }
            const bool parts = i > 0 && !joins && !joinsBefore;
            if ((wide || wideBefore) && i > 0) {
                lastBreak = i;
                lastBreakKnown = parts;
            }
            if (x + advance > width) {
                if (lastBreak > 0)
                    return lastBreakKnown ? lastBreak : ClusterBreak(text, lastBreak);
                return parts ? i : ClusterBreak(text, i);
            }
            x += advance;
            i += length;
            wideBefore = wide;
            joinsBefore = joins;
        }
        for (; i < n && IsBlank(p[i]); ++i) {
            const std::int64_t advance = Advance(p[i], x);
            if (x + advance > width) {
                const std::size_t hang = Hang(p, n, i, x, complete);
                return hang == kNone || hang >= n ? hang : ClusterBreak(text, hang);
            }
            x += advance;
        }
        wideBefore = false;
        joinsBefore = false;
        if (i == n)
            return complete ? n : kNone;
        lastBreak = i;
        lastBreakKnown = false;
    }
}

// BreakByCodePoint, found by counting: the advances of a word of bytes at a time add up while
// the word fits, characters are stepped through in the word that does not, and the rules look
// back for a break from the first character that does not fit. Advances never count back in a
// word that is added whole, so no character in it can be the first that does not fit.
std::size_t WrapLayout::BreakByCounting(const unsigned char *p, std::size_t n, bool complete) const
{
    if constexpr (std::endian::native != std::endian::little)
        return BreakByCodePoint(p, n, complete);
    // A character cut off at the end of the piece ends the counting, as it ends the scan.
    std::size_t end = n;
    if (n > 0 && p[n - 1] >= 0x80) {
        std::size_t last = n - 1;
        while (last > 0 && n - last < 4 && (p[last] & 0xC0) == 0x80)
            --last;
        if (last + SequenceLength(static_cast<char>(p[last])) > n)
            end = last;
    }
    constexpr std::size_t kWord = 8;
    // A word's last character may end three bytes past it.
    constexpr std::size_t kReach = kWord + 3;
    // The last word is made up with continuation bytes, which add nothing.
    std::array<unsigned char, 2 * kWord> padded{};
    std::int64_t x = 0;
    for (std::size_t i = 0; i < end; i += kWord) {
        const std::size_t rest = end - i;
        const unsigned char *q = p + i;
        if (rest < kReach) {
            padded.fill(0x80);
            std::memcpy(padded.data(), q, rest);
            q = padded.data();
        }
        const std::int64_t advance = WordAdvance(q);
        if (advance >= 0 && x + advance <= m_effective) {
            x += advance;
            continue;
        }
        // The character that does not fit, found by the advances of two bytes: a byte inside
        // a character adds nothing, so the first byte past the width begins a character. When
        // the two bytes decide them all, the sums only rise: the bytes before it are those whose
        // sum still fits, counted without a branch (a loop would leave at an unforeseen byte).
        const CappedAdvances &capped = *m_capped;
        std::int32_t signs = 0;
        std::int64_t sum = x;
        std::int64_t fitting = x;
        std::size_t fit = 0;
        ForEachByTwoBytes(capped, q, [&](std::size_t, std::int32_t step) {
            signs |= step;
            sum += step;
            const bool fits = sum <= m_effective;
            fit += fits;
            fitting += fits ? step : 0;
        });
        if (signs >= 0 && fit < kWord)
            return BreakBefore(p, n, i + fit, fitting, complete);
        std::int64_t before = x;
        for (std::size_t k = 0; k < kWord; ++k) {
            const std::int32_t step = capped.ByTwoBytes(q + k);
            if (step < 0)
                break;
            if (before + step > m_effective)
                return BreakBefore(p, n, i + k, before, complete);
            before += step;
        }
        std::size_t at = i;
        while (at < end && (p[at] & 0xC0) == 0x80)
            ++at;
        for (const std::size_t stop = std::min(end, i + kWord); at < stop;) {
            const std::size_t length = p[at] < 0x80 ? 1 : SequenceLength(static_cast<char>(p[at]));
            std::int64_t step = at + 1 < n ? m_capped->ByTwoBytes(p + at) : -1;
            if (step < 0)
                step = length == 1 ? Advance(p[at], x) : CodePointAdvance(p + at, length);
            if (x + step > m_effective)
                return BreakBefore(p, n, at, x, complete);
            x += step;
            at += length;
        }
    }
    return complete ? n : kNone;
}

std::int64_t WrapLayout::WordAdvance(const unsigned char *q) const
{
    std::int32_t sum = 0;
    std::int32_t signs = 0;
    ForEachByTwoBytes(*m_capped, q, [&](std::size_t, std::int32_t advance) {
        sum += advance;
        signs |= advance;
    });
    return signs >= 0 ? sum : PagedAdvance(q);
}

std::int64_t WrapLayout::PagedAdvance(const unsigned char *q) const
{
    // The decided ones added up as before, then only the others looked up one by one: a word
    // holds one or two of them.
    const CappedAdvances &capped = *m_capped;
    std::int64_t sum = 0;
    std::uint32_t undecided = 0;
    ForEachByTwoBytes(capped, q, [&](std::size_t k, std::int32_t advance) {
        undecided |= static_cast<std::uint32_t>(advance < 0) << k;
        sum += std::max(advance, 0);
    });
    for (; undecided != 0; undecided &= undecided - 1) {
        const unsigned char *lead = q + std::countr_zero(undecided);
        if (lead[0] < 0x80)
            return -1; // a control character, a tab
        const std::size_t length = 2 + (lead[0] >= 0xE0) + (lead[0] >= 0xF0);
        const std::int32_t advance = capped.Known(DecodeAnyLength(lead, length));
        if (advance < 0)
            return -1;
        sum += advance;
    }
    return sum;
}

// The scan's state when it meets the character at i: the last break it had seen (after a run of
// blanks, or beside a wide character) and whether it was known to part two clusters.
std::size_t WrapLayout::BreakBefore(
    const unsigned char *p, std::size_t n, std::size_t i, std::int64_t x, bool complete) const
{
    const std::string_view text(reinterpret_cast<const char *>(p), n);
    if (IsBlank(p[i])) {
        const std::size_t hang = Hang(p, n, i, x, complete);
        return hang == kNone || hang >= n ? hang : ClusterBreak(text, hang);
    }
    // Most often the break is after the blanks before the word, and no character from there on
    // can be wide: the look back below would stop at the blank, and cannot know that the break
    // parts two clusters.
    if (const std::size_t blank = PlainBlankBefore(p, i); blank != kNone)
        return ClusterBreak(text, blank + 1);
    const CodePointAdvances &pages = *m_metrics.codePoints;
    const auto flags = [&](std::size_t k) -> std::uint8_t {
        if (p[k] < 0x80)
            return 0;
        const std::size_t length = SequenceLength(static_cast<char>(p[k]));
        return pages.At(DecodeWellFormed(p + k, length)).flags;
    };
    const auto previous = [p](std::size_t k) {
        do
            --k;
        while (k > 0 && (p[k] & 0xC0) == 0x80);
        return k;
    };
    constexpr std::uint8_t kWide = CodePointAdvances::kWide;
    constexpr std::uint8_t kShaped = CodePointAdvances::kShaped;
    const std::uint8_t first = flags(i);
    std::uint8_t here = first;
    for (std::size_t k = i; k > 0;) {
        const std::size_t before = previous(k);
        std::uint8_t both = here;
        bool breaks = IsBlank(p[before]);
        if (!breaks) {
            const std::uint8_t there = flags(before);
            both |= there;
            breaks = (both & kWide) != 0;
            here = there;
        } else if ((here & kWide) == 0) {
            both |= kShaped; // a break after blanks is not known to part clusters
        }
        if (breaks)
            return (both & kShaped) == 0 ? k : ClusterBreak(text, k);
        k = before;
    }
    const bool parts = i > 0 && ((first | flags(previous(i))) & kShaped) == 0;
    return parts ? i : ClusterBreak(text, i);
}

// Blanks from i on do not fit: they hang, at most a box's width past the edge.
std::size_t WrapLayout::Hang(
    const unsigned char *p, std::size_t n, std::size_t i, std::int64_t x, bool complete) const
{
    for (; i < n && IsBlank(p[i]); ++i) {
        const std::int64_t advance = Advance(p[i], x);
        if (x + advance > 2 * m_effective && i > 0)
            return i;
        x += advance;
    }
    return i < n || complete ? i : kNone;
}

std::size_t
WrapLayout::NextBreak(std::size_t position, std::size_t lineEnd, std::string &scratch) const
{
    const std::size_t rest = lineEnd - position;
    if (!Wraps() || static_cast<std::int64_t>(rest) * m_widest <= m_effective)
        return lineEnd;
    for (std::size_t window = m_window;; window *= 2) {
        const std::size_t known = std::min(rest, window);
        const std::string_view bytes = m_document.Piece(position, known, scratch);
        const std::size_t length = LineBreak(bytes, known == rest);
        if (length != kNone)
            return length == rest ? lineEnd : position + length;
    }
}

WrapLayout::LineRules WrapLayout::RulesOfLines() const
{
    LineRules rules;
    rules.codePoints = ByCodePoint();
    // Past ASCII a character counts at most its bytes at the widest printable ASCII advance:
    // without a tab or a control character (as wide as a box), a part whose bytes fit at that
    // advance fits. A document of printable ASCII alone has neither.
    // Without a byte drawn as a box in the document, no character is wider than the widest of
    // printable ASCII and of what lies past it: a code point, or a Windows-1252 character.
    const ByteCensus &census = m_document.Census();
    const bool boxes = census.controls > 0 || (!rules.codePoints && census.unassigned > 0);
    const std::int64_t widest = boxes                                       ? m_widest
                                : rules.codePoints || census.pastAscii == 0 ? m_widestPrintable
                                                                            : m_widestAssigned;
    rules.fitBytes = Wraps() ? static_cast<std::size_t>(m_effective / widest)
                             : std::numeric_limits<std::size_t>::max();
    rules.columns = m_printableAdvance != 0 && !boxes
                    && (census.pastAscii == 0 || (!rules.codePoints && m_assignedInColumns));
    return rules;
}

// The starts of the visual lines after the first of a logical line whose bytes (without its
// break) begin at position.
void WrapLayout::WrapLine(std::size_t position,
                          std::string_view bytes,
                          const LineRules &rules,
                          Starts &starts) const
{
    const std::size_t rest = bytes.size();
    if (rest <= rules.fitBytes)
        return;
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    if (rules.columns || InColumns(bytes)) {
        WrapInColumns(position, p, rest, m_columns, m_hangColumns, starts);
        return;
    }
    const auto fits = [&](std::size_t offset) {
        const std::size_t size = rest - offset;
        if (size <= rules.fitBytes)
            return true;
        return rules.codePoints
               && static_cast<std::int64_t>(size) * m_widestPrintable <= m_effective
               && std::none_of(
                   bytes.begin() + static_cast<std::ptrdiff_t>(offset), bytes.end(), [](char c) {
                       const auto byte = static_cast<unsigned char>(c);
                       return byte < 0x20 || byte == 0x7F;
                   });
    };
    if (fits(0))
        return;
    for (std::size_t offset = 0;;) {
        offset += rules.codePoints ? BreakByCounting(p + offset, rest - offset, true)
                                   : Break(p + offset, rest - offset, true);
        if (offset >= rest)
            return;
        starts.push_back(static_cast<std::uint32_t>(position + offset));
        if (fits(offset))
            return;
    }
}

WrapLayout::Starts
WrapLayout::WrapRange(std::size_t firstLine, std::size_t endLine, std::size_t parts) const
{
    const auto offset = [this](std::size_t line) {
        return line < m_document.LineCount() ? m_document.LineStart(line) : m_document.Length();
    };
    const std::size_t from = offset(firstLine);
    const std::size_t to = offset(endLine);
    // Room for every line at the widest character: growing a list of megabytes while other
    // threads work costs more than capacity that is never touched.
    const std::size_t perLine
        = Wraps() ? static_cast<std::size_t>(m_effective / m_widestCharacter) : 0;
    const auto wrap = [&](std::size_t first, std::size_t end, Starts &starts) {
        const std::size_t bytes = offset(end) - offset(first);
        starts.reserve((perLine > 0 ? bytes / perLine : 0) + 16);
        std::string scratch;
        const LineRules rules = RulesOfLines();
        const std::size_t columns = m_columns;
        const std::size_t hangColumns = m_hangColumns;
        // The document stands still while it is wrapped: its two pieces are asked once.
        const auto [before, after] = m_document.Pieces();
        const auto piece = [&](std::size_t at, std::size_t length) {
            if (at + length <= before.size())
                return before.substr(at, length);
            if (at >= before.size())
                return after.substr(at - before.size(), length);
            return m_document.Piece(at, length, scratch);
        };
        std::size_t start = offset(first);
        const std::size_t stop = offset(end);
        // In columns, with all the lines on one side of the gap, a line is its length and, when
        // it does not fit, a look at a few of its bytes: the loop holds nothing else.
        const std::string_view side = start >= before.size() ? after : before;
        const std::size_t sideStart = start >= before.size() ? before.size() : 0;
        if (rules.columns && start >= sideStart && stop <= sideStart + side.size()) {
            const auto *text = reinterpret_cast<const unsigned char *>(side.data()) - sideStart;
            const bool crs = m_document.Census().carriageReturns > 0;
            const std::size_t fitBytes = rules.fitBytes;
            m_document.ForEachLineStartOf(first + 1, end + 1, [&](std::size_t next) {
                __builtin_prefetch(text + next + kPrefetchAhead);
                const std::size_t length
                    = next - start - (crs && next - start >= 2 && text[next - 2] == '\r' ? 2 : 1);
                if (length > fitBytes)
                    WrapInColumns(start, text + start, length, columns, hangColumns, starts);
                start = next;
            });
            if (first < end && end >= m_document.LineCount() && stop - start > fitBytes)
                WrapInColumns(start, text + start, stop - start, columns, hangColumns, starts);
            return;
        }
        // Each line that has one after it ends with a break, which it wraps without.
        m_document.ForEachLineStartOf(first + 1, end + 1, [&](std::size_t next) {
            std::string_view bytes = piece(start, next - start);
            // The lines ahead asked from memory now, so that they are there when their turn
            // comes: the wrap looks at a few bytes of each line, too little for the processor
            // to guess.
            __builtin_prefetch(bytes.data() + kPrefetchAhead);
            bytes.remove_suffix(bytes.size() >= 2 && bytes.ends_with("\r\n") ? 2 : 1);
            // Most lines of a large file fit: those need no call.
            if (bytes.size() > rules.fitBytes)
                WrapLine(start, bytes, rules, starts);
            start = next;
        });
        if (first < end && end >= m_document.LineCount())
            WrapLine(start,
                     m_document.Piece(start, m_document.Length() - start, scratch),
                     rules,
                     starts);
    };
    const std::size_t threads = parts > 0 ? parts : PartsFor(to - from);
    Starts starts;
    if (threads == 1 || endLine - firstLine < 2 * threads) {
        wrap(firstLine, endLine, starts);
        return starts;
    }
    // Cut by bytes, at line starts.
    std::vector<std::size_t> cuts{firstLine};
    for (std::size_t k = 1; k < threads; ++k)
        cuts.push_back(std::max(cuts.back(), m_document.LineOf(from + (to - from) * k / threads)));
    cuts.push_back(endLine);
    std::vector<Starts> lists(threads);
    RunParts(threads, [&](std::size_t k) {
        // A list of its own until done: the lists' ends side by side in lists would share a
        // cache line between the threads.
        Starts own;
        wrap(cuts[k], cuts[k + 1], own);
        lists[k].swap(own);
    });
    std::size_t total = 0;
    for (const Starts &part : lists)
        total += part.size();
    starts.swap(lists[0]);
    starts.reserve(total);
    for (std::size_t k = 1; k < threads; ++k) {
        starts.insert(starts.end(), lists[k].begin(), lists[k].end());
        Starts().swap(lists[k]);
    }
    return starts;
}

// Puts wraps in place of the wrap breaks of [firstLine, endLine).
void WrapLayout::Splice(std::size_t firstLine, std::size_t endLine, Starts &&wraps)
{
    if (firstLine == 0 && endLine >= m_document.LineCount()) {
        m_wraps = PackedPositions::Of(wraps);
        return;
    }
    const std::size_t first = m_wraps.LowerBound(m_document.LineStart(firstLine));
    const std::size_t end = endLine < m_document.LineCount()
                                ? m_wraps.LowerBound(m_document.LineStart(endLine))
                                : m_wraps.Size();
    m_wraps.Commit(m_wraps.Prepare(first, end, 0, wraps));
}

// --- re-wrapping waiting lines -------------------------------------------------------------

bool WrapLayout::WrapPending(std::size_t firstLine, std::size_t endLine, std::size_t parts)
{
    Ranges rest;
    rest.reserve(m_pending.size() + 1);
    std::vector<std::pair<std::size_t, std::size_t>> todo;
    for (const auto &[first, end] : m_pending) {
        const std::size_t from = std::max(first, firstLine);
        const std::size_t to = std::min(end, endLine);
        if (from >= to) {
            rest.emplace_back(first, end);
            continue;
        }
        todo.emplace_back(from, to);
        if (first < from)
            rest.emplace_back(first, from);
        if (to < end)
            rest.emplace_back(to, end);
    }
    for (const auto &[from, to] : todo)
        Splice(from, to, WrapRange(from, to, parts));
    Normalize(rest);
    m_pending.swap(rest);
    return !todo.empty();
}

void WrapLayout::WrapTail(std::size_t index, std::size_t until)
{
    const std::size_t tail = m_tails[index];
    const std::size_t line = m_document.LineOf(tail);
    const std::size_t lineEnd = m_document.LineEnd(line);
    Starts fresh;
    std::string scratch;
    std::size_t next = tail;
    for (;;) {
        next = NextBreak(next, lineEnd, scratch);
        if (next == lineEnd)
            break;
        fresh.push_back(static_cast<std::uint32_t>(next));
        if (next >= until)
            break;
    }
    const bool done = next == lineEnd;
    // The old starts of the part re-wrapped give way: up to the next line when it is done.
    const std::uint64_t end
        = done ? (line + 1 < m_document.LineCount() ? m_document.LineStart(line + 1)
                                                    : std::uint64_t{m_document.Length()} + 1)
               : std::uint64_t{next} + 1;
    const std::size_t first = m_wraps.LowerBound(std::uint64_t{tail} + 1);
    PackedPositions::Change change = m_wraps.Prepare(first, m_wraps.LowerBound(end), 0, fresh);
    m_wraps.Commit(std::move(change));
    if (done)
        m_tails.erase(m_tails.begin() + static_cast<std::ptrdiff_t>(index));
    else
        m_tails[index] = next;
}

bool WrapLayout::WrapTailsAmong(std::size_t firstLine, std::size_t lastLine, std::size_t until)
{
    bool wrapped = false;
    for (std::size_t i = 0; i < m_tails.size();) {
        const std::size_t line = m_document.LineOf(m_tails[i]);
        if (line > lastLine)
            break;
        const std::size_t before = m_tails.size();
        if (line >= firstLine && m_tails[i] < until) {
            WrapTail(i, until);
            wrapped = true;
        }
        if (m_tails.size() == before)
            ++i;
    }
    return wrapped;
}

void WrapLayout::WrapLines(std::size_t firstLine, std::size_t lastLine)
{
    WrapPending(firstLine, lastLine + 1, 0);
    WrapTailsAmong(firstLine, lastLine, kNone);
}

bool WrapLayout::WrapRows(std::size_t position, std::size_t rows)
{
    position = std::min(position, m_document.Length());
    const std::size_t firstLine = m_document.LineOf(position);
    const std::size_t lastLine = std::min(firstLine + rows, m_document.LineCount() - 1);
    const bool lines = WrapPending(firstLine, lastLine + 1, 0);
    // A row holds at most half a window of bytes.
    return WrapTailsAmong(firstLine, lastLine, position + (rows + 1) * m_window) || lines;
}

bool WrapLayout::ContinueWrapping(std::size_t maxBytes)
{
    // Measured character by character, a byte costs about three times what counting costs: a
    // step takes as long in either font. Text by code point is measured wherever it leaves ASCII.
    if (m_printableAdvance == 0 || (ByCodePoint() && m_document.Census().pastAscii != 0))
        maxBytes = std::max<std::size_t>(1, maxBytes / 3);
    // A waiting part of a line is where the last edit was: it goes first. Its breaks follow
    // one another, so it takes one thread.
    if (!m_tails.empty()) {
        WrapTail(0, m_tails.front() + maxBytes);
        return IsComplete();
    }
    if (m_pending.empty())
        return true;
    // Whole lines split over the threads, each taking a step's worth.
    const std::size_t parts = MostParts();
    const auto [first, end] = m_pending.front();
    const std::size_t until = m_document.LineOf(m_document.LineStart(first) + maxBytes * parts) + 1;
    WrapPending(first, std::clamp(until, first + 1, end), parts);
    return IsComplete();
}

void WrapLayout::WrapAll()
{
    WrapPending(0, m_document.LineCount(), 0);
    WrapTailsAmong(0, m_document.LineCount(), kNone);
}

// --- edits ---------------------------------------------------------------------------------

bool WrapLayout::OldStartAt(std::uint64_t old, std::size_t position) const
{
    const std::size_t index = m_wraps.LowerBound(old);
    if (index < m_wraps.Size() && m_wraps.At(index) == old)
        return true;
    // Past the edit the text is the old one, and so are its line starts.
    return m_document.LineStart(m_document.LineOf(position)) == position;
}

std::vector<std::size_t> WrapLayout::TailsAfterEdit(const TextEdit &edit,
                                                    std::size_t restart,
                                                    std::uint64_t oldEnd,
                                                    std::size_t stop,
                                                    bool addStop,
                                                    const Ranges &pending) const
{
    const std::int64_t delta
        = static_cast<std::int64_t>(edit.inserted) - static_cast<std::int64_t>(edit.removed);
    std::vector<std::size_t> moved;
    moved.reserve(m_tails.size() + 1);
    bool covered = false;
    for (const std::size_t tail : m_tails) {
        if (tail < restart) {
            moved.push_back(tail);
        } else if (tail <= oldEnd) {
            covered = true; // the new breaks ran over it; past them the old ones still wait
        } else {
            moved.push_back(static_cast<std::size_t>(static_cast<std::int64_t>(tail) + delta));
        }
    }
    // A line start ends what waited in the line before it.
    const auto lineOf = [this](std::size_t p) { return m_document.LineOf(p); };
    if (covered && !addStop && stop < m_document.Length()
        && m_document.LineStart(lineOf(stop)) != stop)
        addStop = true;
    if (addStop)
        moved.insert(std::upper_bound(moved.begin(), moved.end(), stop), stop);
    std::vector<std::size_t> tails;
    tails.reserve(moved.size());
    std::size_t lastLine = kNone;
    for (const std::size_t tail : moved) {
        const std::size_t line = lineOf(tail);
        const auto waits = std::find_if(pending.begin(), pending.end(), [line](const auto &r) {
            return r.first <= line && line < r.second;
        });
        if (line != lastLine && waits == pending.end())
            tails.push_back(tail);
        lastLine = line;
    }
    return tails;
}

void WrapLayout::OnEdit(const TextEdit &edit)
{
    const std::size_t count = m_document.LineCount();
    const std::size_t position = edit.position;
    const std::int64_t delta
        = static_cast<std::int64_t>(edit.inserted) - static_cast<std::int64_t>(edit.removed);
    const std::size_t firstLine = m_document.LineOf(position);
    const std::size_t lastLine = m_document.LineOf(position + edit.inserted);
    const auto lineDelta
        = static_cast<std::ptrdiff_t>(count) - static_cast<std::ptrdiff_t>(m_lineCount);
    const std::size_t oldEndLine = lastLine + 1 - static_cast<std::size_t>(lineDelta);
    bool touchesPending = false;
    for (const auto &[first, end] : m_pending)
        touchesPending = touchesPending || (first < oldEndLine && end > firstLine);
    const bool large = touchesPending || edit.inserted > kLargeEdit;

    // The new starts from restart on, until one meets an old start after the edit (oldEnd, in
    // the old positions), or until they run `ahead` past it; the old starts in [restart, oldEnd)
    // give way to them.
    Starts fresh;
    std::size_t restart = m_document.LineStart(firstLine);
    std::uint64_t oldEnd = std::numeric_limits<std::uint64_t>::max();
    std::size_t stop = m_document.Length();
    bool cut = false;
    const bool whole = large && firstLine == 0 && lastLine + 1 == count; // a load
    if (large) {
        if (lastLine + 1 < count)
            oldEnd = static_cast<std::uint64_t>(
                static_cast<std::int64_t>(m_document.LineStart(lastLine + 1)) - delta);
    } else {
        // Two visual lines back: an edit can pull a word up onto the line before.
        // The visual lines before the edit are as they were, line starts and wraps alike.
        const std::size_t before = VisualLineOf(position > 0 ? position - 1 : 0);
        restart = std::max(restart, VisualLineStart(before >= 2 ? before - 2 : 0));
        std::string scratch;
        std::size_t line = firstLine;
        std::size_t start = restart;
        if (start != m_document.LineStart(firstLine))
            fresh.push_back(static_cast<std::uint32_t>(start));
        for (;;) {
            const std::size_t lineEnd = m_document.LineEnd(line);
            std::size_t next = NextBreak(start, lineEnd, scratch);
            const bool wrap = next != lineEnd;
            if (!wrap) {
                if (++line >= count)
                    break;
                next = m_document.LineStart(line);
            }
            const auto old = static_cast<std::uint64_t>(static_cast<std::int64_t>(next) - delta);
            if (next > position + edit.inserted && OldStartAt(old, next)) {
                oldEnd = old;
                stop = next;
                break;
            }
            if (wrap)
                fresh.push_back(static_cast<std::uint32_t>(next));
            if (next > position + edit.inserted + m_ahead) {
                // The rest of the line waits; its old starts after this one stay, shifted,
                // but for those less than half a row past it, which would leave a sliver of a
                // row: one more row for every key would move the scroll bar each time.
                // The next line's start stays.
                const std::uint64_t nextLine
                    = line + 1 < count ? static_cast<std::uint64_t>(
                          static_cast<std::int64_t>(m_document.LineStart(line + 1)) - delta)
                                       : std::numeric_limits<std::uint64_t>::max();
                oldEnd = std::min(old + (next - start) / 2 + 1, nextLine);
                stop = next;
                cut = true;
                break;
            }
            start = next;
        }
    }

    Ranges pending;
    pending.reserve(m_pending.size() + 2);
    for (const auto &[first, end] : m_pending) {
        if (first < firstLine)
            pending.emplace_back(first, std::min(end, firstLine));
        if (end > oldEndLine)
            pending.emplace_back(std::max(first, oldEndLine) + lineDelta, end + lineDelta);
    }
    if (large)
        pending.emplace_back(firstLine, lastLine + 1);
    Normalize(pending);
    std::vector<std::size_t> tails
        = m_tails.empty() && !cut ? std::vector<std::size_t>()
                                  : TailsAfterEdit(edit, restart, oldEnd, stop, cut, pending);
    PackedPositions::Change change;
    if (!whole)
        change = m_wraps.Prepare(
            m_wraps.LowerBound(restart), m_wraps.LowerBound(oldEnd), delta, fresh);

    // Nothing below allocates.
    m_tails.swap(tails);
    if (whole) {
        PackedPositions().Swap(m_wraps);
        m_pending.swap(pending);
        m_lineCount = count;
        return;
    }
    m_wraps.Commit(std::move(change));
    m_pending.swap(pending);
    m_lineCount = count;
}

// --- visual lines --------------------------------------------------------------------------
// The visual line starts are two sorted lists side by side: the document's line starts and the
// wraps. Visual line v starts at the (v + 1)th smallest of both.

std::size_t WrapLayout::VisualLineCount() const
{
    return m_document.LineCount() + m_wraps.Size();
}

std::size_t WrapLayout::VisualLineStart(std::size_t visualLine) const
{
    const std::size_t lines = m_document.LineCount();
    const std::size_t wraps = m_wraps.Size();
    const std::size_t taken = std::min(visualLine, lines + wraps - 1) + 1;
    // How many of the taken come from the wraps: the largest count whose last wrap comes before
    // the line start that would be taken next.
    std::size_t low = taken > lines ? taken - lines : 0;
    std::size_t high = std::min(taken, wraps);
    while (low < high) {
        const std::size_t fromWraps = low + (high - low + 1) / 2;
        const std::size_t fromLines = taken - fromWraps;
        if (fromLines < lines && m_document.LineStart(fromLines) < m_wraps.At(fromWraps - 1))
            high = fromWraps - 1;
        else
            low = fromWraps;
    }
    const std::size_t fromLines = taken - low;
    const std::size_t lastLine = fromLines > 0 ? m_document.LineStart(fromLines - 1) : 0;
    return low > 0 ? std::max<std::size_t>(lastLine, m_wraps.At(low - 1)) : lastLine;
}

std::size_t WrapLayout::VisualLineEnd(std::size_t visualLine) const
{
    const std::size_t start = VisualLineStart(visualLine);
    const std::size_t lineEnd = m_document.LineEnd(m_document.LineOf(start));
    const std::size_t next = m_wraps.LowerBound(std::uint64_t{start} + 1);
    return next < m_wraps.Size() ? std::min<std::size_t>(lineEnd, m_wraps.At(next)) : lineEnd;
}

bool WrapLayout::EndsLogicalLine(std::size_t visualLine) const
{
    return VisualLineEnd(visualLine)
           == m_document.LineEnd(m_document.LineOf(VisualLineStart(visualLine)));
}

std::size_t WrapLayout::VisualLineOf(std::size_t position) const
{
    position = std::min(position, m_document.Length());
    return m_document.LineOf(position) + m_wraps.LowerBound(std::uint64_t{position} + 1);
}

// --- measuring -----------------------------------------------------------------------------

std::int64_t WrapLayout::X(std::size_t position) const
{
    position = std::min(position, m_document.Length());
    const std::size_t start = VisualLineStart(VisualLineOf(position));
    std::string scratch;
    const std::string_view bytes = m_document.Piece(start, position - start, scratch);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    std::int64_t x = 0;
    for (std::size_t i = 0, length = 1; i < bytes.size(); i += length)
        x += AdvanceAt(p + i, bytes.size() - i, x, length);
    return x;
}

std::size_t WrapLayout::PositionAt(std::size_t visualLine, std::int64_t x) const
{
    const std::size_t start = VisualLineStart(visualLine);
    std::string scratch;
    std::string_view bytes = m_document.Piece(start, VisualLineEnd(visualLine) - start, scratch);
    const bool clusters = ByCodePoint();
    // The caret steps over grapheme clusters, so the mouse finds their boundaries only.
    const auto next
        = [&](std::size_t i) { return clusters ? NextGraphemeBoundary(bytes, i) : i + 1; };
    if (!EndsLogicalLine(visualLine) && !bytes.empty())
        bytes = bytes.substr(
            0, clusters ? PreviousGraphemeBoundary(bytes, bytes.size()) : bytes.size() - 1);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    std::int64_t left = 0;
    for (std::size_t i = 0; i < bytes.size();) {
        const std::size_t end = next(i);
        std::int64_t advance = 0;
        for (std::size_t at = i, length = 1; at < end; at += length)
            advance += AdvanceAt(p + at, bytes.size() - at, left + advance, length);
        if (2 * x < 2 * left + advance)
            return start + i;
        left += advance;
        i = end;
    }
    return start + bytes.size();
}

void WrapLayout::Boundaries(std::size_t visualLine, std::vector<std::int64_t> &x) const
{
    const std::size_t start = VisualLineStart(visualLine);
    const std::size_t end = VisualLineEnd(visualLine);
    std::string scratch;
    const std::string_view bytes = m_document.Piece(start, end - start, scratch);
    const auto *p = reinterpret_cast<const unsigned char *>(bytes.data());
    x.assign(1, 0);
    for (std::size_t i = 0, length = 1; i < bytes.size(); i += length) {
        const std::int64_t left = x.back();
        const std::int64_t advance = AdvanceAt(p + i, bytes.size() - i, left, length);
        // The bytes inside a code point stand where it begins.
        x.insert(x.end(), length - 1, left);
        x.push_back(left + advance);
    }
}

} // namespace core
