// The close prompt of a changed document window: every answer, alone and while all close.
#include "DocumentsFixture.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

using documents::frmChild;
using platform::ResultCancel;
using platform::ResultNo;
using platform::ResultYes;

namespace {

// Compared whole with the first message in every row that has changed set, so any rewording fails
// those rows.
const QString Prompt = "The file has changed, would you like to save the changes?";

// The rows below fill these fields by position, so a field moved or inserted here shifts every
// value after it. A row that leaves out failure expects no error message.
struct CloseCase
{
    const char *name;
    bool changed;
    bool titled;      // caption is the file's path
    int answer;       // to the prompt
    // Queued for the dialog only when titled is false. A non-empty name without the "missing/"
    // prefix counts only as "not cancelled", because the dialog then answers with the path of
    // a.txt whatever the name says.
    QString saveName; // answer of the save dialog, "" cancels; "missing/" makes the save fail
    bool closes;
    bool saved;
    const char *failure = nullptr; // the reason the save's error message gives
};

class ConfirmCloseTest : public DocumentsFixture, public ::testing::WithParamInterface<CloseCase>
{
};

TEST_P(ConfirmCloseTest, AnswerDecidesCloseAndSave)
{
    const CloseCase &row = GetParam();
    // Rows that save nothing get a target too, so the test can check that no file appeared there.
    const QString target
        = row.saveName.startsWith("missing/") ? PathOf(row.saveName) : PathOf("a.txt");
    frmChild *window = workspace->NewDocument();
    const QString caption = row.titled ? target : window->Caption();
    window->SetCaption(caption);
    window->txtEdit().LoadText("text");
    // The text goes in at the start of the loaded "text", which gives "new text", and it marks the
    // document changed. It has to follow LoadText, which by itself leaves nothing to ask about, as
    // the Unchanged row shows.
    if (row.changed)
        window->txtEdit().Document().SetSelText("new ");
    system.messageAnswers = {row.answer};
    if (!row.titled)
        system.saveAnswers = {row.saveName.isEmpty() ? QString() : target};

    // After this call the window is used only in rows where the close was refused.
    EXPECT_EQ(window->close(), row.closes);

    // YesSaveFails expects two messages, the prompt and then the error; Unchanged expects none.
    // The assert stops the test before the lines below index a message that was never shown.
    ASSERT_EQ(system.messages.size(), (row.changed ? 1u : 0u) + (row.failure ? 1u : 0u));
    if (row.changed) {
        EXPECT_EQ(system.messages[0].text, Prompt);
        EXPECT_EQ(system.messages[0].title, "Save Changes?");
        EXPECT_EQ(system.messages[0].style, 51);
    }
    if (row.failure) {
        EXPECT_EQ(system.messages[1].text,
                  QString("Could not save \"%1\": %2").arg(target, row.failure));
        EXPECT_EQ(system.messages[1].style, 48);
    }
    // The document holds "new text" and the saved file "new text\r\n", since the save ends the
    // last line. Bytes gives "<unreadable>" for a file it can't read, so unsaved rows also prove
    // that none was created.
    EXPECT_EQ(Bytes(target), row.saved ? QByteArray("new text\r\n") : QByteArray("<unreadable>"));
    // A refused close must leave the window as it was: same caption, same text, still changed and
    // still in the workspace.
    if (!row.closes) {
        EXPECT_EQ(window->Caption(), caption);
        EXPECT_EQ(window->txtEdit().Document().Text(), "new text");
        EXPECT_TRUE(window->IsChanged());
        EXPECT_EQ(workspace->Documents().size(), 1u);
    }
}

// The last argument turns each row's name into part of the test's name, so names must be unique
// and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(
    Answers,
    ConfirmCloseTest,
    ::testing::Values(CloseCase{"Unchanged", false, false, ResultCancel, "", true, false},
                      CloseCase{"No", true, false, ResultNo, "", true, false},
                      CloseCase{"Cancel", true, true, ResultCancel, "", false, false},
                      CloseCase{"YesWithPath", true, true, ResultYes, "", true, true},
                      CloseCase{"YesNamedInDialog", true, false, ResultYes, "a.txt", true, true},
                      CloseCase{"YesDialogCancelled", true, false, ResultYes, "", false, false},
                      CloseCase{"YesSaveFails",
                                true,
                                true,
                                ResultYes,
                                "missing/a.txt",
                                false,
                                false,
                                "No such file or directory"}),
    [](const auto &info) { return std::string(info.param.name); });

using ClosingAllTest = DocumentsFixture;

// The answers are used in order, so "first" landing in 1.txt shows that the windows are asked in
// the order they were opened.
TEST_F(ClosingAllTest, ClosingAllAsksEachAndSavesEachWindowsOwnText)
{
    frmChild *first = workspace->NewDocument();
    first->txtEdit().Document().SetSelText("first");
    frmChild *second = workspace->NewDocument();
    second->txtEdit().Document().SetSelText("second");
    // The second window is active while the first is being saved, so a save that took the active
    // window's text would put "second" into 1.txt.
    ASSERT_EQ(workspace->ActiveDocument(), second);
    system.messageAnswers = {ResultYes, ResultYes};
    system.saveAnswers = {PathOf("1.txt"), PathOf("2.txt")};

    EXPECT_TRUE(workspace->CloseAllDocuments());
    EXPECT_EQ(system.messages.size(), 2u);
    EXPECT_EQ(Bytes(PathOf("1.txt")), "first\r\n");
    EXPECT_EQ(Bytes(PathOf("2.txt")), "second\r\n");
    EXPECT_EQ(workspace->OpenWindowCount(), 1);
}

// Of three changed windows, No closes the first and the refusal keeps the second, so the third is
// never asked and 3 - 1 = 2 stay open.
TEST_F(ClosingAllTest, ARefusalStopsClosingAllAndLeavesTheRestOpen)
{
    // Cancel, and Yes whose save dialog is cancelled, both stop it.
    for (const int refusal : {ResultCancel, ResultYes}) {
        SCOPED_TRACE(refusal);
        for (int i = 0; i < 3; ++i)
            workspace->NewDocument()->txtEdit().Document().SetSelText("changed");
        system.messageAnswers = {ResultNo, refusal};
        // With no answer queued the save dialog counts as cancelled, which is what makes Yes a
        // refusal here.
        system.saveAnswers.clear();

        EXPECT_FALSE(workspace->CloseAllDocuments());
        EXPECT_EQ(workspace->Documents().size(), 2u);
        for (frmChild *window : workspace->Documents()) {
            EXPECT_TRUE(window->IsChanged());
            EXPECT_EQ(window->txtEdit().Document().Text(), "changed");
        }
        // Closes the two windows left over; otherwise the next turn would start with them and its
        // count of 2 would be wrong.
        system.messageAnswers = {ResultNo, ResultNo};
        EXPECT_TRUE(workspace->CloseAllDocuments());
        system.messages.clear();
    }
}

} // namespace
