// The Word/Character Count dialog: counted once, when it opens, in the document active then.
#include "DialogFixture.h"
#include "shell/ToolDialogCommands.h"

namespace {

// Each test opens the dialog through ShowCount and compares its two number labels, as a pair, with
// the expected texts. Opening a closed dialog takes the numbers from the active document; calling
// ShowCount while it is open leaves them alone, so a test that wants new numbers must press cmdOK
// first.
class frmCountTest : public DialogFixture
{
protected:
    std::pair<QString, QString> Shown() const
    {
        return {LabelText("frmCount", "lblChar"), LabelText("frmCount", "lblWords")};
    }
    static std::pair<QString, QString> Counts(const char *characters, const char *words)
    {
        return {characters, words};
    }
};

TEST_F(frmCountTest, CountsTheWholeTextOfTheActiveDocument)
{
    const struct
    {
        std::string text;
        const char *characters;
        // The word numbers fit the characters divided by five and rounded up, not the spaces: 5
        // gives 1, 6 gives 2 and 10 gives 2. A line break counts as two characters.
        const char *words;
    } cases[]{
        {"ab\r\nc", "5", "1"}, {"", "0", "0"}, {"abcdef", "6", "2"}, {"abcdefghij", "10", "2"}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.text);
        NewDocumentWith(row.text);
        ActiveBox().Document().SetSelLength(1); // a selection does not narrow the count
        shell::ShowCount(*workspace);
        EXPECT_EQ(Shown(), Counts(row.characters, row.words));
        Click("frmCount", "cmdOK");
        EXPECT_EQ(Dialog("frmCount"), nullptr);
    }
}

TEST_F(frmCountTest, NumbersStayUntilItIsOpenedAgain)
{
    documents::frmChild *first = NewDocumentWith("abcd");
    shell::ShowCount(*workspace);
    ActiveBox().Document().SetSelText("more text");
    NewDocumentWith("a much longer document");
    shell::ShowCount(*workspace);
    // Still the 4 characters of "abcd", though the text has grown and another document is active.
    EXPECT_EQ(Shown(), Counts("4", "1"));

    Click("frmCount", "cmdOK");
    Activate(first);
    shell::ShowCount(*workspace);
    // "more text" went in before "abcd" without replacing it: 9 + 4 = 13 characters, and 13 / 5
    // rounded up is 3.
    EXPECT_EQ(Shown(), Counts("13", "3"));
}

TEST_F(frmCountTest, WithoutActiveDocumentShowsNothingCounted)
{
    shell::ShowCount(*workspace);
    EXPECT_EQ(Shown(), Counts("0", "0"));
}

} // namespace
