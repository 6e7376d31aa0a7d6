// The Count Occurences dialog: counted at each press, without regard to case, over the whole
// document active at that moment.
#include "DialogFixture.h"
#include "dialogs/MultiLineTextBox.h"
#include "shell/ToolDialogCommands.h"

namespace {

class frmCountOccTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        shell::ShowCountOcc(*workspace);
    }
    QString Count(const QString &trigger) const
    {
        Find<dialogs::MultiLineTextBox>("frmCountOcc", "txtCount")->SetText(trigger);
        Click("frmCountOcc", "cmdCount");
        return LabelText("frmCountOcc", "lblTotalOcc");
    }
};

TEST_F(frmCountOccTest, CountsEveryOccurrenceInTheWholeDocument)
{
    const struct
    {
        std::string text;
        QString trigger;
        const char *count;
    } cases[]{{"aaaa", "aa", "3"},
              {"the THE tHe", "The", "3"},
              {"ab\r\ncd", "b\r\nc", "1"},
              {"abc", "x", "0"},
              {"abc", "", "0"}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.text + " / " + row.trigger.toStdString());
        NewDocumentWith(row.text);
        ActiveBox().Document().SetSelStart(1); // the caret does not narrow the count
        ActiveBox().Document().SetSelLength(1);
        EXPECT_EQ(Count(row.trigger), row.count);
    }
    EXPECT_TRUE(system.messages.empty());
}

TEST_F(frmCountOccTest, CountsAtEachPressInTheDocumentActiveThen)
{
    documents::frmChild *first = NewDocumentWith("a a");
    EXPECT_EQ(Count("a"), "2");
    ActiveBox().Document().SetSelStart(3);
    ActiveBox().Document().SetSelText(" a");
    EXPECT_EQ(Count("a"), "3");
    NewDocumentWith("a");
    EXPECT_EQ(Count("a"), "1");

    // Without an active document the last number stays.
    Activate(first);
    for (documents::frmChild *document : workspace->Documents()) {
        document->SetIsChanged(false);
        document->close();
    }
    EXPECT_EQ(Count("a"), "1");
}

} // namespace
