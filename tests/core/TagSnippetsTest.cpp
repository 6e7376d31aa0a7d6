// The HTML toolbar's snippets and their insertion around the selection.
#include "core/TagSnippets.h"
#include "core/MemoryEditBuffer.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// Returns a reference that outlives the local snippets, so TagSnippets() has to hand out a view of
// a lasting table; a container returned by value would leave the reference dangling.
const core::TagSnippet &Snippet(std::string_view button)
{
    const auto snippets = core::TagSnippets();
    const auto found = std::find_if(
        snippets.begin(), snippets.end(), [button](const auto &s) { return s.Button == button; });
    EXPECT_NE(found, snippets.end()) << button;
    return *found;
}

TEST(TagSnippetsTest, EighteenButtonsInToolbarOrder)
{
    const auto snippets = core::TagSnippets();
    // An assertion that ends the test, because front() and back() below need a table that is not
    // empty.
    ASSERT_EQ(snippets.size(), 18u);
    EXPECT_EQ(snippets.front().Button, "cmdHTML");
    EXPECT_EQ(snippets.back().Button, "cmdImage");
    // One snippet drops the selection instead of wrapping it; the cmdImage row in the next test
    // shows this, where the selected "pic" disappears.
    EXPECT_EQ(std::count_if(
                  snippets.begin(), snippets.end(), [](const auto &s) { return s.KeepsSelection; }),
              17);
    // The caption is not the inserted text: this one has a space between the tags, and the
    // insertion is "<UL></UL>".
    EXPECT_EQ(Snippet("cmdUL").Caption, "<UL> </UL>");
    EXPECT_EQ(Snippet("cmdLINK").Caption, "Link");
}

TEST(InsertTagSnippetTest, WrapsOrReplacesTheSelection)
{
    struct Row
    {
        const char *button;
        std::string text;
        std::size_t selStart;
        std::size_t selLength;
        std::string expected;
        std::size_t caret;
    };
    // The caret goes behind everything inserted, also when nothing was selected: it lands after
    // the closing tag, not between the tags. For cmdH1 at offset 1 that is 1 + 4 + 5 = 10. For
    // cmdLINK it is 11 for the opening tag, 4 for "here" and 4 for the closing tag, 19 together.
    // cmdLI has no closing tag, so its caret follows the item.
    const Row rows[] = {
        {"cmdB", "Hello", 0, 5, "<B>Hello</B>", 12},
        {"cmdH1", "ab", 1, 0, "a<H1></H1>b", 10},
        {"cmdCENTER", "", 0, 0, "<CENTER></CENTER>", 17},
        {"cmdUL", "", 0, 0, "<UL></UL>", 9},
        {"cmdLI", "item", 0, 4, "<LI>item", 8},
        {"cmdLI", "", 0, 0, "<LI>", 4},
        {"cmdLINK", "here", 0, 4, "<A HREF=\"\">here</A>", 19},
        {"cmdFONT", "", 0, 0, "<FONT SIZE=0 COLOR=\"\" FACE=\"\"></FONT>", 37},
        {"cmdImage", "xpicy", 1, 3, "x<IMG SRC=\"\" BORDER=0>y", 22},
        {"cmdImage", "", 0, 0, "<IMG SRC=\"\" BORDER=0>", 21},
        {"cmdP", "a\r\nb", 0, 4, "<P>a\r\nb</P>", 11},
        {"cmdB", "<B>x</B>", 0, 8, "<B><B>x</B></B>", 15}, // existing tags are wrapped again
    };
    for (const Row &row : rows) {
        SCOPED_TRACE(std::string(row.button) + " on " + row.text);
        core::MemoryEditBuffer document(row.text);
        int changes = 0;
        document.SetChangeHandler([&changes] { ++changes; });
        document.SetSelStart(row.selStart);
        document.SetSelLength(row.selLength);
        // The 2 is the number of open windows; with 1 the call does nothing, as the next test
        // shows.
        core::InsertTagSnippet(Snippet(row.button), 2, &document, &document);
        EXPECT_EQ(document.Text(), row.expected);
        EXPECT_EQ(document.SelStart(), row.caret);
        EXPECT_EQ(document.SelLength(), 0u);
        // Opening tag, selection and closing tag must reach the buffer as one edit; inserting them
        // one by one would count more changes.
        EXPECT_EQ(changes, 1);
        EXPECT_EQ(document.FocusRequests(), 1);
    }
}

TEST(InsertTagSnippetTest, GuardsOnWindowsAndActiveDocument)
{
    core::MemoryEditBuffer document("Hello");
    document.SetSelStart(0);
    document.SetSelLength(5);
    core::InsertTagSnippet(Snippet("cmdB"), 1, &document, &document); // only the main window open
    EXPECT_EQ(document.Text(), "Hello");
    EXPECT_EQ(document.SelLength(), 5u);
    EXPECT_EQ(document.FocusRequests(), 0);
    // Two windows pass the first guard, so the null document is what has to stop this call.
    core::InsertTagSnippet(Snippet("cmdB"), 2, nullptr, nullptr); // a tool dialog, no document
}

} // namespace
