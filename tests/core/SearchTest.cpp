// Find, count and replace: positions, SearchStart, notices, and the two endless-loop cases (a
// replacement holding the search text, an empty search text).
#include "core/Search.h"
#include "core/MemoryEditBuffer.h"

#include <gtest/gtest.h>

namespace {

using core::MemoryEditBuffer;
using core::SearchNotice;

// A document with the Change and focus counts the commands leave behind.
struct Document
{
    // The handler is installed in the body, once both members exist, so setting the initial text
    // is not counted. It captures this, so a Document must stay where it was built: a copy's
    // handler would go on counting in the original.
    explicit Document(const std::string &text)
        : buffer(text)
    {
        buffer.SetChangeHandler([this] { ++changes; });
    }
    // Tests pass this one buffer for both pointer parameters of the search functions, so text,
    // selection and focus requests can be read back from a single object.
    MemoryEditBuffer buffer;
    int changes = 0;
};

TEST(FindPositionTest, FirstExactOccurrenceAtOrAfterStart)
{
    struct Row
    {
        std::int32_t start;
        std::string text;
        std::string pattern;
        std::int32_t expected;
    };
    // Positions count from 1 and 0 means not found. "an" stands at 2 and 4 in "banana", so a
    // search from 3 gives 4 and one from 5 gives 0. A start on the last character still finds it
    // (6 gives 6); one step further finds nothing.
    const Row rows[] = {
        {1, "banana", "an", 2},
        {3, "banana", "an", 4},
        {5, "banana", "an", 0},
        {6, "banana", "a", 6},
        {7, "banana", "a", 0},  // start past the end
        {99, "banana", "a", 0}, // far past the end
        {0, "banana", "b", 1},  // below 1 counts as 1
        {1, "banana", "A", 0},  // exact comparison
        {1, "banana", "", 0},   // an empty pattern finds nothing
        {1, "", "a", 0},
        {1, "ab\r\ncd", "b\r\nc", 2}, // across a line break
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.text + " / " + row.pattern + " from " + std::to_string(row.start));
        EXPECT_EQ(core::FindPosition(row.start, row.text, row.pattern), row.expected);
    }
}

TEST(CountOccurrencesTest, CountsOverlappingOccurrencesOverTheWholeText)
{
    struct Row
    {
        std::string search;
        std::string text;
        bool caseSensitive;
        std::int32_t expected;
    };
    // Occurrences may overlap: "aa" begins at the first, second and third byte of "aaaa", hence 3.
    // The escapes are single Windows-1252 bytes, and folding maps one byte to one byte, so "SS" is
    // not taken for ß and that row counts 1.
    const Row rows[] = {
        {"aa", "aaaa", true, 3},
        {"aa", "aaa", true, 2},
        {"Abc", "aBC abc ABC Abc", false, 4},
        {"Abc", "aBC abc ABC Abc", true, 1},
        {"\x9A", "\x8A\x9A", false, 2}, // š and Š
        {"\xFF", "\x9F\xFF", false, 2}, // ÿ and Ÿ
        {"\xDF", "SS\xDF", false, 1},   // ß has no one-character upper case
        {"1-", "1-1-1", false, 2},      // nothing to fold
        {"", "aaa", false, 0},          // empty search text
        {"", "", true, 0},
        {"a", "", true, 0},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.search + " in " + row.text);
        EXPECT_EQ(core::CountOccurrences(row.search, row.text, row.caseSensitive), row.expected);
    }
}

TEST(CountOccurrencesTest, LeavesTheCallersTextsAlone)
{
    // Counted without regard to case, since that is the mode that needs folding: folding in the
    // caller's strings instead of in copies would show in the two comparisons below.
    const std::string search = "Ab";
    const std::string text = "aB ab";
    EXPECT_EQ(core::CountOccurrences(search, text, false), 2);
    EXPECT_EQ(search, "Ab");
    EXPECT_EQ(text, "aB ab");
}

// One call of FindNext or ReplaceNext and what it leaves behind.
struct Step
{
    // The whole text after the call, so an unexpected edit elsewhere shows too.
    std::string text;
    // Counts from 0, unlike searchStart: an occurrence at position 1 has selStart 0.
    std::size_t selStart;
    std::size_t selLength;
    // The value the call leaves for the next one, not the one it was given.
    std::int32_t searchStart;
    // False means that the call returned no notice at all.
    bool notFound;
};

// Runs the same call once per step on one buffer, so each step starts from the text, selection and
// search start the one before it left. A wrong early step therefore tends to make the later ones
// fail as well; look at the lowest call number in the trace first.
void ExpectSteps(
    const std::string &initial,
    const std::function<std::optional<SearchNotice>(MemoryEditBuffer &, std::int32_t &)> &call,
    std::int32_t searchStart,
    const std::vector<Step> &steps)
{
    Document document(initial);
    for (std::size_t i = 0; i < steps.size(); ++i) {
        SCOPED_TRACE("call " + std::to_string(i + 1));
        // The call advances searchStart through its reference parameter. It is this function's own
        // copy, which carries the position from one round to the next.
        const auto notice = call(document.buffer, searchStart);
        EXPECT_EQ(document.buffer.Text(), steps[i].text);
        EXPECT_EQ(document.buffer.SelStart(), steps[i].selStart);
        EXPECT_EQ(document.buffer.SelLength(), steps[i].selLength);
        EXPECT_EQ(searchStart, steps[i].searchStart);
        if (steps[i].notFound)
            EXPECT_EQ(notice, core::NotFoundNotice());
        else
            EXPECT_EQ(notice, std::nullopt);
    }
}

TEST(FindNextTest, StepsThroughOverlappingOccurrencesThenStartsOver)
{
    // The next search begins one past the start of the occurrence, not past its end; that is what
    // finds the overlap. "aa" found at 1 leaves 2, found at 2 leaves 3, and from 3 nothing fits,
    // so the call gives the notice and sets the start back to 1. It does not wrap within that
    // call: only the fourth call selects the first occurrence again.
    ExpectSteps("aaa",
                [](MemoryEditBuffer &buffer, std::int32_t &start) {
                    return core::FindNext(&buffer, &buffer, "aa", true, start);
                },
                1,
                {{"aaa", 0, 2, 2, false},
                 {"aaa", 1, 2, 3, false},
                 {"aaa", 1, 2, 1, true}, // selection left alone
                 {"aaa", 0, 2, 2, false}});
}

TEST(FindNextTest, SelectsAndFocusesTheOccurrence)
{
    Document document("xx aBC");
    std::int32_t start = 1;
    EXPECT_EQ(core::FindNext(&document.buffer, &document.buffer, "Abc", false, start),
              std::nullopt);
    // The selection shows the document's own spelling, not that of the search text.
    EXPECT_EQ(document.buffer.SelText(), "aBC");
    EXPECT_EQ(document.buffer.FocusRequests(), 1);
    // Selecting is not an edit, so the Change count stays at 0.
    EXPECT_EQ(document.changes, 0);
    // The occurrence begins at position 4, and the next search starts one further on.
    EXPECT_EQ(start, 5);
}

TEST(FindNextTest, NotFoundLeavesTheDocumentAlone)
{
    struct Row
    {
        std::string search;
        bool caseSensitive;
        std::int32_t start;
    };
    // The row starting at 9 does contain the search text, at position 1. A start past the end
    // still reports not found rather than wrapping at once; the reset to 1 lets the following call
    // find it.
    const Row rows[] = {
        {"Abc", true, 1},  // only in another case
        {"abc", false, 9}, // start beyond the end
        {"", false, 1},    // empty search text
        {"", true, 2},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.search + " from " + std::to_string(row.start));
        Document document("abc");
        // A caret away from 0 makes a stray move to the beginning visible.
        document.buffer.SetSelStart(1);
        std::int32_t start = row.start;
        EXPECT_EQ(core::FindNext(
                      &document.buffer, &document.buffer, row.search, row.caseSensitive, start),
                  core::NotFoundNotice());
        EXPECT_EQ(start, 1);
        EXPECT_EQ(document.buffer.SelStart(), 1u);
        EXPECT_EQ(document.buffer.FocusRequests(), 0);
    }
}

TEST(ReplaceNextTest, ReplacesOneOccurrencePerCall)
{
    // The caret goes to the end of the replacement, while the search start goes one past where the
    // occurrence began. The second "cat" is at position 5, so the caret ends at offset 4 + 3 = 7
    // and the start at 6. The third call finds nothing and leaves the caret at 7.
    ExpectSteps(
        "cat cat",
        [](MemoryEditBuffer &buffer, std::int32_t &start) {
            return core::ReplaceNext(&buffer, &buffer, "cat", "dog", true, start);
        },
        1,
        {{"dog cat", 3, 0, 2, false}, {"dog dog", 7, 0, 6, false}, {"dog dog", 7, 0, 1, true}});
}

TEST(ReplaceNextTest, EmptySearchTextReplacesNothing)
{
    Document document("abc");
    // Starting at 2 makes the reset to 1 visible; a start of 1 could not tell a reset from no
    // change.
    std::int32_t start = 2;
    EXPECT_EQ(core::ReplaceNext(&document.buffer, &document.buffer, "", "x", false, start),
              core::NotFoundNotice());
    EXPECT_EQ(document.buffer.Text(), "abc");
    EXPECT_EQ(start, 1);
    EXPECT_EQ(document.changes, 0);
}

TEST(NoActiveDocumentTest, NothingHappensAndSearchStartIsKept)
{
    // Without a document the result is no notice, not the not-found notice, and the start is not
    // reset. Both differ from a search that fails in an open document.
    std::int32_t start = 4;
    EXPECT_EQ(core::FindNext(nullptr, nullptr, "a", true, start), std::nullopt);
    EXPECT_EQ(core::ReplaceNext(nullptr, nullptr, "a", "b", true, start), std::nullopt);
    EXPECT_EQ(core::ReplaceAll(nullptr, nullptr, "a", "b", true, start, 3), std::nullopt);
    EXPECT_EQ(start, 4);
}

TEST(ReplaceAllTest, ReplacesFromSearchStartInOneChange)
{
    struct Row
    {
        std::string text;
        std::string search;
        std::string replacement;
        bool caseSensitive;
        std::int32_t start;
        std::string expected;
        std::size_t caret;
    };
    // The caret ends after the last replacement. In "xxxx" the first x is deleted and the search
    // resumes at 2 of "xxx"; deleting there leaves "xx" with the caret at 1, and position 3 is
    // past the end. In the last row one replacement turns "aaa" into "aaaa": the "aa" at 2 lies
    // inside it and is passed over, and the "aa" at 3, which runs past it, is not replaced either,
    // so the caret stays at 3.
    const Row rows[] = {
        {"banana", "a", "b", true, 1, "bbnbnb", 6},
        {"xxxx", "x", "", true, 1, "xx", 1},        // each pass resumes one past the deletion
        {"aa", "a", "ab", true, 1, "abab", 4},      // resumes on the b just inserted
        {"aa", "a", "A", false, 1, "AA", 2},        // replacement never case-mapped
        {"banana", "a", "o", true, 3, "banono", 6}, // occurrences before the start stay
        {"ab ab", "AB", "x", false, 1, "x x", 3},
        {"aaa", "aa", "b", true, 1, "ba", 1},   // the first replacement used up the second
        {"abb", "ab", "xa", true, 1, "xxa", 3}, // begins inside the replacement, runs past it
        {"ab\r\nab", "b\r\na", "-", true, 1, "a-b", 2},
        // A replacement that re-creates the search text: wholly inside the last replacement
        // is not replaced again, so the call ends.
        {"aaaa", "a", "ba", true, 1, "babababa", 8},
        {"aa", "a", "aa", true, 1, "aaaa", 4},
        {"aA", "a", "Xa", false, 1, "XaXa", 4},
        {"aaa", "aa", "aaa", true, 1, "aaaa", 3},
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(row.search + " by " + row.replacement + " in " + row.text);
        Document document(row.text);
        std::int32_t start = row.start;
        // The 7 is the caller's count and is only repeated in the notice. It matches no row's
        // number of replacements, so a count worked out by ReplaceAll itself would fail here.
        EXPECT_EQ(core::ReplaceAll(&document.buffer,
                                   &document.buffer,
                                   row.search,
                                   row.replacement,
                                   row.caseSensitive,
                                   start,
                                   7),
                  core::FinishedNotice(7));
        EXPECT_EQ(document.buffer.Text(), row.expected);
        EXPECT_EQ(document.buffer.SelStart(), row.caret);
        EXPECT_EQ(document.buffer.SelLength(), 0u);
        EXPECT_EQ(start, 1);
        // However many replacements a row needs, four for "aaaa", the buffer reports a single
        // change.
        EXPECT_EQ(document.changes, 1);
        EXPECT_EQ(document.buffer.FocusRequests(), 1);
    }
}

TEST(ReplaceAllTest, NothingToReplaceStillFinishes)
{
    struct Row
    {
        std::string search;
        std::int32_t start;
    };
    // Three ways to have nothing to do: a start one past the six characters, a text that does not
    // occur, and an empty search text.
    const Row rows[] = {{"a", 7}, {"z", 1}, {"", 1}};
    for (const Row &row : rows) {
        SCOPED_TRACE(row.search + " from " + std::to_string(row.start));
        Document document("banana");
        // Selecting one character in the middle shows that neither the caret nor the selection
        // length is touched when nothing is replaced.
        document.buffer.SetSelStart(2);
        document.buffer.SetSelLength(1);
        std::int32_t start = row.start;
        // Unlike FindNext and ReplaceNext, this gives the finished notice even without a match,
        // again with the number passed in.
        EXPECT_EQ(
            core::ReplaceAll(&document.buffer, &document.buffer, row.search, "x", true, start, 3),
            core::FinishedNotice(3));
        EXPECT_EQ(document.buffer.Text(), "banana");
        EXPECT_EQ(document.buffer.SelStart(), 2u);
        EXPECT_EQ(document.buffer.SelLength(), 1u);
        EXPECT_EQ(start, 1);
        EXPECT_EQ(document.changes, 0);
    }
}

TEST(SearchNoticeTest, ExactTextsTitlesAndStyles)
{
    // Compares text, title and style number together, so a changed character or full stop in the
    // wording fails here.
    EXPECT_EQ(core::NotFoundNotice(),
              (SearchNotice{"No more instances found. The cursor will return to the beginning.",
                            "Not Found",
                            48}));
    EXPECT_EQ(core::FinishedNotice(3),
              (SearchNotice{"All (3) instances replaced.", "Finished", 64}));
    // Zero gets no wording of its own.
    EXPECT_EQ(core::FinishedNotice(0).text, "All (0) instances replaced.");
}

} // namespace
