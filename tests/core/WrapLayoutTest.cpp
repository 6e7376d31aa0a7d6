// The wrap rules as a table, the visual lines after random edits against a layout made afresh,
// and the measuring that painting, the caret and hit tests share.
#include "core/WrapLayout.h"

#include "core/CodePointAdvances.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using core::EditKind;
using core::TextDocument;
using core::WrapLayout;
using core::WrapMetrics;

constexpr std::int32_t kColumn = WrapMetrics::kUnitsPerPixel * 7; // 7 px a character

// Every character one column wide, tab stops every 4 columns. With a printable character that no
// text here uses (~) made narrower, the same lines are wrapped by measuring instead of by counting.
WrapMetrics Columns(int width, bool measured = false)
{
    WrapMetrics metrics;
    metrics.advances.fill(kColumn);
    if (measured)
        metrics.advances['~'] = kColumn / 2;
    metrics.tabInterval = 4 * kColumn;
    metrics.width = width * kColumn;
    return metrics;
}

std::vector<std::string> VisualLines(const TextDocument &document, const WrapLayout &layout)
{
    std::vector<std::string> lines;
    for (std::size_t k = 0; k < layout.VisualLineCount(); ++k) {
        const std::size_t start = layout.VisualLineStart(k);
        lines.push_back(document.Range(start, layout.VisualLineEnd(k) - start));
    }
    return lines;
}

// The layout keeps only the wraps beside the document's line starts: both ways between a
// position and its visual line must agree with the one sorted list of starts they make.
void ExpectOneListOfStarts(const TextDocument &document, const WrapLayout &layout)
{
    std::vector<std::size_t> lineStarts;
    for (std::size_t line = 0; line < document.LineCount(); ++line)
        lineStarts.push_back(document.LineStart(line));
    std::size_t nextLine = 0;
    const std::size_t count = layout.VisualLineCount();
    for (std::size_t k = 0; k < count; ++k) {
        const std::size_t start = layout.VisualLineStart(k);
        const std::size_t end
            = k + 1 < count ? layout.VisualLineStart(k + 1) : document.Length() + 1;
        ASSERT_LT(start, end) << "visual line " << k;
        ASSERT_LE(layout.VisualLineEnd(k), end) << "visual line " << k;
        if (nextLine < lineStarts.size() && lineStarts[nextLine] == start)
            ++nextLine;
        ASSERT_TRUE(nextLine == lineStarts.size() || lineStarts[nextLine] >= end)
            << "a line start inside visual line " << k;
        ASSERT_EQ(layout.EndsLogicalLine(k),
                  k + 1 == count || (nextLine < lineStarts.size() && lineStarts[nextLine] == end))
            << "visual line " << k;
        for (std::size_t p = start; p < std::min(end, document.Length() + 1); ++p)
            ASSERT_EQ(layout.VisualLineOf(p), k) << "position " << p;
    }
    EXPECT_EQ(layout.VisualLineStart(count), layout.VisualLineStart(count - 1));
    EXPECT_EQ(nextLine, lineStarts.size());
}

// The document and its layout, kept together by the edit handler as the view keeps them.
struct Laidout
{
    explicit Laidout(std::string text,
                     const WrapMetrics &metrics,
                     std::size_t ahead = WrapLayout::kRewrapAhead)
        : layout(document, ahead)
    {
        document.SetEditHandler([this](const core::TextEdit &edit) { layout.OnEdit(edit); });
        document.Load(std::move(text));
        layout.SetMetrics(metrics);
        layout.WrapAll();
    }
    TextDocument document;
    WrapLayout layout;
};

// The rows from the one at position on, as [start, end) pairs.
std::vector<std::pair<std::size_t, std::size_t>>
Rows(const WrapLayout &layout, std::size_t position, std::size_t rows)
{
    std::vector<std::pair<std::size_t, std::size_t>> found;
    const std::size_t first = layout.VisualLineOf(position);
    for (std::size_t k = first; k < std::min(first + rows, layout.VisualLineCount()); ++k)
        found.emplace_back(layout.VisualLineStart(k), layout.VisualLineEnd(k));
    return found;
}

TEST(WrapLayout, BreaksByTheRules)
{
    struct Row
    {
        const char *name;
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    const Row rows[] = {
        {"after the spaces", "hello world", 10, {"hello ", "world"}},
        {"a line exactly as wide as the box", "abcdefghij", 10, {"abcdefghij"}},
        {"one character more", "abcdefghijk", 10, {"abcdefghij", "k"}},
        {"a word wider than the line", "ab cdefghijklmn", 10, {"ab ", "cdefghijkl", "mn"}},
        {"spaces hang past the edge", "hello     world", 8, {"hello     ", "world"}},
        {"a long run of spaces is cut", "ab            c", 4, {"ab      ", "      ", "c"}},
        {"CR LF", "ab\r\ncd", 10, {"ab", "cd"}},
        {"a lone CR", "ab\rcd", 10, {"ab", "cd"}},
        {"a lone LF", "ab\ncd", 10, {"ab", "cd"}},
        {"a break at the end", "ab\r\n", 10, {"ab", ""}},
        {"empty lines", "\r\n\r\n", 10, {"", "", ""}},
        {"an empty text", "", 10, {""}},
        {"tabs go to the next stop", "a\tb\tc\td", 10, {"a\tb\tc\t", "d"}},
        {"a tab at a stop goes a whole stop", "abcd\tefgh", 8, {"abcd\t", "efgh"}},
        {"wrapped lines then a break", "aaa bbb ccc\r\nd", 5, {"aaa ", "bbb ", "ccc", "d"}},
        {"a narrow box counts as four columns", "abcdefgh", 1, {"abcd", "efgh"}},
    };
    for (const bool measured : {false, true}) {
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (measured ? ", measured" : ", counted"));
            const Laidout laidout(row.text, Columns(row.width, measured));
            EXPECT_EQ(VisualLines(laidout.document, laidout.layout), row.lines);
        }
    }
}

TEST(WrapLayout, NoWidthWrapsNothing)
{
    const Laidout laidout("hello world\r\nagain", Columns(0));
    EXPECT_EQ(VisualLines(laidout.document, laidout.layout),
              (std::vector<std::string>{"hello world", "again"}));
}

// Each character of its own width; the soft hyphen and control characters as wide as the table.
TEST(WrapLayout, MeasuresByTheTable)
{
    WrapMetrics metrics = Columns(100);
    metrics.advances['i'] = 3 * 64;
    metrics.advances[0xAD] = 5 * 64;
    metrics.advances[0x01] = 9 * 64;
    const Laidout laidout(std::string("ai\xAD\x01\tb"), metrics);
    const WrapLayout &layout = laidout.layout;
    std::vector<std::int64_t> x;
    layout.Boundaries(0, x);
    EXPECT_EQ(x, (std::vector<std::int64_t>{0, 448, 640, 960, 1536, 1792, 2240}));
    for (std::size_t position = 0; position < x.size(); ++position)
        EXPECT_EQ(layout.X(position), x[position]);
    EXPECT_EQ(layout.PositionAt(0, 0), 0u);
    EXPECT_EQ(layout.PositionAt(0, 223), 0u); // left of the middle of 'a'
    EXPECT_EQ(layout.PositionAt(0, 224), 1u);
    EXPECT_EQ(layout.PositionAt(0, 100000), 6u);
}

// The break belongs to the next visual line: its x is 0 there, and a click past the end of a
// wrapped line stays before it.
TEST(WrapLayout, PositionsAtAWrap)
{
    const Laidout laidout("hello world", Columns(8));
    const WrapLayout &layout = laidout.layout;
    EXPECT_EQ(layout.VisualLineOf(5), 0u);
    EXPECT_EQ(layout.VisualLineOf(6), 1u);
    EXPECT_EQ(layout.X(6), 0);
    EXPECT_EQ(layout.VisualLineOf(11), 1u);
    EXPECT_EQ(layout.X(11), 5 * kColumn);
    EXPECT_EQ(layout.PositionAt(0, 1000 * kColumn), 5u);
    EXPECT_EQ(layout.PositionAt(1, 1000 * kColumn), 11u);
    EXPECT_FALSE(layout.EndsLogicalLine(0));
    EXPECT_TRUE(layout.EndsLogicalLine(1));
}

// Random edits in short lines and in one long line, each checked against a layout made afresh.
TEST(WrapLayout, EditsAgreeWithAFreshLayout)
{
    struct Row
    {
        const char *name;
        std::string alphabet;
        std::string start;
        int width;
    };
    const Row rows[] = {
        {"words and breaks", "ab  c\r\n", "one two three\r\nfour five", 6},
        {"one long line of words", "abcd   ", std::string(2000, 'w') + " x", 9},
        {"tabs and lone breaks", "a\t \r\n\t", "a\tb\rc\nd", 7},
    };
    for (const bool measured : {false, true})
        for (const Row &row : rows) {
            SCOPED_TRACE(std::string(row.name) + (measured ? ", measured" : ", counted"));
            std::mt19937 random(5);
            Laidout laidout(row.start, Columns(row.width, measured));
            TextDocument &document = laidout.document;
            for (int round = 0; round < 1500; ++round) {
                const std::size_t start = random() % (document.Length() + 1);
                const std::size_t length
                    = std::min<std::size_t>(random() % 3, document.Length() - start);
                std::string text;
                for (std::size_t n = random() % 4; n > 0; --n)
                    text += row.alphabet[random() % row.alphabet.size()];
                document.Replace(start, length, text, EditKind::Typing);
                if (round % 97 == 0)
                    document.Undo();
                const Laidout fresh(document.Text(), Columns(row.width, measured));
                ASSERT_EQ(VisualLines(document, laidout.layout),
                          VisualLines(fresh.document, fresh.layout))
                    << "round " << round;
                if (round % 10 == 0)
                    ExpectOneListOfStarts(document, laidout.layout);
            }
        }
}

// While a new width waits for re-wrapping, edits keep the structure whole; the lines wrapped on
// demand and in steps end where a layout made afresh puts them.
TEST(WrapLayout, ReWrapsInStepsAroundEdits)
{
    std::string text;
    for (int line = 0; line < 400; ++line)
        text += "some words on line " + std::to_string(line) + "\r\n";
    Laidout laidout(text, Columns(12));
    laidout.layout.SetMetrics(Columns(7));
    EXPECT_FALSE(laidout.layout.IsComplete());
    laidout.layout.WrapLines(390, 395);
    laidout.document.Replace(100, 0, "typed here ", EditKind::Typing);
    laidout.document.Replace(50 * 27, 30, "", EditKind::Other);
    laidout.layout.ContinueWrapping(1000);
    laidout.document.Replace(laidout.document.Length(), 0, "end", EditKind::Typing);
    int steps = 0;
    while (!laidout.layout.ContinueWrapping(250))
        ++steps;
    EXPECT_GT(steps, 3);
    const Laidout fresh(laidout.document.Text(), Columns(7));
    EXPECT_EQ(VisualLines(laidout.document, laidout.layout),
              VisualLines(fresh.document, fresh.layout));
}

// An edit in a line that waits for re-wrapping wraps all of it at the new width: breaks of the
// old width that the new ones happen to meet (here every second one) are no place to stop.
TEST(WrapLayout, AnEditInAWaitingLineWrapsItAtTheNewWidth)
{
    std::string line;
    for (int word = 0; word < 60; ++word)
        line += "abcd ";
    std::string text;
    for (int n = 0; n < 40; ++n)
        text += line + "\r\n";
    Laidout laidout(text, Columns(30));
    laidout.layout.SetMetrics(Columns(15));
    const std::size_t at = 20 * (line.size() + 2) + 100;
    laidout.document.Replace(at, 0, "abcd abcd abcd abcd abcd abcd ", EditKind::Other);
    laidout.layout.WrapAll();
    const Laidout fresh(laidout.document.Text(), Columns(15));
    EXPECT_EQ(VisualLines(laidout.document, laidout.layout),
              VisualLines(fresh.document, fresh.layout));
}

// A text large enough to be wrapped by several threads, each its own part of the lines, gives
// what one step at a time gives: the same starts at the cuts between the parts, and the last
// part's lines included.
TEST(WrapLayout, ThreadsWrapAsOnePartDoes)
{
    std::mt19937 random(11);
    std::string text;
    text.reserve(std::size_t{34} << 20);
    while (text.size() < (std::size_t{34} << 20)) {
        for (std::size_t words = random() % 40; words > 0; --words)
            text.append(1 + random() % 9, 'w').push_back(' ');
        text += random() % 5 == 0 ? "\n" : "\r\n";
    }
    text += "the last line";
    const Laidout threaded(text, Columns(20));
    TextDocument document;
    WrapLayout stepped(document);
    document.SetEditHandler([&](const core::TextEdit &edit) { stepped.OnEdit(edit); });
    document.Load(std::move(text));
    stepped.SetMetrics(Columns(20));
    while (!stepped.ContinueWrapping(std::size_t{1} << 20)) {
    }
    ASSERT_EQ(threaded.layout.VisualLineCount(), stepped.VisualLineCount());
    for (std::size_t row = 0; row < stepped.VisualLineCount(); ++row)
        ASSERT_EQ(threaded.layout.VisualLineStart(row), stepped.VisualLineStart(row)) << row;
}

// In a line without blanks every break after an edit moves: the edit re-wraps a little past
// itself and the rest of the line waits by position. The rows asked for are right at once, and
// the steps in idle time end where a layout made afresh puts every line.
TEST(WrapLayout, ALineWithoutBlanksWaitsPastAnEdit)
{
    constexpr std::size_t kAhead = 40;
    constexpr std::size_t kRows = 4;
    const std::string start
        = std::string(3000, 'w') + "\r\nsome words\r\n" + std::string(1500, 'v') + "\r\nend";
    const std::string alphabet = "wwwwxx\r\n ";
    for (const bool measured : {false, true}) {
        SCOPED_TRACE(measured ? "measured" : "counted");
        std::mt19937 random(11);
        Laidout laidout(start, Columns(9, measured), kAhead);
        TextDocument &document = laidout.document;
        bool waited = false;
        for (int round = 0; round < 600; ++round) {
            const std::size_t at = random() % (document.Length() + 1);
            const std::size_t length = std::min<std::size_t>(random() % 3, document.Length() - at);
            std::string text;
            for (std::size_t n = random() % 3; n > 0; --n)
                text += alphabet[random() % (round % 5 == 0 ? alphabet.size() : 4)];
            document.Replace(at, length, text, EditKind::Typing);
            if (round % 61 == 0)
                document.Undo();
            waited = waited || !laidout.layout.IsComplete();
            const Laidout fresh(document.Text(), Columns(9, measured));
            const std::size_t shown = random() % (document.Length() + 1);
            laidout.layout.WrapRows(shown, kRows);
            ASSERT_EQ(Rows(laidout.layout, shown, kRows), Rows(fresh.layout, shown, kRows))
                << "round " << round;
            if (round % 50 == 49) {
                while (!laidout.layout.ContinueWrapping(100)) {
                }
                ASSERT_EQ(VisualLines(document, laidout.layout),
                          VisualLines(fresh.document, fresh.layout))
                    << "round " << round;
            }
        }
        EXPECT_TRUE(waited);
    }
}

// Every code point as wide as a function of it says; marks and the joiner need shaping, as the
// view's pages mark them, so clusters are followed.
class TestAdvances final : public core::CodePointAdvances
{
public:
    explicit TestAdvances(std::int32_t (*advance)(char32_t))
        : m_advance(advance)
    {}

private:
    void Measure(char32_t first, Page &page) const override
    {
        for (std::size_t i = 0; i < kPageSize; ++i) {
            const char32_t c = first + static_cast<char32_t>(i);
            page[i].advance = m_advance(c);
            if ((c >= 0x300 && c < 0x370) || c == 0x200D)
                page[i].flags = kShaped;
        }
    }
    std::int32_t (*m_advance)(char32_t);
};

std::int32_t Monospace(char32_t c)
{
    return c >= 0x300 && c < 0x370 ? 0 : c >= 0x1100 ? 2 * kColumn : kColumn;
}

std::int32_t Proportional(char32_t c)
{
    return c >= 0x300 && c < 0x370
               ? 0
               : kColumn / 2 + static_cast<std::int32_t>(c * 37 % 13) * kColumn / 8;
}

// The test font's advances (a control character as wide as W), tab stops every 4 columns, and
// a third of a column to spare past columns.
WrapMetrics Utf8Metrics(std::int32_t (*advance)(char32_t),
                        const std::shared_ptr<const TestAdvances> &pages,
                        int columns)
{
    WrapMetrics metrics;
    for (int c = 0; c < 256; ++c)
        metrics.advances[c] = advance(static_cast<char32_t>(c == 0x01 ? 'W' : c));
    metrics.tabInterval = 4 * kColumn;
    metrics.codePoints = pages;
    metrics.width = columns * kColumn + kColumn / 3;
    return metrics;
}

// A whole text's re-wrap skips the lines whose bytes bound them within the width; an edit scans
// every character of the lines it touches. Both must give the same visual lines.
TEST(WrapLayout, Utf8TextsWrapWholeAsEditsWrapThem)
{
    const std::vector<std::string> pieces = {"a",
                                             "W",
                                             "b",
                                             " ",
                                             "  ",
                                             "\t",
                                             "\xC3\xA9",
                                             "\xCE\xB1",
                                             "\xD0\x96",
                                             "\xE6\x97\xA5",
                                             "\xE6\x9C\xAC",
                                             "e\xCC\x81",
                                             "\xF0\x9F\x91\x8D",
                                             "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB",
                                             "\x01",
                                             "\r\n",
                                             "\n"};
    for (const auto advance : {Monospace, Proportional}) {
        const auto pages = std::make_shared<const TestAdvances>(advance);
        for (const int columns : {4, 7, 12, 20, 33}) {
            SCOPED_TRACE(std::string(advance == Monospace ? "monospace" : "proportional")
                         + ", columns " + std::to_string(columns));
            std::mt19937 random(static_cast<unsigned>(columns));
            std::string text;
            while (text.size() < 20000)
                text += pieces[random() % pieces.size()];
            const WrapMetrics metrics = Utf8Metrics(advance, pages, columns);

            TextDocument whole(core::TextFormat{});
            WrapLayout wholeLayout(whole);
            whole.SetEditHandler([&](const core::TextEdit &edit) { wholeLayout.OnEdit(edit); });
            whole.Load(std::string(text), core::TextFormat{});
            wholeLayout.SetMetrics(metrics);
            wholeLayout.WrapAll();

            TextDocument typed(core::TextFormat{});
            WrapLayout typedLayout(typed, std::size_t{1} << 30);
            typed.SetEditHandler([&](const core::TextEdit &edit) { typedLayout.OnEdit(edit); });
            typedLayout.SetMetrics(metrics);
            typedLayout.WrapAll();
            typed.Replace(0, 0, text, EditKind::Typing);
            ASSERT_TRUE(typedLayout.IsComplete());

            EXPECT_EQ(VisualLines(whole, wholeLayout), VisualLines(typed, typedLayout));
            EXPECT_GT(wholeLayout.VisualLineCount(), whole.LineCount());
        }
    }
}

// Some characters past the cap of their bytes, some counting back: the counting must still
// agree with the scan.
std::int32_t Uneven(char32_t c)
{
    if (c == 0x3B1 || c == 0x200B)
        return -kColumn / 3;
    return c >= 0x1F000 ? 9 * kColumn : Proportional(c);
}

// Printable ASCII characters too wide for the table of two bytes (some of them): the counting
// steps through them.
std::int32_t Large(char32_t c)
{
    return 75 * Proportional(c);
}

// Wrapping a line of random pieces must break every visual line where stepping through each
// character breaks it, whole lines and the first bytes of one (cut anywhere, inside a character
// too), from visual-line starts and from characters inside them.
void ExpectBreaksAsScanned(const WrapLayout &layout,
                           const std::vector<std::string> &pieces,
                           int columns)
{
    std::mt19937 random(static_cast<unsigned>(columns));
    std::string line;
    while (line.size() < 6000)
        line += pieces[random() % pieces.size()];
    std::size_t breaks = 0;
    for (std::size_t start = 0; start < line.size();) {
        const std::string_view rest = std::string_view(line).substr(start);
        const std::size_t length = layout.ScannedBreak(rest, true);
        ASSERT_EQ(layout.LineBreak(rest, true), length) << "at " << start;
        for (std::size_t cut = 1; cut < 4 * static_cast<std::size_t>(columns);
             cut += 1 + random() % 5) {
            const std::string_view piece = rest.substr(0, cut);
            ASSERT_EQ(layout.LineBreak(piece, false), layout.ScannedBreak(piece, false))
                << "at " << start << ", " << cut << " bytes";
        }
        std::size_t next = start + length;
        if (random() % 3 == 0) {
            next = start + 1 + random() % length;
            while (next < line.size() && (line[next] & 0xC0) == 0x80)
                ++next;
        }
        start = next;
        ++breaks;
    }
    EXPECT_GT(breaks, line.size() / (4 * static_cast<std::size_t>(columns)));
}

// Wrapping counts the advances of a UTF-8 line a word of bytes at a time; it must break every
// visual line where stepping through each character breaks it, whole lines and the first bytes
// of one (cut anywhere, inside a character too), from every kind of start.
TEST(WrapLayout, CountedBreaksAreTheScannedOnes)
{
    const std::vector<std::string> pieces
        = {"a",
           "W",
           " ",
           "   ",
           "\t",
           "\x01",
           "\x7F",
           "\xC2\x85",
           "\xC3\xA9",
           "\xCE\xB1",
           "\xD0\x96\xD0\xB8\xD1\x8F\xD0\x96\xD0\xB8\xD1\x8F",
           "\xE2\x80\x8B",
           "\xE6\x97\xA5",
           "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E\xE4\xB8\xAD",
           "\xEF\xBF\xBD",
           "e\xCC\x81",
           "\xCC\x88",
           "\xE6\x97\xA5\xCC\x81",
           "\xF0\x9F\x98\x80",
           "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD",
           "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB",
           "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnop"};
    for (const auto advance : {Monospace, Proportional, Uneven, Large}) {
        const auto pages = std::make_shared<const TestAdvances>(advance);
        for (const int columns : {4, 5, 7, 12, 20, 33}) {
            SCOPED_TRACE("font "
                         + std::to_string(advance == Monospace      ? 0
                                          : advance == Proportional ? 1
                                          : advance == Uneven       ? 2
                                                                    : 3)
                         + ", columns " + std::to_string(columns));
            const WrapMetrics metrics = Utf8Metrics(advance, pages, columns);
            TextDocument document(core::TextFormat{});
            WrapLayout layout(document);
            layout.SetMetrics(metrics);
            ASSERT_TRUE(layout.ByCodePoint());

            ExpectBreaksAsScanned(layout, pieces, columns);
        }
    }
}

// Another font, or other ASCII advances with the same font (so other caps past ASCII): the
// counting adds up the new advances, as the scan does.
TEST(WrapLayout, CountedBreaksFollowAFontChange)
{
    const std::vector<std::string> pieces = {"a",
                                             "W",
                                             " ",
                                             "\t",
                                             "\xC3\xA9",
                                             "\xD0\x96\xD0\xB8\xD1\x8F",
                                             "\xE6\x97\xA5\xE6\x9C\xAC",
                                             "e\xCC\x81",
                                             "\xF0\x9F\x98\x80",
                                             "abcdefghijklmnop"};
    TextDocument document(core::TextFormat{});
    WrapLayout layout(document);
    const auto monospace = std::make_shared<const TestAdvances>(Monospace);
    const auto proportional = std::make_shared<const TestAdvances>(Proportional);
    WrapMetrics metrics = Utf8Metrics(Monospace, monospace, 12);
    layout.SetMetrics(metrics);
    ExpectBreaksAsScanned(layout, pieces, 12);
    metrics = Utf8Metrics(Proportional, proportional, 12);
    layout.SetMetrics(metrics);
    ExpectBreaksAsScanned(layout, pieces, 12);
    for (std::size_t c = 0x20; c < 0x7F; ++c)
        metrics.advances[c] = metrics.advances[c] / 3 + 1;
    layout.SetMetrics(metrics);
    ExpectBreaksAsScanned(layout, pieces, 12);
}

// The format of a document in UTF-8 or in Windows-1252, whose layout then measures bytes.
core::TextFormat EncodedIn(bool utf8, WrapMetrics &metrics)
{
    core::TextFormat format;
    if (!utf8) {
        metrics.codePoints = nullptr;
        format.encoding = core::TextEncoding::Windows1252;
    }
    return format;
}

// Control characters shown as boxes two columns wide, as the view's fixed fonts show them: a
// line of printable characters alone is still counted in columns, and must break where the
// scan breaks it, in either encoding.
TEST(WrapLayout, AFixedFontWithWideControlBoxesCountsWhereTheScanBreaks)
{
    const std::vector<std::string> ascii = {"a",
                                            "W",
                                            " ",
                                            "   ",
                                            "word",
                                            "\t",
                                            "\x01",
                                            "\x7F",
                                            "abcdefghijklmnopqrstuvwxyz0123456789abcdefghijklmnop"};
    std::vector<std::string> utf8Pieces = ascii;
    utf8Pieces.insert(utf8Pieces.end(), {"\xC3\xA9", "\xE6\x97\xA5"});
    std::vector<std::string> windows1252 = ascii;
    windows1252.insert(windows1252.end(), {"\xE9", "\x81", "\xA0"});
    const auto pages = std::make_shared<const TestAdvances>(Monospace);
    for (const bool utf8 : {false, true}) {
        for (const int columns : {4, 5, 7, 12, 20, 33}) {
            SCOPED_TRACE(std::string(utf8 ? "UTF-8" : "Windows-1252") + ", columns "
                         + std::to_string(columns));
            WrapMetrics metrics = Utf8Metrics(Monospace, pages, columns);
            for (const unsigned char c : {0x01, 0x02, 0x1F, 0x7F, 0x81, 0x8D})
                metrics.advances[c] = 2 * kColumn;
            TextDocument document(EncodedIn(utf8, metrics));
            WrapLayout layout(document);
            layout.SetMetrics(metrics);
            ASSERT_EQ(layout.ByCodePoint(), utf8);
            ExpectBreaksAsScanned(layout, utf8 ? utf8Pieces : windows1252, columns);
        }
    }
}

// A document whose census rules out boxes is wrapped without a look at each line's bytes, in
// columns or bounded by its widest character: its rows must be those the scan gives line by
// line, in texts of every census, fixed and proportional, in either encoding.
TEST(WrapLayout, WhatTheCensusSparesBreaksWhereTheScanBreaks)
{
    struct Text
    {
        const char *name;
        std::vector<std::string> pieces;
    };
    const Text texts[] = {
        {"printable ASCII", {"a", "W", " ", "word", "~"}},
        {"past ASCII", {"a", " ", "word", "\xC3\xA9", "\xE9", "\xE6\x97\xA5", "\x80"}},
        {"a tab", {"a", " ", "word", "\t"}},
        {"a control", {"a", " ", "word", "\x01"}},
        {"unassigned in Windows-1252", {"a", " ", "word", "\x81", "\xE9"}},
    };
    const auto pages = std::make_shared<const TestAdvances>(Monospace);
    const auto proportional = std::make_shared<const TestAdvances>(Proportional);
    for (const Text &text : texts) {
        std::mt19937 random(3);
        std::string bytes;
        for (int line = 0; line < 300; ++line) {
            for (std::size_t n = random() % 40; n > 0; --n)
                bytes += text.pieces[random() % text.pieces.size()];
            bytes += line % 7 == 0 ? "\r\n" : "\n";
        }
        for (const bool utf8 : {false, true}) {
            if (utf8 && !core::IsValidUtf8(bytes))
                continue;
            for (const int font : {0, 1, 2}) {
                SCOPED_TRACE(std::string(text.name) + (utf8 ? ", UTF-8" : ", Windows-1252")
                             + ", font " + std::to_string(font));
                WrapMetrics metrics = Utf8Metrics(
                    font == 2 ? Proportional : Monospace, font == 2 ? proportional : pages, 13);
                // Boxes two columns wide; in font 1 a character past ASCII is too.
                for (const unsigned char c : {0x01, 0x7F, 0x81})
                    metrics.advances[c] = 2 * kColumn;
                if (font == 1)
                    metrics.advances[0xE9] = 2 * kColumn;
                const core::TextFormat format = EncodedIn(utf8, metrics);
                TextDocument document(format);
                WrapLayout layout(document);
                document.SetEditHandler([&](const core::TextEdit &edit) { layout.OnEdit(edit); });
                document.Load(std::string(bytes), format);
                layout.SetMetrics(metrics);
                layout.WrapAll();
                std::vector<std::size_t> scanned;
                for (std::size_t line = 0; line < document.LineCount(); ++line) {
                    const std::size_t end = document.LineEnd(line);
                    std::size_t start = document.LineStart(line);
                    do {
                        scanned.push_back(start);
                        start += layout.ScannedBreak(document.Range(start, end - start), true);
                    } while (start < end);
                }
                std::vector<std::size_t> rows;
                for (std::size_t k = 0; k < layout.VisualLineCount(); ++k)
                    rows.push_back(layout.VisualLineStart(k));
                EXPECT_EQ(rows, scanned);
                EXPECT_GT(rows.size(), document.LineCount() + document.LineCount() / 2);
            }
        }
    }
}

} // namespace
