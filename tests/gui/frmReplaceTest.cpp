// The Replace dialog: the count before every replace, its "Not Found." message, the engine's
// notices, and the position and count it keeps, over scripted sequences of presses.
#include "DialogFixture.h"
#include "dialogs/MultiLineTextBox.h"
#include "shell/ToolDialogCommands.h"

#include <QRadioButton>

namespace {

// Messages are compared as text, title and a number joined by bars. This one comes from the count
// before a replace finding nothing; its title ends in a full stop, which the engine's notice below
// lacks, so the two cannot be mistaken for each other.
const std::string Absent = "The target string does not occur in the text.|Not Found.|48";
// Shown when the count finds the text but the search from the kept position does not, because the
// occurrence lies before it.
const std::string EngineNotFound
    = "No more instances found. The cursor will return to the beginning.|Not Found|48";
// The number is the count taken before replacing, not the replacements made: "aa" in "aaa" reports
// 2 although only one replacement fits.
std::string Finished(int count)
{
    return "All (" + std::to_string(count) + ") instances replaced.|Finished|64";
}

struct Press
{
    const char *button;
    QString find;
    QString replacement;
};

struct ReplaceCase
{
    const char *name;
    std::string text;
    // False clicks optFalse before the first press; true clicks nothing, so those rows rest on the
    // option the dialog starts with.
    bool caseSensitive;
    std::vector<Press> presses;
    std::string result;
    // Everything shown over the whole sequence, in order, so one notice too many fails the row.
    std::vector<std::string> messages;
    // The kept position counts from 1 and ends one past the start of the last match: replacing the
    // second "cat" of "cat cat", at 5, leaves 6.
    QString lblPos;
    QString lblOcc;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const ReplaceCase &row, std::ostream *out)
{
    *out << row.name;
}

class frmReplaceTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        shell::ShowReplace(*workspace);
    }
    dialogs::MultiLineTextBox *Box(const char *name) const
    {
        return Find<dialogs::MultiLineTextBox>("frmReplace", name);
    }
    // Fills both boxes anew before every press, even with unchanged text, so the sequences also
    // prove that setting the find text does not reset the position.
    void Do(const Press &press) const
    {
        Box("txtFind")->SetText(press.find);
        Box("txtReplace")->SetText(press.replacement);
        Click("frmReplace", press.button);
    }
};

class ReplaceSequenceTest : public frmReplaceTest, public ::testing::WithParamInterface<ReplaceCase>
{
};

TEST_P(ReplaceSequenceTest, CountsFirstThenReplaces)
{
    const ReplaceCase &sequence = GetParam();
    NewDocumentWith(sequence.text);
    if (!sequence.caseSensitive)
        Find<QRadioButton>("frmReplace", "optFalse")->click();
    for (const Press &press : sequence.presses)
        Do(press);
    EXPECT_EQ(ActiveBox().Document().Text(), sequence.result);
    EXPECT_EQ(Messages(), sequence.messages);
    EXPECT_EQ(LabelText("frmReplace", "lblPos"), sequence.lblPos);
    EXPECT_EQ(LabelText("frmReplace", "lblOcc"), sequence.lblOcc);
}

const char Next[] = "cmdReplaceNext";
const char All[] = "cmdReplaceAll";

// In "cat dog", replacing "dog" at 5 moves the position to 6. Next for "cat" then only gives the
// engine's notice and starts over, and a further Next replaces it at 1 and leaves 2. All from 6
// instead replaces nothing, still reports the 1 counted, and sets the position back to 1.
INSTANTIATE_TEST_SUITE_P(
    Presses,
    ReplaceSequenceTest,
    ::testing::Values(
        ReplaceCase{"TwoReplacementsThenNoneLeft",
                    "cat cat",
                    true,
                    {{Next, "cat", "dog"}, {Next, "cat", "dog"}, {Next, "cat", "dog"}},
                    "dog dog",
                    {Absent},
                    "6",
                    "0"},
        ReplaceCase{"OccurrenceOnlyBeforeThePositionStartsOver",
                    "cat dog",
                    true,
                    {{Next, "dog", "pig"}, {Next, "cat", "cow"}, {Next, "cat", "cow"}},
                    "cow pig",
                    {EngineNotFound},
                    "2",
                    "1"},
        ReplaceCase{"AllAfterTwoNextReportsItsCount",
                    "cat cat cat",
                    true,
                    {{Next, "cat", "dog"}, {Next, "cat", "dog"}, {All, "cat", "dog"}},
                    "dog dog dog",
                    {Finished(1)},
                    "1",
                    "1"},
        ReplaceCase{"AllReportsTheOverlappingCount",
                    "aaa",
                    true,
                    {{All, "aa", "b"}},
                    "ba",
                    {Finished(2)},
                    "1",
                    "2"},
        ReplaceCase{"AllFromPastTheOnlyOccurrenceReplacesNothing",
                    "cat dog",
                    true,
                    {{Next, "dog", "pig"}, {All, "cat", "pig"}},
                    "cat pig",
                    {Finished(1)},
                    "1",
                    "1"},
        ReplaceCase{"AllWithoutRegardToCase",
                    "The theme",
                    false,
                    {{All, "the", "a"}},
                    "a ame",
                    {Finished(2)},
                    "1",
                    "2"},
        ReplaceCase{"AllOfAnAbsentTextKeepsThePosition",
                    "cat dog",
                    true,
                    {{Next, "dog", "pig"}, {All, "cow", "x"}},
                    "cat pig",
                    {Absent},
                    "6",
                    "0"}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(frmReplaceTest, ResetEntriesKeepsTheCountAndTheCaseOption)
{
    NewDocumentWith("cat cat");
    Find<QRadioButton>("frmReplace", "optFalse")->click();
    Do({Next, "CAT", "dog"});
    Click("frmReplace", "cmdReset");
    EXPECT_EQ(Box("txtFind")->Text(), "");
    EXPECT_EQ(Box("txtReplace")->Text(), "");
    // Reset does move the position: the press replaced the match at 1 and left 2, and the label is
    // back at 1 while the count stays.
    EXPECT_EQ(LabelText("frmReplace", "lblPos"), "1");
    EXPECT_EQ(LabelText("frmReplace", "lblOcc"), "2");
    EXPECT_TRUE(Find<QRadioButton>("frmReplace", "optFalse")->isChecked());
    EXPECT_EQ(Dialog("frmReplace")->focusWidget(), Box("txtFind"));
}

TEST_F(frmReplaceTest, ActsOnTheDocumentActiveAtThePressAndOnNoneWithoutOne)
{
    documents::frmChild *first = NewDocumentWith("cat");
    // The newer document is the active one, so only its text may change.
    documents::frmChild *second = NewDocumentWith("cat cat");
    Do({All, "cat", "dog"});
    EXPECT_EQ(second->txtEdit().Document().Text(), "dog dog");
    EXPECT_EQ(first->txtEdit().Document().Text(), "cat");
    EXPECT_TRUE(second->IsChanged());

    // A changed document asks before it closes; clearing the mark lets both close without a
    // question.
    second->SetIsChanged(false);
    first->close();
    second->close();
    // Drops the notice of the first All, so the check below sees only the presses made with no
    // document open.
    system.messages.clear();
    Do({Next, "cat", "dog"});
    Do({All, "cat", "dog"});
    EXPECT_TRUE(system.messages.empty());
    // Still the 2 counted in the second document: a press without a document does not count again,
    // or this would differ.
    EXPECT_EQ(LabelText("frmReplace", "lblOcc"), "2");
}

} // namespace
