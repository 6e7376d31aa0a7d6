// The Random Generator dialog: the kind chosen picks the generator, every Generate draws anew,
// and Insert puts whatever the box holds into the active document.
#include "DialogFixture.h"
#include "shell/ToolDialogCommands.h"

#include <QComboBox>
#include <QLineEdit>
#include <QRegularExpression>

namespace {

// The generator draws from the fixture's random source, whose values the tests set, so a result
// depends on them and on the chosen kind. Tests press the buttons and read the text box, which is
// all that Insert looks at: text typed there goes into the document just as generated text does.
// Insert closes the dialog only if there is a document to receive the text.
class frmGenerateTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        system.random.values = {0.05, 0.15, 0.25, 0.35, 0.45, 0.55, 0.65, 0.75};
        shell::ShowGenerate(*workspace);
    }
    QLineEdit *Box() const { return Find<QLineEdit>("frmGenerate", "txtRandom"); }
    QComboBox *Kind() const { return Find<QComboBox>("frmGenerate", "cboSelect"); }
    // Returns what the box shows after the press, so the text is checked as the user would see it.
    std::string Generate() const
    {
        Click("frmGenerate", "gencmd");
        return Box()->text().toStdString();
    }
};

TEST_F(frmGenerateTest, TheChosenKindPicksTheGenerator)
{
    EXPECT_EQ(Kind()->count(), 3);
    EXPECT_EQ(Kind()->itemText(0), "8 Letters");
    EXPECT_EQ(Kind()->itemText(1), "8 Numbers");
    // The entry selected at opening is the third one, not the first in the list.
    EXPECT_EQ(Kind()->currentText(), "Default");
    EXPECT_FALSE(Kind()->isEditable());

    const struct
    {
        const char *kind;
        const char *pattern;
    } cases[]{
        {"Default", "[a-z]{4}[0-9]{4}"}, {"8 Numbers", "[0-9]{8}"}, {"8 Letters", "[a-z]{8}"}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.kind);
        Kind()->setCurrentText(row.kind);
        // Anchored at both ends, since a plain match would accept a ninth character or a stray one
        // in front.
        const QRegularExpression whole(QRegularExpression::anchoredPattern(row.pattern));
        EXPECT_TRUE(whole.match(QString::fromStdString(Generate())).hasMatch())
            << Box()->text().toStdString();
    }
}

TEST_F(frmGenerateTest, EveryGenerateDrawsAnewAndChoosingAKindAloneChangesNothing)
{
    const std::string first = Generate();
    // With other values in the source, the second text can differ only if the press reads the
    // source again.
    system.random.values = {0.95};
    const std::string second = Generate();
    EXPECT_NE(first, second);
    // One seed for each press of Generate.
    EXPECT_EQ(system.random.seeds.size(), 2u);
    Kind()->setCurrentText("8 Numbers");
    EXPECT_EQ(Box()->text().toStdString(), second);
}

TEST_F(frmGenerateTest, InsertPutsInWhatTheBoxHoldsAndCloses)
{
    const struct
    {
        QString box;
        std::string result;
    } cases[]{{"typed", "typedc"}, {"", "c"}};
    for (const auto &row : cases) {
        SCOPED_TRACE(row.box.toStdString());
        NewDocumentWith("abc");
        ActiveBox().Document().SetSelLength(2);
        // The previous row's Insert closed the dialog, so it has to be opened again for each row.
        shell::ShowGenerate(*workspace);
        Box()->setText(row.box);
        Click("frmGenerate", "cmdInsert");
        // The caret is at the start, so "ab" is selected and replaced by the box: "typed" leaves
        // "typedc", and an empty box simply deletes "ab".
        EXPECT_EQ(ActiveBox().Document().Text(), row.result);
        EXPECT_EQ(Dialog("frmGenerate"), nullptr);
    }
}

TEST_F(frmGenerateTest, InsertWithoutDocumentKeepsItOpen)
{
    const std::string drawn = Generate();
    Click("frmGenerate", "cmdInsert");
    // Fatal, because the next line reads a box that exists only while the dialog is open.
    ASSERT_NE(Dialog("frmGenerate"), nullptr);
    EXPECT_EQ(Box()->text().toStdString(), drawn);
}

} // namespace
