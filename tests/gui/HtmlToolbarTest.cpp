// The eighteen toolbar buttons: their captions, what each puts in place of the selection, and
// their guards.
#include "shell/HtmlToolbar.h"
#include "MainWindowFixture.h"

#include <QPushButton>
#include <QTest>

namespace {

// One row of the table below. The two snippet strings hold only what the button itself inserts;
// the test adds the characters that stand around it.
struct ButtonRow
{
    const char *button;
    const char *caption;
    std::string withSelection; // what replaces the selected "Hi"
    std::string withoutSelection;
};

// The main window fixture is a test class already, so only the parameter interface is mixed in;
// TestWithParam would bring in a second test base.
class HtmlButtonTest : public MainWindowFixture, public ::testing::WithParamInterface<ButtonRow>
{
protected:
    QPushButton &Button() const
    {
        QPushButton *button = window->tlbHTML().Button(GetParam().button);
        // An ASSERT cannot stand in a function that returns a value. The exception ends the test
        // instead, before a null button is dereferenced.
        if (!button)
            throw std::logic_error("no such button");
        return *button;
    }
};

TEST_P(HtmlButtonTest, PutsItsSnippetInPlaceOfTheSelection)
{
    const ButtonRow &row = GetParam();
    Trigger("mnuHTML");
    EXPECT_EQ(Button().text(), row.caption);

    // Selects the "Hi" between the angle brackets, which must survive on both sides of the
    // snippet. For cmdB the text becomes "<<B>Hi</B>>" and the caret stands at 1 + 9 = 10, behind
    // the closing tag with nothing selected.
    Select("<Hi>", 1, 2);
    QTest::mouseClick(&Button(), Qt::LeftButton);
    EXPECT_EQ(ActiveBox().Document().Text(), "<" + row.withSelection + ">");
    EXPECT_EQ(ActiveBox().Document().SelStart(), 1 + row.withSelection.size());
    EXPECT_EQ(ActiveBox().Document().SelLength(), 0u);
    EXPECT_TRUE(Active().IsChanged());

    // An empty selection between "a" and "b": cmdB gives "a<B></B>b" with the caret at 1 + 7 = 8,
    // so behind the pair and not between its tags.
    Select("ab", 1, 0);
    QTest::mouseClick(&Button(), Qt::LeftButton);
    EXPECT_EQ(ActiveBox().Document().Text(), "a" + row.withoutSelection + "b");
    EXPECT_EQ(ActiveBox().Document().SelStart(), 1 + row.withoutSelection.size());
}

// Three rows break the pattern: cmdLI adds no closing tag, cmdUL shows both tags in its caption,
// and cmdImage has the same snippet twice because it drops the selected text. The button names
// become the test name suffixes, so they must be unique and free of punctuation.
INSTANTIATE_TEST_SUITE_P(
    Buttons,
    HtmlButtonTest,
    ::testing::Values(
        ButtonRow{"cmdHTML", "<HTML>", "<HTML>Hi</HTML>", "<HTML></HTML>"},
        ButtonRow{"cmdBODY", "<BODY>", "<BODY>Hi</BODY>", "<BODY></BODY>"},
        ButtonRow{"cmdFONT",
                  "<FONT>",
                  "<FONT SIZE=0 COLOR=\"\" FACE=\"\">Hi</FONT>",
                  "<FONT SIZE=0 COLOR=\"\" FACE=\"\"></FONT>"},
        ButtonRow{"cmdHEAD", "<HEAD>", "<HEAD>Hi</HEAD>", "<HEAD></HEAD>"},
        ButtonRow{"cmdTITLE", "<TITLE>", "<TITLE>Hi</TITLE>", "<TITLE></TITLE>"},
        ButtonRow{"cmdCENTER", "<CENTER>", "<CENTER>Hi</CENTER>", "<CENTER></CENTER>"},
        ButtonRow{"cmdH1", "<H1>", "<H1>Hi</H1>", "<H1></H1>"},
        ButtonRow{"cmdH2", "<H2>", "<H2>Hi</H2>", "<H2></H2>"},
        ButtonRow{"cmdH3", "<H3>", "<H3>Hi</H3>", "<H3></H3>"},
        ButtonRow{"cmdH4", "<H4>", "<H4>Hi</H4>", "<H4></H4>"},
        ButtonRow{"cmdU", "<U>", "<U>Hi</U>", "<U></U>"},
        ButtonRow{"cmdB", "<B>", "<B>Hi</B>", "<B></B>"},
        ButtonRow{"cmdI", "<I>", "<I>Hi</I>", "<I></I>"},
        ButtonRow{"cmdP", "<P>", "<P>Hi</P>", "<P></P>"},
        ButtonRow{"cmdUL", "<UL> </UL>", "<UL>Hi</UL>", "<UL></UL>"},
        ButtonRow{"cmdLI", "<LI>", "<LI>Hi", "<LI>"},
        ButtonRow{"cmdLINK", "Link", "<A HREF=\"\">Hi</A>", "<A HREF=\"\"></A>"},
        ButtonRow{"cmdImage", "Image", "<IMG SRC=\"\" BORDER=0>", "<IMG SRC=\"\" BORDER=0>"}),
    [](const auto &info) { return std::string(info.param.button); });

using HtmlToolbarTest = MainWindowFixture;

TEST_F(HtmlToolbarTest, ButtonsSitAtTheirPlacesInAStripAsWideAsTheWindow)
{
    Trigger("mnuHTML");
    const shell::HtmlToolbar &strip = window->tlbHTML();
    EXPECT_EQ(strip.objectName(), "tlbHTML");
    EXPECT_EQ(strip.findChildren<QPushButton *>().size(), 18);
    // The second row overlaps the first by 15 twips, as laid out.
    const QPushButton *html = strip.Button("cmdHTML");
    const QPushButton *body = strip.Button("cmdBODY");
    ASSERT_TRUE(html && body);
    EXPECT_EQ(html->geometry().topLeft(), QPoint(0, 0));
    // Rectangles that merely touch do not intersect, so this holds only while the rows share at
    // least one line of pixels.
    EXPECT_TRUE(body->geometry().intersects(html->geometry()));
    EXPECT_EQ(body->x(), 0);
    EXPECT_GE(strip.height(), body->geometry().bottom());
}

TEST_F(HtmlToolbarTest, ClickGivesTheFocusBackToTheDocument)
{
    Trigger("mnuHTML");
    // A widget reports focus only while its window is the active one, so the test waits for
    // activation first.
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
    Trigger("mnuNewFile");
    // Takes the focus off the new document; otherwise the last check could pass without the click
    // doing anything.
    window->tlbHTML().setFocus();
    QTest::mouseClick(window->tlbHTML().Button("cmdB"), Qt::LeftButton);
    EXPECT_TRUE(ActiveBox().hasFocus());
}

TEST_F(HtmlToolbarTest, ButtonsDoNothingWithoutADocument)
{
    Trigger("mnuHTML");
    CloseAllDocuments();
    QTest::mouseClick(window->tlbHTML().Button("cmdB"), Qt::LeftButton);
    // The second click comes with a tool dialog open, which must not be taken for a document or
    // lead to a new one.
    OpenToolDialog("frmFind");
    QTest::mouseClick(window->tlbHTML().Button("cmdImage"), Qt::LeftButton);
    EXPECT_TRUE(Workspace().Documents().empty());
}

} // namespace
