// The Insert Character dialog: the two lists, collecting by double-click, and Insert into the
// document active at that moment.
#include "DialogFixture.h"
#include "core/CharacterSets.h"
#include "platform/QtText.h"
#include "shell/ToolDialogCommands.h"

#include <QLineEdit>
#include <QListWidget>
#include <QTest>

namespace {

// Characters reach the text box by double-clicks in either list or by setting its text directly,
// and Insert moves the whole box into the document in one step, replacing the selection. The
// dialog is opened before any document exists, so the target has to be looked up at the press.
// After an insertion the dialog closes; with no document it stays open and keeps its text.
class frmInsCharTest : public DialogFixture
{
protected:
    void SetUp() override
    {
        DialogFixture::SetUp();
        shell::ShowInsChar(*workspace);
    }
    QListWidget *List(const char *name) const { return Find<QListWidget>("frmInsChar", name); }
    QLineEdit *Box() const { return Find<QLineEdit>("frmInsChar", "txtChar"); }
    // Clicks the way a user does: the item is scrolled into view first, because the mouse events
    // go to a point in the viewport and a hidden row has none there. A character missing from the
    // list ends only this helper, not the calling test, since the assertion is fatal just for the
    // function it stands in.
    void DoubleClick(const char *list, const QString &character) const
    {
        QListWidget *widget = List(list);
        const QList<QListWidgetItem *> found = widget->findItems(character, Qt::MatchExactly);
        ASSERT_FALSE(found.isEmpty()) << character.toStdString();
        widget->scrollToItem(found.front());
        const QPoint at = widget->visualItemRect(found.front()).center();
        QTest::mouseClick(widget->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(widget->viewport(), Qt::LeftButton, {}, at);
    }
    static QStringList Items(std::span<const std::string_view> characters)
    {
        QStringList items;
        for (std::string_view character : characters)
            items << platform::ToQString(character);
        return items;
    }
    // Reads the rows from top to bottom, so comparing with the other overload checks the order as
    // well as the content.
    static QStringList Items(const QListWidget *list)
    {
        QStringList items;
        for (int row = 0; row < list->count(); ++row)
            items << list->item(row)->text();
        return items;
    }
};

TEST_F(frmInsCharTest, ListsHoldTheTwoCharacterSetsOnceEachTimeItOpens)
{
    // The second round would show lists filled twice, or a box that still holds the "x" left by
    // the first.
    for (int opening = 0; opening < 2; ++opening) {
        SCOPED_TRACE(opening);
        EXPECT_EQ(List("lstChar1")->count(), 134);
        EXPECT_EQ(List("lstChar2")->count(), 79);
        EXPECT_EQ(Items(List("lstChar1")), Items(core::LetterCharacters()));
        EXPECT_EQ(Items(List("lstChar2")), Items(core::SymbolCharacters()));
        EXPECT_EQ(Box()->text(), "");
        Box()->setText("x");
        Click("frmInsChar", "cmdCancel");
        shell::ShowInsChar(*workspace);
    }
}

TEST_F(frmInsCharTest, DoubleClicksCollectInOrderAndInsertPutsThemInAtOnce)
{
    NewDocumentWith("[sel]");
    ActiveBox().Document().SetSelStart(1);
    ActiveBox().Document().SetSelLength(3);
    DoubleClick("lstChar1", "A");
    // The double-clicked characters go beyond ASCII: this is an accented letter, and the next a
    // no-break space, which is easily lost where text is trimmed.
    DoubleClick("lstChar1", QString(QChar(0xE9)));
    DoubleClick("lstChar2", QString(QChar(0xA0)));
    EXPECT_EQ(Box()->text(), QString("A") + QChar(0xE9) + QChar(0xA0));

    shell::ShowInsChar(*workspace); // showing it again keeps what was collected
    EXPECT_EQ(Box()->text().size(), 3);
    Click("frmInsChar", "cmdInsert");
    // The three selected characters give way to three collected ones. The document holds each of
    // them as one byte, here 0xE9 and 0xA0.
    EXPECT_EQ(ActiveBox().Document().Text(), "[A\xE9\xA0]");
    // The caret ends up behind the insertion: 1 + 3 = 4.
    EXPECT_EQ(ActiveBox().Document().SelStart(), 4u);
    EXPECT_TRUE(workspace->ActiveDocument()->IsChanged());
    EXPECT_EQ(Dialog("frmInsChar"), nullptr);
}

TEST_F(frmInsCharTest, ClearEmptiesTheBox)
{
    DoubleClick("lstChar1", "A");
    Click("frmInsChar", "cmdClear");
    EXPECT_EQ(Box()->text(), "");
}

TEST_F(frmInsCharTest, AnEmptyBoxReplacesTheSelectionWithNothing)
{
    NewDocumentWith("abc");
    ActiveBox().Document().SetSelLength(2);
    Click("frmInsChar", "cmdInsert");
    // The selected "ab" is deleted although there is nothing to put in its place.
    EXPECT_EQ(ActiveBox().Document().Text(), "c");
    EXPECT_EQ(Dialog("frmInsChar"), nullptr);

    shell::ShowInsChar(*workspace);
    Click("frmInsChar", "cmdInsert");
    // Now nothing is selected, so the same press changes nothing, yet the dialog still closes.
    EXPECT_EQ(ActiveBox().Document().Text(), "c");
    EXPECT_EQ(Dialog("frmInsChar"), nullptr);
}

TEST_F(frmInsCharTest, InsertGoesToTheDocumentActiveThenOrNowhere)
{
    Box()->setText("typed");
    Click("frmInsChar", "cmdInsert");
    // Fatal, because the box read next goes away with the dialog.
    ASSERT_NE(Dialog("frmInsChar"), nullptr);
    EXPECT_EQ(Box()->text(), "typed");

    documents::frmChild *first = NewDocumentWith("1");
    documents::frmChild *second = NewDocumentWith("2");
    Activate(first);
    Click("frmInsChar", "cmdInsert");
    // The text kept from the failed press goes to the activated document, at its caret in front of
    // "1", and not to the one created last.
    EXPECT_EQ(first->txtEdit().Document().Text(), "typed1");
    EXPECT_EQ(second->txtEdit().Document().Text(), "2");
}

} // namespace
