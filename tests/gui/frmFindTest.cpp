// The Find dialog: Next over the active document from the position the dialog keeps, Reset,
// the keys of its search box, and what survives showing it again or closing it.
#include "DialogFixture.h"
#include "dialogs/MultiLineTextBox.h"
#include "shell/ToolDialogCommands.h"

#include <QRadioButton>
#include <QTest>

namespace {

// Searches are driven through the dialog's own controls, and three things are compared afterwards:
// the document's selection, the position label and the recorded messages. The position belongs to
// the dialog, not to a document: a hit moves it just past the hit's first character, a miss sets
// it back to 1, and edits or a change of document leave it alone. The label counts from 1 while
// selections count from 0, so a hit at offset 4 shows "6". Messages are compared as text, title
// and a number joined by bars.
const char NotFound[]
    = "No more instances found. The cursor will return to the beginning.|Not Found|48";

class frmFindTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        shell::ShowFind(*workspace);
    }
    dialogs::MultiLineTextBox *Box() const
    {
        return Find<dialogs::MultiLineTextBox>("frmFind", "txtFind");
    }
    // Puts the search text in anew before each press. That does not move the position, so repeated
    // calls continue the search.
    void Next(const QString &text) const
    {
        Box()->SetText(text);
        Click("frmFind", "cmdNext");
    }
    QString Start() const { return LabelText("frmFind", "lblStart"); }
    std::pair<std::size_t, std::size_t> Selection() const
    {
        return {ActiveBox().Document().SelStart(), ActiveBox().Document().SelLength()};
    }
};

TEST_F(frmFindTest, NextSelectsEachOccurrenceInTurnThenStartsOverWithTheNotice)
{
    NewDocumentWith("aaa");
    Next("aa");
    // The hit at offset 0 is character 1, so the next search starts at 2, inside this hit. That is
    // why the overlapping "aa" at offset 1 is found next.
    EXPECT_EQ(Selection(), std::make_pair(std::size_t{0}, std::size_t{2}));
    EXPECT_EQ(Start(), "2");
    Next("aa");
    EXPECT_EQ(Selection(), std::make_pair(std::size_t{1}, std::size_t{2}));
    EXPECT_EQ(Start(), "3");
    Next("aa");
    EXPECT_EQ(Messages(), std::vector<std::string>{NotFound});
    // A miss leaves the last hit selected; only the position returns to 1.
    EXPECT_EQ(Selection(), std::make_pair(std::size_t{1}, std::size_t{2}));
    EXPECT_EQ(Start(), "1");
    EXPECT_FALSE(workspace->ActiveDocument()->IsChanged());
}

TEST_F(frmFindTest, PositionIsKeptAcrossEditsANewSearchTextAndAnotherDocument)
{
    documents::frmChild *first = NewDocumentWith("one two one two");
    Next("two");
    EXPECT_EQ(Start(), "6");

    // An edit before the hit moves the text, not the position.
    ActiveBox().Document().SetSelStart(0);
    ActiveBox().Document().SetSelText("xxxx");
    EXPECT_EQ(Start(), "6");
    Next("one"); // "xxxxone two one two": the first "one" lies before position 6
    // Position 6 is offset 5. The first "one" starts at offset 4 and is passed over; the second is
    // at 12, which makes the position 14.
    EXPECT_EQ(Selection(), std::make_pair(std::size_t{12}, std::size_t{3}));
    EXPECT_EQ(Start(), "14");

    NewDocumentWith("two two two two two");
    Next("two");
    // Position 14 is offset 13, so the hits at 0, 4, 8 and 12 are skipped in a document never
    // searched before. The position becomes 18.
    EXPECT_EQ(Selection(), std::make_pair(std::size_t{16}, std::size_t{3}));
    Activate(first);
    // The last "two" here starts at offset 16, one before the offset 17 that position 18 stands
    // for, so the search misses.
    Next("two");
    EXPECT_EQ(Messages(), std::vector<std::string>{NotFound});
    EXPECT_EQ(workspace->ActiveDocument(), first);
}

TEST_F(frmFindTest, CaseOptionDecidesAndResetKeepsIt)
{
    NewDocumentWith("aBC Abc");
    Next("Abc");
    EXPECT_EQ(Selection(), std::make_pair(std::size_t{4}, std::size_t{3}));

    // Chosen before the Reset, so that the checks below can tell an option that is kept from one
    // set back to optTrue.
    Find<QRadioButton>("frmFind", "optFalse")->click();
    Click("frmFind", "cmdReset");
    EXPECT_EQ(Box()->Text(), "");
    EXPECT_EQ(Start(), "1");
    EXPECT_TRUE(Find<QRadioButton>("frmFind", "optFalse")->isChecked());
    EXPECT_FALSE(Find<QRadioButton>("frmFind", "optTrue")->isChecked());
    EXPECT_EQ(Dialog("frmFind")->focusWidget(), Box());
    Next("Abc");
    // Without regard to case "aBC" matches at offset 0, which also shows that the search really
    // began at 1 again.
    EXPECT_EQ(Selection(), std::make_pair(std::size_t{0}, std::size_t{3}));
}

TEST_F(frmFindTest, WithoutActiveDocumentNextDoesNothing)
{
    documents::frmChild *document = NewDocumentWith("a b");
    Next("b");
    document->close();
    Next("b");
    EXPECT_TRUE(system.messages.empty());
    // The hit at offset 2 had set the position to 4. A miss would have set it to 1 and shown the
    // notice, so no search took place.
    EXPECT_EQ(Start(), "4");
}

TEST_F(frmFindTest, EnterRunsNextAndCtrlEnterPutsALineBreakIntoTheSearch)
{
    NewDocumentWith("ab\r\ncd");
    QTest::keyClicks(Box(), "b");
    QTest::keyClick(Box(), Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(Box(), "c");
    EXPECT_EQ(Box()->Text(), "b\r\nc");
    QTest::keyClick(Box(), Qt::Key_Return);
    // The line break typed with Ctrl+Enter is the two characters "\r\n", which makes the hit 4
    // long.
    EXPECT_EQ(Selection(), std::make_pair(std::size_t{1}, std::size_t{4}));
    // Plain Enter must not add a line break of its own to the search text.
    EXPECT_EQ(Box()->Text(), "b\r\nc");
}

TEST_F(frmFindTest, ShowingAgainKeepsEverything)
{
    NewDocumentWith("a a");
    Find<QRadioButton>("frmFind", "optFalse")->click();
    Next("a");
    QWidget *dialog = Dialog("frmFind");
    shell::ShowFind(*workspace);
    // The same widget, not a new one filled in alike.
    EXPECT_EQ(Dialog("frmFind"), dialog);
    EXPECT_EQ(Box()->Text(), "a");
    EXPECT_EQ(Start(), "2");
    EXPECT_TRUE(Find<QRadioButton>("frmFind", "optFalse")->isChecked());
}

TEST_F(frmFindTest, ReopeningAfterCancelStartsAfresh)
{
    NewDocumentWith("a a");
    Find<QRadioButton>("frmFind", "optFalse")->click();
    Next("a");
    Click("frmFind", "cmdCancel");
    EXPECT_EQ(Dialog("frmFind"), nullptr);

    shell::ShowFind(*workspace);
    EXPECT_EQ(Box()->Text(), "");
    EXPECT_EQ(Start(), "1");
    EXPECT_TRUE(Find<QRadioButton>("frmFind", "optTrue")->isChecked());
    Next("a");
    // With the old position of 2 the search would have found the second "a", at offset 2.
    EXPECT_EQ(Selection(), std::make_pair(std::size_t{0}, std::size_t{1}));
}

} // namespace
