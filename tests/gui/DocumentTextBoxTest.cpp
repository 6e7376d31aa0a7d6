// The document text box as a real widget on the offscreen platform: the edit buffer's rules,
// byte-exact text, what typing, paste, drop and input methods put in, Change, undo, the keys it
// takes and the ones it leaves to the menus, the mouse, the context menu, and what it paints.
#include "platform/DocumentTextBox.h"
#include "EditBufferContract.h"
#include "core/Search.h"
#include "core/Windows1252.h"
#include "platform/QtText.h"
#include "platform/TextViewContextMenu.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMimeData>
#include <QScreen>
#include <QScrollBar>
#include <QTest>
#include <QTextCharFormat>
#include <QTimer>
#include <QVBoxLayout>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace {

using platform::DocumentTextBox;

// Sends real Qt key, mouse, drag, input-method and clipboard traffic to a shown text box, then
// checks the bytes of its document, the selection, the number of changes reported and the painted
// pixels. The fixture holds the box and a counter fed by the document's change handler; gtest
// builds a new fixture for each test, so both start fresh. Table-driven tests reload the text at
// the start of a case, and those that check the counter set it back to zero before acting.
// Painting tests either render the viewport anew or read what stands on screen, and compare the
// two to find rows left stale.
class DocumentTextBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Counts notifications, not characters, so a test can demand exactly one for a whole
        // paste. Loading text does not raise it, which the undo and change tests rely on.
        box.Document().SetChangeHandler([this] { ++changes; });
        box.resize(400, 300);
        // The box has to be shown for the later geometry, scroll bar and screen checks to work on
        // a real viewport.
        box.show();
    }

    // A key that produces text the keyboard map may not know (QTest only types ASCII).
    void Type(const QString &text)
    {
        // The whole string travels in a single key press, so several characters arrive as one user
        // action and should give one change. No release follows.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &press);
    }

    void Drop(const QString &text)
    {
        // The mime data can live on the stack because sendEvent delivers synchronously: the box
        // has finished with it before this method returns.
        QMimeData mime;
        mime.setText(text);
        const QPointF at(5, 5);
        // Enter, move and drop follow the order of a real drag and go to the viewport, which is
        // where a scroll area receives them. Only copying is offered, so the source is never asked
        // to give its text up.
        QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &enter);
        QDragMoveEvent move(at.toPoint(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &move);
        QDropEvent drop(at, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(box.viewport(), &drop);
    }

    DocumentTextBox box;
    int changes = 0;
};

std::string AllByteValues()
{
    // The values come in order, 0 to 255, so the string starts with NUL and holds LF and CR apart
    // from each other. Its length must be taken from size(), since a C string would end at the
    // first byte.
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    return bytes;
}

// --- the edit buffer's rules ---------------------------------------------------------------

TEST(DocumentTextBoxContractTest, KeepsTheEditBufferContract)
{
    // The factory makes a new box for each call. The returned pointer shares ownership of the box
    // but points at its document, so the box lives for as long as the contract holds the buffer.
    contract::RunEditBufferContract([] {
        auto box = std::make_shared<DocumentTextBox>();
        // A new box is in UTF-8. Loading empty text as Windows-1252 first gives the contract a
        // buffer in which one byte is one character.
        box->LoadText({}, core::TextFormat{.encoding = core::TextEncoding::Windows1252});
        box->resize(400, 300);
        box->show();
        // The commands' buffer is the box's document, which the box follows.
        return std::shared_ptr<core::EditBuffer>(box, &box->Document());
    });
    // The look is checked on a box that nothing has loaded, resized or shown, so the values are
    // those of construction.
    contract::ExpectDefaultLook(DocumentTextBox());
}

// What the shared contract does not reach: a loaded text, and the characters the view treats as
// special.
struct BufferCase
{
    const char *name;
    // A std::string and not a char pointer, so that a case can hold NUL bytes by giving the
    // length.
    std::string loaded;
    // Runs on the document, not on the widget, as a command would; the box has to follow.
    std::function<void(core::EditBuffer &)> act;
    std::string text;
    std::size_t selStart;
    std::size_t selLength;
    // How many times the change handler must run during act. Moving the caret or the selection
    // counts for nothing.
    int changes;
};

TEST_F(DocumentTextBoxTest, FollowsTheEditBufferRulesOnALoadedText)
{
    using B = core::EditBuffer;
    // In the NUL case one byte at 1 gives way to two, so the caret lands at 1 + 2 = 3 and the
    // length grows from 3 to 4. In the last case CR is at 2 and LF at 3, so a selection of 2 from
    // 3 takes LF and the character after it, starting inside the break.
    const std::vector<BufferCase> cases = {
        {"a position between CR and LF stays where it was put",
         "a\r\nb",
         [](B &b) { b.SetSelStart(2); },
         "a\r\nb",
         2,
         0,
         0},
        {"NUL bytes are characters like any other",
         std::string("a\0b", 3),
         [](B &b) {
             // The start is set before the length, because the length is counted from the start.
             b.SetSelStart(1);
             b.SetSelLength(1);
             b.SetSelText(std::string("\0\0", 2));
         },
         std::string("a\0\0b", 4),
         3,
         0,
         1},
        {"high characters inserted after high characters",
         "\x80\x80",
         [](B &b) {
             b.SetSelStart(1);
             b.SetSelText("\x9F\xFF");
         },
         "\x80\x9F\xFF\x80",
         3,
         0,
         1},
        {"a selection across a line break",
         "\xE9\x80\r\n\xFC",
         [](B &b) {
             b.SetSelStart(3);
             b.SetSelLength(2);
         },
         "\xE9\x80\r\n\xFC",
         3,
         2,
         0},
    };
    for (const BufferCase &c : cases) {
        SCOPED_TRACE(c.name);
        box.LoadText(std::string(c.loaded));
        // Sets the counter to zero after the load, so that what follows counts only what the case
        // does.
        changes = 0;
        c.act(box.Document());
        EXPECT_EQ(box.Document().Text(), c.text);
        EXPECT_EQ(box.Document().Length(), c.text.size());
        EXPECT_EQ(box.Document().SelStart(), c.selStart);
        EXPECT_EQ(box.Document().SelLength(), c.selLength);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST_F(DocumentTextBoxTest, KeepsEveryByteValueThroughLoadAndAssignment)
{
    // The tail adds doubled NULs, a CR LF, a lone LF and a lone CR, so a buffer that evened out
    // line breaks or stopped at NUL would be caught. The length 8 is given because the literal
    // itself contains NULs.
    const std::string bytes = AllByteValues() + std::string("\0\0x\r\n\n\r\0", 8);
    box.LoadText(std::string(bytes));
    EXPECT_EQ(box.Document().Text(), bytes);
    EXPECT_EQ(box.Document().Length(), bytes.size());
    // The reversed text goes in by assignment, a different route from loading. CR LF LF CR reads
    // the same backwards, so the mix of breaks is tested again.
    box.Document().SetText(std::string(bytes.rbegin(), bytes.rend()));
    EXPECT_EQ(box.Document().Text(), std::string(bytes.rbegin(), bytes.rend()));
    // What the user sees is the Windows-1252 character of each byte.
    box.LoadText("\x80\x9F\xE9");
    // One byte gives one shown character here: 80 is the euro sign, 9F is Y with diaeresis and E9
    // is e with acute.
    EXPECT_EQ(box.ShownText(0, 3), QString::fromUtf8("\u20AC\u0178\u00E9"));
}

// --- what the user puts in -----------------------------------------------------------------

TEST_F(DocumentTextBoxTest, EnterGivesCrLf)
{
    QTest::keyClicks(&box, "a");
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, "b");
    EXPECT_EQ(box.Document().Text(), "a\r\nb");
    // Three key presses make three changes: the CR and LF that Enter adds are reported together.
    EXPECT_EQ(changes, 3);
}

// The ways text can come in from the user. Composed means committed by an input method.
enum class Source { Typing, Paste, Drop, Composed };

struct InsertCase
{
    const char *name;
    Source source;
    QString input;
    // The expected bytes in the document's own encoding, so the same input can have different
    // values here for Windows-1252 and UTF-8.
    std::string text;
    core::TextFormat format;
};

// Whatever the route, a character the encoding cannot hold becomes one question mark, and LF, CR
// and CR LF each become the document's own break. For example, a LF b CR c CR LF d turns into four
// lines joined by CR LF, or by LF in a document that uses LF.
TEST_F(DocumentTextBoxTest, KeepsWhatTheDocumentsEncodingHoldsInItsLineBreaks)
{
    const core::TextFormat windows1252{.encoding = core::TextEncoding::Windows1252};
    // With nothing set the format is UTF-8 with CR LF, as the expected texts of the cases that use
    // it show.
    const core::TextFormat utf8; // a new document
    const core::TextFormat utf8Lf{.lineBreaks = core::LineBreakStyle::Lf};
    // The character outside the basic plane takes two UTF-16 units in the input, yet must give one
    // question mark in Windows-1252 and not two.
    const std::vector<InsertCase> cases = {
        {"typed",
         Source::Typing,
         QString::fromUtf8("a\u03A9\u20AC\u00E9"),
         "a?\x80\xE9",
         windows1252},
        {"typed outside the basic plane",
         Source::Typing,
         QString::fromUtf8("\U0001F600"),
         "?",
         windows1252},
        {"pasted",
         Source::Paste,
         QString::fromUtf8("a\nb\rc\r\nd\u03A9"),
         "a\r\nb\r\nc\r\nd?",
         windows1252},
        {"dropped", Source::Drop, QString::fromUtf8("x\n\u4E2D"), "x\r\n?", windows1252},
        {"composed",
         Source::Composed,
         QString::fromUtf8("\u03A9\u00E9\n"),
         "?\xE9\r\n",
         windows1252},
        {"typed into UTF-8",
         Source::Typing,
         QString::fromUtf8("a\u03A9\u20AC\u00E9\U0001F600"),
         "a\u03A9\u20AC\u00E9\U0001F600",
         utf8},
        {"pasted into UTF-8",
         Source::Paste,
         QString::fromUtf8("a\nb\rc\r\nd\u03A9"),
         "a\r\nb\r\nc\r\nd\u03A9",
         utf8},
        {"pasted into UTF-8 with LF",
         Source::Paste,
         QString::fromUtf8("a\nb\rc\r\nd\u03A9"),
         "a\nb\nc\nd\u03A9",
         utf8Lf},
        {"dropped into UTF-8 with LF",
         Source::Drop,
         QString::fromUtf8("x\r\n\u4E2D"),
         "x\n\u4E2D",
         utf8Lf},
        {"composed into UTF-8",
         Source::Composed,
         QString::fromUtf8("\u65E5\u672C\n"),
         "\u65E5\u672C\r\n",
         utf8},
    };
    for (const InsertCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Loading also sets the format, and with it the encoding and line break that later input
        // is converted to. The text is empty so that the result is just what the case puts in.
        box.LoadText("", c.format);
        changes = 0;
        switch (c.source) {
        case Source::Typing:
            Type(c.input);
            break;
        case Source::Paste:
            // Goes through the application's clipboard and the shortcut, so the key handling is
            // tested together with the conversion.
            QApplication::clipboard()->setText(c.input);
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Source::Drop:
            Drop(c.input);
            break;
        case Source::Composed: {
            QInputMethodEvent compose;
            // A commit with no composition before it, as some input methods send for a finished
            // character.
            compose.setCommitString(c.input);
            QApplication::sendEvent(&box, &compose);
            break;
        }
        }
        EXPECT_EQ(box.Document().Text(), c.text);
        // The box must show the converted text, not the raw input: the expected bytes are decoded
        // with the same encoding and compared with the full range shown.
        EXPECT_EQ(box.ShownText(0, box.Document().Length()),
                  platform::ToQString(c.text, c.format.encoding));
        // One change however many characters or lines came in.
        EXPECT_EQ(changes, 1);
    }
}

// A dead key or an input method composes first and commits after: only the commit is text.
TEST_F(DocumentTextBoxTest, ComposesAtTheCaretAndKeepsOnlyTheCommit)
{
    box.LoadText("ab");
    box.Document().SetSelStart(1);
    // Asks the question an input method asks when it places its candidate window, so the test sees
    // the caret from outside the box.
    const auto caretRect = [this] { return box.inputMethodQuery(Qt::ImCursorRectangle).toRect(); };
    const QRect before = caretRect();
    // The first argument is the composition text. It is shown at the caret but must not reach the
    // document, so the text and the counter stay as they were.
    QInputMethodEvent compose(QStringLiteral("\u00B4"), {});
    QApplication::sendEvent(&box, &compose);
    EXPECT_EQ(box.Document().Text(), "ab");
    EXPECT_EQ(changes, 0);
    QInputMethodEvent commit;
    commit.setCommitString(QString::fromUtf8("\u00E9"));
    QApplication::sendEvent(&box, &commit);
    // The literal is split in two because a hex escape takes as many hex digits as follow: written
    // together, the b would be read as part of the escape.
    EXPECT_EQ(box.Document().Text(),
              "a\xE9"
              "b");
    EXPECT_EQ(changes, 1);
    EXPECT_GT(caretRect().left(), before.left());
    EXPECT_EQ(caretRect().top(), before.top());
    // The surrounding text is handed out as Unicode, not as document bytes. The caret went from 1
    // to 2, past the one committed character.
    EXPECT_EQ(box.inputMethodQuery(Qt::ImSurroundingText).toString(),
              QString::fromUtf8("a\u00E9b"));
    EXPECT_EQ(box.inputMethodQuery(Qt::ImCursorPosition).toInt(), 2);
}

TEST_F(DocumentTextBoxTest, TabTypesATabInPlaceOfTheSelection)
{
    box.LoadText("one\r\ntwo");
    box.Document().SetSelStart(0);
    // 3 + 2 + 3 characters, the whole text with its break. Tab has to replace them and not indent
    // the two selected lines.
    box.Document().SetSelLength(8);
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_EQ(box.Document().Text(), "\t");
}

// --- Change and undo -----------------------------------------------------------------------

TEST_F(DocumentTextBoxTest, ReportsOneChangePerUserAction)
{
    box.LoadText("abc");
    EXPECT_EQ(changes, 0);
    box.Document().SetSelStart(0);
    box.Document().SetSelLength(3);
    QTest::keyClicks(&box, "x"); // deletes the selection and inserts: one action
    EXPECT_EQ(changes, 1);
    // Undo is reported as a change too, since it alters the text. The Left key below moves the
    // caret and is not.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.Document().Text(), "abc");
    EXPECT_EQ(changes, 2);
    QTest::keyClick(&box, Qt::Key_Left);
    EXPECT_EQ(changes, 2);
}

// The steps build one on another: one, then one! by typing, then the selected ne is replaced to
// give oNE AND ONLY!, then the whole text becomes two. Undo walks back through these in reverse.
TEST_F(DocumentTextBoxTest, UndoesEachAssignmentInOneStepAndNeverTheLoad)
{
    box.LoadText("one");
    box.Document().SetSelStart(3);
    QTest::keyClicks(&box, "!");
    box.Document().SetSelStart(1);
    box.Document().SetSelLength(2);
    box.Document().SetSelText("NE AND ONLY");
    box.Document().SetText("two");
    const auto undo = [this] { QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier); };
    undo();
    EXPECT_EQ(box.Document().Text(), "oNE AND ONLY!");
    undo();
    EXPECT_EQ(box.Document().Text(), "one!");
    undo();
    EXPECT_EQ(box.Document().Text(), "one");
    // Nothing is left to undo, so this must leave the loaded text alone and must not empty the
    // box. The redo after it still works, so the idle undo has not dropped the redo steps.
    undo();
    EXPECT_EQ(box.Document().Text(), "one");
    QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box.Document().Text(), "one!");
}

// --- keys ----------------------------------------------------------------------------------

struct Shortcut
{
    const char *name;
    // The key and its modifiers in one value, split again when the key press is sent.
    QKeyCombination keys;
};

// Editor components often bind these (Ctrl+T swaps lines, Ctrl+L cuts a line, Ctrl+U lowers case,
// Ctrl+D duplicates); in a text box they belong to the menus.
TEST_F(DocumentTextBoxTest, LeavesMenuShortcutsToTheMenus)
{
    const std::vector<Shortcut> shortcuts = {
        {"Ctrl+T", Qt::CTRL | Qt::Key_T},
        {"Ctrl+L", Qt::CTRL | Qt::Key_L},
        {"Ctrl+U", Qt::CTRL | Qt::Key_U},
        {"Ctrl+D", Qt::CTRL | Qt::Key_D},
        {"Ctrl+Q", Qt::CTRL | Qt::Key_Q},
        {"Ctrl+J", Qt::CTRL | Qt::Key_J},
        {"Ctrl+N", Qt::CTRL | Qt::Key_N},
        {"Ctrl+O", Qt::CTRL | Qt::Key_O},
        {"Ctrl+S", Qt::CTRL | Qt::Key_S},
        {"Ctrl+F", Qt::CTRL | Qt::Key_F},
        {"Ctrl+R", Qt::CTRL | Qt::Key_R},
        {"Ctrl+I", Qt::CTRL | Qt::Key_I},
        {"Shift+F1", Qt::SHIFT | Qt::Key_F1},
        {"Shift+F5", Qt::SHIFT | Qt::Key_F5},
    };
    // The fixture's box stands alone, so this test builds a window that can hold both a box and
    // the actions, as a main window does.
    QWidget window;
    // The window owns the box as its parent, and being on the stack it deletes the box at the end
    // of the test.
    auto *held = new DocumentTextBox(&window);
    (new QVBoxLayout(&window))->addWidget(held);
    window.show();
    window.activateWindow();
    // Qt matches action shortcuts against the active window, so without this wait a key could miss
    // its action for reasons that have nothing to do with the box. It is an assertion because the
    // rest would mean nothing.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    held->setFocus();
    for (const Shortcut &s : shortcuts) {
        SCOPED_TRACE(s.name);
        held->LoadText("line one\r\nline two");
        // The action lives for one turn of the loop. Its destructor takes it off the window, so
        // shortcuts do not pile up from case to case.
        QAction action(&window);
        action.setShortcut(QKeySequence(s.keys));
        window.addAction(&action);
        int triggered = 0;
        QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
        QTest::keyClick(held, s.keys.key(), s.keys.keyboardModifiers());
        // Qt first offers a shortcut key to the focused widget. If the box claimed it, the action
        // would not fire and this count would stay at 0.
        EXPECT_EQ(triggered, 1);
        // The text has two lines, so a swap, cut, duplicate or change of case on a line would
        // show.
        EXPECT_EQ(held->Document().Text(), "line one\r\nline two");
    }
}

TEST_F(DocumentTextBoxTest, KeepsTheKeysOfAPlainTextBox)
{
    box.LoadText("abc");
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box.Document().SelLength(), 3u);
    EXPECT_EQ(box.Document().Caret(), 0u); // no scrolling to the end of a long document
    // End drops the selection made by Ctrl+A and puts the caret at 3. Shift+Left then selects back
    // over one character.
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(box.Document().SelText(), "c");
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "c");
    // Delete takes the selected c, which leaves ab. After Home and Insert, the X replaces the a.
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Insert);
    EXPECT_TRUE(box.IsOverwriting());
    QTest::keyClicks(&box, "X");
    EXPECT_EQ(box.Document().Text(), "Xb");
    // Overwriting stops at a line break: the rest is inserted before it.
    box.LoadText("ab\r\ncd");
    // Overwrite mode outlasts the load above. From position 1 the X takes the place of b; Y and Z
    // meet the line break and are inserted before it.
    box.Document().SetSelStart(1);
    QTest::keyClicks(&box, "XYZ");
    EXPECT_EQ(box.Document().Text(), "aXYZ\r\ncd");
    QTest::keyClick(&box, Qt::Key_Insert);
    EXPECT_FALSE(box.IsOverwriting());
}

struct KeyCase
{
    const char *name;
    // Where the caret is put before the keys are pressed.
    std::size_t caret;
    std::vector<QKeyCombination> keys;
    // The lower end of the selection, even when it was made backwards: Shift+Left from 3 gives
    // start 2 and length 1.
    std::size_t selStart;
    std::size_t selLength;
    std::string text; // "" when the text stays
};

TEST_F(DocumentTextBoxTest, MovesSelectsAndDeletesByKey)
{
    // Positions for reading the cases: the first row is 0 to 6 with its break at 7 and 8, the
    // second is 9 to 18 with its break at 19 and 20, the third is 21 to 24, and the text ends at
    // 25.
    const std::string text = "one two\r\nthree four\r\nfive";
    const auto S = [](Qt::Key key) { return Qt::SHIFT | key; };
    const auto C = [](Qt::Key key) { return Qt::CTRL | key; };
    // Turns a bare key into the same type as the two helpers above return, so they can be mixed in
    // one list.
    const auto K = [](Qt::Key key) { return QKeyCombination(key); };
    // Column cases add the column to the row's start: Down from 2 goes to 9 + 2 = 11. Shift+Down
    // from 0 selects 9 characters, the row and its two-byte break. CR LF counts as one step for
    // the arrow keys, Backspace and Delete, so no key in these cases leaves half a break behind.
    const std::vector<KeyCase> cases = {
        {"Right", 0, {K(Qt::Key_Right)}, 1, 0, ""},
        {"Right steps over CR LF at once", 7, {K(Qt::Key_Right)}, 9, 0, ""},
        {"Left steps over CR LF at once", 9, {K(Qt::Key_Left)}, 7, 0, ""},
        {"Down keeps the column", 2, {K(Qt::Key_Down)}, 11, 0, ""},
        {"Down and Up come back",
         2,
         {K(Qt::Key_Down), K(Qt::Key_Down), K(Qt::Key_Up), K(Qt::Key_Up)},
         2,
         0,
         ""},
        {"Up on the first row stays", 2, {K(Qt::Key_Up)}, 2, 0, ""},
        {"Down on the last row stays", 22, {K(Qt::Key_Down)}, 22, 0, ""},
        {"Home", 13, {K(Qt::Key_Home)}, 9, 0, ""},
        {"End", 9, {K(Qt::Key_End)}, 19, 0, ""},
        {"Ctrl+End", 3, {C(Qt::Key_End)}, 25, 0, ""},
        {"Ctrl+Home", 13, {C(Qt::Key_Home)}, 0, 0, ""},
        {"Ctrl+Right to the next word", 0, {C(Qt::Key_Right)}, 4, 0, ""},
        {"Ctrl+Left to the word's start", 6, {C(Qt::Key_Left)}, 4, 0, ""},
        {"Shift+Right selects", 0, {S(Qt::Key_Right), S(Qt::Key_Right)}, 0, 2, ""},
        {"Shift+Left selects backwards", 3, {S(Qt::Key_Left)}, 2, 1, ""},
        {"Shift+Ctrl+End selects to the end", 21, {Qt::SHIFT | Qt::CTRL | Qt::Key_End}, 21, 4, ""},
        {"Shift+Down selects a row", 0, {S(Qt::Key_Down)}, 0, 9, ""},
        {"Left collapses a selection to its start",
         0,
         {S(Qt::Key_Right), S(Qt::Key_Right), K(Qt::Key_Left)},
         0,
         0,
         ""},
        {"Backspace takes CR LF whole",
         9,
         {K(Qt::Key_Backspace)},
         7,
         0,
         "one twothree four\r\nfive"},
        {"Delete takes CR LF whole", 7, {K(Qt::Key_Delete)}, 7, 0, "one twothree four\r\nfive"},
        {"Ctrl+Backspace takes the word",
         7,
         {C(Qt::Key_Backspace)},
         4,
         0,
         "one \r\nthree four\r\nfive"},
        {"Ctrl+Delete takes the word and its blank",
         0,
         {C(Qt::Key_Delete)},
         0,
         0,
         "two\r\nthree four\r\nfive"},
        {"Backspace takes a selection",
         0,
         {S(Qt::Key_Right), K(Qt::Key_Backspace)},
         0,
         0,
         "ne two\r\nthree four\r\nfive"},
        {"Enter types CR LF", 3, {K(Qt::Key_Return)}, 5, 0, "one\r\n two\r\nthree four\r\nfive"},
    };
    for (const KeyCase &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case loads its own copy, so deletions in one do not shift the positions of the
        // next.
        box.LoadText(std::string(text));
        box.Document().SetSelStart(c.caret);
        for (const QKeyCombination keys : c.keys)
            QTest::keyClick(&box, keys.key(), keys.keyboardModifiers());
        EXPECT_EQ(box.Document().SelStart(), c.selStart);
        EXPECT_EQ(box.Document().SelLength(), c.selLength);
        // An empty expected text stands for no change, so a case that deletes everything cannot be
        // written in this table.
        EXPECT_EQ(box.Document().Text(), c.text.empty() ? text : c.text);
    }
}

TEST_F(DocumentTextBoxTest, HomeEndAndPagesFollowTheRowsAsShown)
{
    // One line of 400 words with no break in it, so any row after the first exists through
    // wrapping alone.
    std::string text;
    for (int word = 0; word < 400; ++word)
        text += "word" + std::to_string(word) + ' ';
    box.LoadText(std::move(text));
    // A reference into the box, so it reflects the rows as they are at each check below.
    const core::WrapLayout &layout = box.Layout();
    // Page Down starts from row 1, so there must be more than two pages or the end of the text
    // would cut the move short.
    ASSERT_GT(layout.VisualLineCount(), box.PageRows() * 2);
    // Three characters into the second row, so that Home and End both have somewhere to go.
    box.Document().SetSelStart(layout.VisualLineStart(1) + 3);
    QTest::keyClick(&box, Qt::Key_End);
    // End must stop at a position that still counts as row 1. At a wrapped row, one step further
    // is the start of row 2.
    EXPECT_EQ(layout.VisualLineOf(box.Document().SelStart()), 1u);
    EXPECT_GT(box.Document().SelStart(), layout.VisualLineStart(1) + 3);
    QTest::keyClick(&box, Qt::Key_Home);
    EXPECT_EQ(box.Document().SelStart(), layout.VisualLineStart(1));
    QTest::keyClick(&box, Qt::Key_PageDown);
    EXPECT_EQ(layout.VisualLineOf(box.Document().SelStart()), 1 + box.PageRows());
    // The caret stands at a row's start since Home, so one page back lands exactly on the start of
    // row 1. The selection then runs from there to the row where Page Down had stopped.
    QTest::keyClick(&box, Qt::Key_PageUp, Qt::ShiftModifier);
    EXPECT_EQ(box.Document().SelStart(), layout.VisualLineStart(1));
    EXPECT_EQ(box.Document().SelLength(),
              layout.VisualLineStart(1 + box.PageRows()) - box.Document().SelStart());
}

TEST_F(DocumentTextBoxTest, UndoesTypingAsOneStep)
{
    box.LoadText("end");
    QTest::keyClicks(&box, "typed ");
    QTest::keyClick(&box, Qt::Key_Backspace);
    EXPECT_EQ(box.Document().Text(), "typedend");
    // The Backspace at the end of the run belongs to the same step as the typing. One undo takes
    // back both and returns the caret to 0, where the typing began.
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.Document().Text(), "end");
    EXPECT_EQ(box.Document().SelStart(), 0u);
}

// Through the keys: a typed run comes back word by word and line by line, and a paste in it
// is a step of its own.
TEST_F(DocumentTextBoxTest, UndoesTypingWordByWordAndPasteAsOneStep)
{
    QTest::keyClicks(&box, "alpha");
    QTest::keyClicks(&box, " beta");
    QTest::keyClick(&box, Qt::Key_Return);
    QApplication::clipboard()->setText(QStringLiteral("pasted text"));
    // Calls the box's own command instead of the shortcut; the typed text around it must not merge
    // with the pasted text.
    box.Paste();
    QTest::keyClicks(&box, "gamma");
    // The five undos take back gamma, the paste, the line break, beta and alpha. The blank belongs
    // to the word before it, so undoing beta leaves alpha with its blank.
    for (const char *text :
         {"alpha beta\r\npasted text", "alpha beta\r\n", "alpha beta", "alpha ", ""}) {
        QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(box.Document().Text(), text);
    }
}

// --- window, colours, font ------------------------------------------------------------------

TEST_F(DocumentTextBoxTest, SetFocusActivatesItsDocumentWindow)
{
    QMdiArea area;
    // Made without a parent: addSubWindow wraps each box in a subwindow, which the area then owns
    // and deletes.
    auto *first = new DocumentTextBox;
    auto *second = new DocumentTextBox;
    QMdiSubWindow *firstWindow = area.addSubWindow(first);
    QMdiSubWindow *secondWindow = area.addSubWindow(second);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    // Makes the other window current first; otherwise the check below could pass without SetFocus
    // doing anything.
    area.setActiveSubWindow(secondWindow);
    // The box's own method, not QWidget's setFocus: besides taking the focus it has to bring its
    // subwindow to the front.
    first->SetFocus();
    EXPECT_EQ(area.currentSubWindow(), firstWindow);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

// --- painting ------------------------------------------------------------------------------

// The viewport as the box paints it now, from scratch.
QImage Painted(DocumentTextBox &box)
{
    // grab has the widget render itself into a new pixmap, so it cannot show a stale row. The
    // fixed format without alpha makes images and single pixels comparable.
    return box.viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The viewport as it stands in the window's backing store: what the user sees after the
// repaints the box chose to make.
QImage OnScreen(DocumentTextBox &box)
{
    // Lets the updates already asked for be painted. It requests none itself, so a row the box
    // forgot to repaint stays stale in the image.
    QCoreApplication::processEvents();
    // The capture is taken from the top-level window, so the viewport's corner is first mapped
    // into that window's coordinates.
    const QPoint at = box.viewport()->mapTo(box.window(), QPoint(0, 0));
    const QSize size = box.viewport()->size();
    return QGuiApplication::primaryScreen()
        ->grabWindow(box.window()->winId(), at.x(), at.y(), size.width(), size.height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// Counts exact matches of a colour. QRect's bottom and right are inside the rectangle, hence the
// <= in both loops, and a 4 by 4 area gives at most 16. The area must lie within the image.
int PixelsOf(const QImage &image, const QRect &area, QColor color)
{
    int count = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            count += image.pixelColor(x, y) == color ? 1 : 0;
    return count;
}

TEST_F(DocumentTextBoxTest, DrawsTheTextInItsColoursAndFont)
{
    box.LoadText("WWWW");
    // A patch of 4 by 4 pixels near the bottom right, away from the single row of text, so it
    // shows pure background and all 16 pixels must match.
    const QRect corner(box.viewport()->width() - 5, box.viewport()->height() - 5, 4, 4);
    EXPECT_EQ(PixelsOf(Painted(box), corner, box.palette().color(QPalette::Base)), 16);
    // The system's colours follow a change of the desktop's theme.
    QPalette theme = box.palette();
    theme.setColor(QPalette::Base, QColor(10, 20, 30));
    box.setPalette(theme);
    EXPECT_EQ(PixelsOf(Painted(box), corner, QColor(10, 20, 30)), 16);

    const QRect cell = box.CharacterRect(0);
    // The width of W in the starting font, kept to show that the later font change reaches the
    // layout and not just the painting.
    const double courier = box.Layout().Metrics().advances['W'];
    box.SetBackColor(core::Color::Rgb(1, 2, 3));
    box.SetForeColor(core::Color::Rgb(250, 128, 0));
    box.SetFontName("Verdana");
    box.SetFontBold(true);
    box.SetFontItalic(true);
    box.SetFontSize(12.5f);
    EXPECT_EQ(box.Font(), (core::FontRecord{"Verdana", true, true, 12.5f}));
    EXPECT_GT(box.Layout().Metrics().advances['W'], courier);
    const QImage image = Painted(box);
    EXPECT_EQ(PixelsOf(image, corner, QColor(1, 2, 3)), 16);
    // Some pixels in the exact colour are enough, because smoothed glyph edges are blends of text
    // and background.
    EXPECT_GT(PixelsOf(image, box.CharacterRect(0), QColor(250, 128, 0)), 0);

    // The selection in the system's highlight colours.
    box.Document().SetSelStart(0);
    box.Document().SetSelLength(4);
    // The second W lies inside the selection. Its cell must show some of the highlight colour
    // around the glyph.
    EXPECT_GT(
        PixelsOf(Painted(box), box.CharacterRect(1), box.palette().color(QPalette::Highlight)), 0);
    EXPECT_GT(cell.width(), 0);
}

// Boxes that share their measured fonts still each show their own.
TEST(DocumentTextBoxFontsTest, BoxesSharingMeasuredFontsKeepTheirOwnFont)
{
    // One cache handed to three boxes. A box's font must select its own entry in it, not alter
    // what the others read.
    const auto fonts = std::make_shared<platform::FontAdvancesCache>();
    DocumentTextBox first(fonts);
    DocumentTextBox second(fonts);
    const double plain = first.Layout().Metrics().advances['W'];
    EXPECT_EQ(second.Layout().Metrics().advances['W'], plain);

    second.SetFontName("Verdana");
    second.SetFontSize(20.0f);
    EXPECT_GT(second.Layout().Metrics().advances['W'], plain);
    EXPECT_EQ(first.Layout().Metrics().advances['W'], plain);
    // Built after the second box went to a larger font, to show that the change did not leak into
    // the starting font of a new box.
    DocumentTextBox third(fonts);
    EXPECT_EQ(third.Layout().Metrics().advances['W'], plain);
    third.SetFontName("Verdana");
    third.SetFontSize(20.0f);
    // The same name and size set on another box must give the same width.
    EXPECT_EQ(third.Layout().Metrics().advances['W'], second.Layout().Metrics().advances['W']);
}

// A composition shows inline: the text after the caret moves right to make room for it, drawn as
// it was, and the input method's formats apply (an underline of its own by default).
TEST_F(DocumentTextBoxTest, ShowsTheCompositionInlinePushingTheTextAfterItRight)
{
    QTextCharFormat highlighted;
    highlighted.setBackground(Qt::red);
    struct Case
    {
        const char *name;
        // What an input method sends along with its text: formats for ranges, and where its own
        // caret stands inside the composition.
        QList<QInputMethodEvent::Attribute> attributes;
    } const cases[] = {
        {"no formats", {}},
        {"highlighted, with its caret",
         {{QInputMethodEvent::TextFormat, 0, 2, highlighted},
          {QInputMethodEvent::Cursor, 1, 1, QVariant()}}},
    };
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        box.LoadText("xHe");
        box.Document().SetSelStart(1);
        // Covers the two characters after the caret, from the second cell's left edge to the end
        // of the text. It starts one pixel further right so that the caret, drawn at that edge,
        // stays out of the comparison.
        const QRect after(box.CharacterRect(1).topLeft() + QPoint(1, 0),
                          box.CharacterRect(3).bottomLeft());
        const QImage before = Painted(box);
        QInputMethodEvent compose(QString::fromUtf8("\u65E5\u672C"), row.attributes);
        QApplication::sendEvent(&box, &compose);
        const QImage composing = Painted(box);
        EXPECT_EQ(box.Document().Text(), "xHe");
        // The place where the text stood now holds the composition, so the pixels there must
        // differ.
        EXPECT_NE(composing.copy(after), before.copy(after)) << "drawn over";
        int pushed = 0;
        // Looks for the text further right, one pixel at a time, and stops at the first offset
        // where it appears exactly as before. The limit keeps the shifted area inside the
        // viewport, and 0 means it was not found.
        for (int shift = 1; shift < box.viewport()->width() - after.right() && pushed == 0; ++shift)
            if (composing.copy(after.translated(shift, 0)) == before.copy(after))
                pushed = shift;
        EXPECT_GT(pushed, 0) << "the text after the caret is drawn further right";
        // The input method's rectangle is in the box's coordinates and CharacterRect is in the
        // viewport's, so the viewport's offset is added before comparing.
        EXPECT_GT(box.inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
                  box.CharacterRect(1).left() + box.viewport()->x())
            << "the candidates stand by the composition's caret";
        // The gap the composition opened: from the old place of the text up to where it now
        // starts.
        const QRect room(after.left(), after.top(), pushed - 1, after.height());
        const QColor back = box.palette().color(QPalette::Base);
        // The lowest 4 rows of the gap hold width times 4 pixels. If fewer than that are
        // background, something is drawn there.
        if (row.attributes.isEmpty()) // underlined: ink in the lowest rows
            EXPECT_LT(PixelsOf(composing, room.adjusted(0, room.height() - 4, 0, 0), back),
                      room.width() * 4);
        else
            EXPECT_GT(PixelsOf(composing, room, QColor(Qt::red)), room.width());
        // An empty event ends the composition without committing anything, so the text after the
        // caret must return to where it was.
        QInputMethodEvent commit;
        QApplication::sendEvent(&box, &commit);
        EXPECT_EQ(Painted(box).copy(after), before.copy(after)) << "back in place when it ends";
    }
}

TEST_F(DocumentTextBoxTest, DrawsControlCharactersAndTheSoftHyphenVisibly)
{
    const QColor back = box.palette().color(QPalette::Base);
    // NUL, other control codes, the bytes that Windows-1252 leaves unassigned and the soft hyphen.
    // Drawn as plain characters, these could come out empty or with no width.
    for (const char byte :
         {'\x00', '\x01', '\x1F', '\x7F', '\x81', '\x8D', '\x8F', '\x90', '\x9D', '\xAD'}) {
        // Through unsigned char, so that a failure names bytes above 127 as positive numbers.
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(byte)));
        box.LoadText(std::string(1, byte) + "x");
        const QRect cell = box.CharacterRect(0);
        EXPECT_GT(cell.width(), 2);
        // The x after the byte must start no further left than the edge of the drawn cell, or the
        // two would overlap.
        EXPECT_GE(box.CharacterRect(1).left(), cell.right());
        // Fewer background pixels than the cell holds means that something was drawn in it.
        EXPECT_LT(PixelsOf(Painted(box), cell, back), cell.width() * cell.height());
    }
}

// Each control character's box shows its code, so no two of them look alike.
TEST_F(DocumentTextBoxTest, ShowsEachControlCharactersCodeInItsBox)
{
    std::vector<QImage> cells;
    for (const char byte : {'\x01', '\x02', '\x10', '\x1F', '\x7F', '\x81', '\x9D'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<unsigned char>(byte)));
        box.LoadText(std::string(1, byte) + "x");
        box.Document().SetSelStart(2); // the caret away from the box
        const QRect cell = box.CharacterRect(0);
        // The box has to be about as wide as two of the x that follows it, give or take 2 pixels,
        // to leave room for a code.
        EXPECT_GE(cell.width(), 2 * box.CharacterRect(1).width() - 2);
        const QImage painted = Painted(box).copy(cell);
        // Compares with the cells of the bytes before it, so by the last byte each pair has been
        // compared once.
        for (const QImage &other : cells)
            EXPECT_NE(painted, other);
        cells.push_back(painted);
    }
}

TEST_F(DocumentTextBoxTest, WrapsLongLinesInsteadOfScrollingSideways)
{
    // 2000 letters without a blank, so the wrapping has to break inside a word. The CR is at 2000
    // and short starts at 2002.
    box.LoadText(std::string(2000, 'w') + "\r\nshort");
    QCoreApplication::processEvents();
    const core::WrapLayout &layout = box.Layout();
    EXPECT_GT(layout.VisualLineOf(2000), 1u);
    // Position 2000 is the end of the long line and 2002 the start of the next, so they must lie
    // on neighbouring rows with no empty one between them.
    EXPECT_EQ(layout.VisualLineOf(2002), layout.VisualLineOf(2000) + 1);
    EXPECT_EQ(layout.VisualLineCount(), layout.VisualLineOf(2002) + 1);
    // Every row fits the box.
    EXPECT_LE(box.CharacterRect(layout.VisualLineEnd(0) - 1).right(), box.viewport()->width());
    EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
    EXPECT_TRUE(box.verticalScrollBar()->isVisible());
}

// The box repaints only the rows an edit changed and moves the rest on screen; what shows
// afterwards must be what a full repaint gives, or stale rows stay behind.
TEST_F(DocumentTextBoxTest, ShowsAfterEachEditWhatAFullRepaintShows)
{
    // Stops the caret's blinking. Otherwise two captures could differ by the caret alone.
    QApplication::setCursorFlashTime(0);
    std::string text;
    for (int line = 0; line < 60; ++line)
        text += "line " + std::to_string(line) + " with some words to wrap at the edge of it\r\n";
    // The edits run in this order on one text, each on what the last one left: Backspace, for
    // example, joins the lines that Enter has just split.
    const std::vector<std::pair<const char *, std::function<void()>>> edits = {
        {"a character", [this] { QTest::keyClicks(&box, "x"); }},
        {"a line break", [this] { QTest::keyClick(&box, Qt::Key_Return); }},
        {"joining lines", [this] { QTest::keyClick(&box, Qt::Key_Backspace); }},
        {"a paste of lines",
         [this] {
             QApplication::clipboard()->setText("one\ntwo\nthree");
             QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
         }},
        {"deleting lines",
         [this] {
             // Moves the start back by 200 before selecting 200, so the selection ends where the
             // caret was. A line has about 51 characters with its break, so roughly four lines go.
             box.Document().SetSelStart(box.Document().SelStart() - 200);
             box.Document().SetSelLength(200);
             QTest::keyClick(&box, Qt::Key_Delete);
         }},
        {"scrolling",
         [this] { box.verticalScrollBar()->setValue(box.verticalScrollBar()->value() + 3); }},
    };
    box.setFocus();
    box.LoadText(std::move(text));
    box.Document().SetSelStart(1500);
    for (const auto &[name, edit] : edits) {
        SCOPED_TRACE(name);
        // The image is thrown away. The call settles repaints still pending, so that the next
        // capture shows what this edit alone caused to be painted.
        OnScreen(box);
        edit();
        const QImage shown = OnScreen(box);
        // Repaints the whole viewport at once, giving the image the partial repaints have to
        // match.
        box.viewport()->repaint();
        EXPECT_TRUE(shown == OnScreen(box));
    }
}

// Edits that do not start at the caret: the rows that show them are repainted, rows that move
// are moved whole, and the top row keeps showing the text it showed.
TEST_F(DocumentTextBoxTest, ShowsAfterEditsAwayFromTheCaretWhatAFullRepaintShows)
{
    QApplication::setCursorFlashTime(0);
    std::string text;
    for (int line = 0; line < 150; ++line)
        text += "line " + std::to_string(line) + " with some words to wrap at the edge of it\r\n";
    // Looks the line up at the time of the call, so after an edit it gives the line's new start.
    const auto lineStart = [this](std::size_t line) { return box.Document().LineStart(line); };
    core::TextDocument &document = box.Document();
    struct Case
    {
        const char *name;
        bool focused;     // with the caret shown
        bool keepsScreen; // the edit lies above the top row: nothing on screen changes
        std::function<void()> edit;
    };
    // The view follows the caret: an edit above the top row that leaves the screen alone keeps
    // the caret on its text, which is on screen (as a conversion of the whole text does).
    const auto aboveTheTop = [&](std::size_t at, std::size_t removed, std::string_view inserted) {
        // The edit lies wholly before the caret, so the caret shifts by the difference in length:
        // adding two short lines of 5 characters each moves it on by 10.
        const std::size_t caret = document.Caret() - removed + inserted.size();
        // Lives to the end of the lambda, so the replacement and the correction of the caret both
        // fall within it.
        core::CompoundEdit edit(document);
        document.Replace(at, removed, inserted, core::EditKind::Other);
        document.SetSelection(caret, caret);
    };
    const std::vector<Case> cases = {
        {"lines added above the top row",
         false,
         true,
         [&] { aboveTheTop(lineStart(10), 0, "one\r\ntwo\r\n"); }},
        {"lines removed above the top row",
         false,
         true,
         [&] { aboveTheTop(lineStart(10), lineStart(13) - lineStart(10), {}); }},
        {"a removal across the top row",
         false,
         false,
         [&] {
             document.Replace(
                 lineStart(50), lineStart(62) + 5 - lineStart(50), {}, core::EditKind::Other);
         }},
        {"rows on screen changed in place",
         false,
         false,
         [&] {
             for (std::size_t line = 64; line < 70; line += 2)
                 document.Replace(lineStart(line) + 1, 3, "INE", core::EditKind::Other);
         }},
        {"a far undo",
         true,
         false,
         [&] {
             // Edits near the top, moves the caret far down and then undoes, so the text that
             // changes is far from where the caret stands.
             box.Document().SetSelStart(lineStart(5));
             box.Document().SetSelText("an edit far above\r\n");
             box.Document().SetSelStart(lineStart(66));
             box.Undo();
         }},
        {"Replace All with the caret on screen",
         true,
         false,
         [&] {
             // The word stands once in each of the 150 lines and grows by four characters, so rows
             // on screen change and may wrap anew together with those above them.
             std::int32_t searchStart = 1;
             core::ReplaceAll(&box.Document(), &box, "edge", "far edge", false, searchStart, 0);
         }},
        {"an edit in lines waiting to be re-wrapped",
         true,
         false,
         [&] {
             box.resize(box.width() - 97, box.height());
             // Without this the case could pass with nothing left to wrap. The narrower box must
             // still have rows waiting when the edit arrives.
             ASSERT_FALSE(box.Layout().IsComplete());
             box.Document().SetSelStart(lineStart(64) + 3);
             box.Document().SetSelText("a few more words in it, to make it wrap");
         }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes the narrowing done by the last case before the text is loaded again.
        box.resize(400, 300);
        box.LoadText(std::string(text));
        box.Document().SetSelStart(lineStart(c.keepsScreen ? 70 : 64));
        box.verticalScrollBar()->setValue(0);
        box.ScrollToPosition(lineStart(75));
        if (c.focused)
            box.setFocus();
        else
            box.clearFocus();
        const QImage before = OnScreen(box);
        // The first 20 characters at the viewport's corner. They identify the top row by its text,
        // since its position changes when lines come or go above it.
        const std::string top = box.ShownText(box.PositionAt({0, 0}), 20).toStdString();
        c.edit();
        const QImage shown = OnScreen(box);
        // An edit above the view must keep both the text of the top row and the whole picture. The
        // other cases are held only to the comparison with a full repaint.
        if (c.keepsScreen) {
            EXPECT_EQ(box.ShownText(box.PositionAt({0, 0}), 20).toStdString(), top);
            EXPECT_TRUE(shown == before);
        }
        box.viewport()->repaint();
        EXPECT_TRUE(shown == OnScreen(box));
    }
}

// --- the mouse -----------------------------------------------------------------------------

TEST_F(DocumentTextBoxTest, SelectsWithTheMouse)
{
    box.LoadText("alpha beta gamma\r\ndelta");
    QWidget *view = box.viewport();
    // A point on the left edge of a character, two pixels down, so a click there puts the caret
    // before that character.
    const auto at = [this](std::size_t position) {
        return box.CharacterRect(position).topLeft() + QPoint(0, 2);
    };

    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, at(6));
    EXPECT_EQ(box.Document().SelStart(), 6u);
    EXPECT_EQ(box.Document().SelLength(), 0u);

    // Extends from the caret left at 6 by the click before. Position 20 is the third letter of the
    // second line, so the selection takes in the break and two letters.
    QTest::mouseClick(view, Qt::LeftButton, Qt::ShiftModifier, at(20));
    EXPECT_EQ(box.Document().SelText(), "beta gamma\r\nde");

    // Position 2 lies outside the selection just made, so the press starts a new selection and
    // does not pick up the old one to drag it.
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, at(2));
    QTest::mouseMove(view, at(8));
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, at(8));
    EXPECT_EQ(box.Document().SelText(), "pha be");

    QTest::mouseDClick(view, Qt::LeftButton, Qt::NoModifier, at(13));
    EXPECT_EQ(box.Document().SelText(), "gamma");

    // A click past the end of a row puts the caret at its end.
    QTest::mouseClick(view, Qt::LeftButton, Qt::NoModifier, QPoint(view->width() - 5, at(0).y()));
    // 16 is the place just before the CR, not after the break.
    EXPECT_EQ(box.Document().SelStart(), 16u);
}

// A third press soon after a double-click, where it was, selects the line with its break; one
// that comes late or elsewhere is a click.
TEST_F(DocumentTextBoxTest, TripleClickSelectsTheLine)
{
    struct Case
    {
        const char *name;
        // Added to the time of the third press. One millisecond more than the double-click
        // interval makes it late.
        int laterMilliseconds;
        // Pixels to the right of the double-click. Four times the drag distance is clearly another
        // place.
        int away;
        std::size_t clicked;
        const char *selected;
    } const cases[] = {
        {"first line", 0, 0, 13, "alpha beta gamma\r\n"},
        {"last line, no break", 0, 0, 20, "delta"},
        {"too late", QApplication::doubleClickInterval() + 1, 0, 13, ""},
        {"elsewhere", 0, 4 * QApplication::startDragDistance(), 13, ""},
    };
    box.LoadText("alpha beta gamma\r\ndelta");
    QWidget *view = box.viewport();
    // The events carry made-up timestamps, so the test can play late clicks without waiting for
    // them.
    ulong time = 1'000'000;
    for (const Case &row : cases) {
        SCOPED_TRACE(row.name);
        const QPointF at = box.CharacterRect(row.clicked).topLeft() + QPointF(1, 2);
        const auto send = [&](QEvent::Type type, QPointF point, ulong timestamp) {
            QMouseEvent event(type,
                              point,
                              view->mapToGlobal(point),
                              Qt::LeftButton,
                              type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton,
                              Qt::NoModifier);
            event.setTimestamp(timestamp);
            QApplication::sendEvent(view, &event);
        };
        // Ten seconds between cases, so the first press of one does not count as following the
        // last clicks of another.
        time += 10'000;
        send(QEvent::MouseButtonPress, at, time);
        send(QEvent::MouseButtonRelease, at, time + 1);
        send(QEvent::MouseButtonDblClick, at, time + 2);
        send(QEvent::MouseButtonRelease, at, time + 3);
        const QPointF third = at + QPointF(row.away, 0);
        // With no delay the third press comes 2 ms after the double-click at the same point and
        // takes the line. In the late and distant cases it must leave a bare caret, so the
        // selected text is empty.
        send(QEvent::MouseButtonPress, third, time + 4 + row.laterMilliseconds);
        send(QEvent::MouseButtonRelease, third, time + 5 + row.laterMilliseconds);
        EXPECT_EQ(box.Document().SelText(), row.selected);
    }
}

// Held below the rows, a drag keeps scrolling and selecting, by the timer, with no more moves.
TEST_F(DocumentTextBoxTest, KeepsSelectingWhileTheMouseIsHeldBelowTheRows)
{
    std::string text;
    for (int line = 0; line < 200; ++line)
        text += "line " + std::to_string(line) + "\r\n";
    box.LoadText(std::move(text));
    QWidget *view = box.viewport();
    QTest::mousePress(view, Qt::LeftButton, Qt::NoModifier, QPoint(3, 3));
    // The one move of the drag, 30 pixels below the viewport. Everything selected after this has
    // to come from the box's own scrolling.
    QTest::mouseMove(view, QPoint(3, view->height() + 30));
    const std::size_t firstSelected = box.Document().SelLength();
    QElapsedTimer waited;
    waited.start();
    // The selection starts at 0, so its length is also the position of its end, and that gives the
    // row reached. The ten-second limit keeps a box that does not scroll from hanging the test.
    while (box.Layout().VisualLineOf(box.Document().SelLength()) < box.PageRows() * 2
           && waited.elapsed() < 10'000)
        QTest::qWait(10);
    QTest::mouseRelease(view, Qt::LeftButton, Qt::NoModifier, QPoint(3, view->height() + 30));
    EXPECT_EQ(box.Document().SelStart(), 0u);
    EXPECT_GT(box.Layout().VisualLineOf(box.Document().SelLength()), box.PageRows() * 2);
    EXPECT_GT(box.Document().SelLength(), firstSelected);
    EXPECT_GT(box.verticalScrollBar()->value(), 0);
}

TEST_F(DocumentTextBoxTest, MovesOrCopiesTheSelectionDraggedInIt)
{
    struct DragCase
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        // A position in the text as it was before the drop, with the dragged word still in place.
        std::size_t dropAt;
        std::string text;
        std::string selected;
    };
    // The word dragged is at 4 to 7. The text has 14 characters, so 15 stands for a drop at the
    // end; 5 lies inside the dragged word and must leave the text as it is.
    const std::vector<DragCase> cases = {
        {"moved forward", Qt::NoModifier, 15, "one three two ", "two "},
        {"moved back", Qt::NoModifier, 0, "two one three ", "two "},
        {"copied with Ctrl", Qt::ControlModifier, 15, "one two three two ", "two "},
        {"dropped on itself", Qt::NoModifier, 5, "one two three ", "two "},
    };
    for (const DragCase &c : cases) {
        SCOPED_TRACE(c.name);
        box.LoadText("one two three ");
        box.Document().SetSelStart(4);
        box.Document().SetSelLength(4);
        changes = 0;
        // What the box's drag carries, dropped back into it.
        const std::unique_ptr<QMimeData> mime = box.SelectionDragData();
        const QPointF at = box.CharacterRect(c.dropAt).topLeft() + QPoint(1, 2);
        // Both actions are offered, so the choice between them is the box's: Ctrl means copy, no
        // modifier means move.
        const auto actions = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(at.toPoint(), actions, mime.get(), Qt::LeftButton, c.modifiers);
        QApplication::sendEvent(box.viewport(), &enter);
        QDropEvent drop(at, actions, mime.get(), Qt::LeftButton, c.modifiers);
        QApplication::sendEvent(box.viewport(), &drop);
        EXPECT_EQ(drop.dropAction(),
                  c.modifiers == Qt::ControlModifier ? Qt::CopyAction : Qt::MoveAction);
        EXPECT_EQ(box.Document().Text(), c.text);
        EXPECT_EQ(box.Document().SelText(), c.selected);
        // Removing and inserting the word together count as one change, and a drop that alters
        // nothing reports none.
        EXPECT_EQ(changes, c.text == "one two three " ? 0 : 1);
        // A move is one step for Undo.
        box.Undo();
        EXPECT_EQ(box.Document().Text(), "one two three ");
    }
}

TEST_F(DocumentTextBoxTest, LeavesDroppedFilesToTheWindow)
{
    box.LoadText("kept");
    QMimeData mime;
    // Dragged files often bring their path as text too. The addresses must take precedence, or the
    // path would be inserted into the document.
    mime.setUrls({QUrl::fromLocalFile("/tmp/a.txt")});
    mime.setText("/tmp/a.txt");
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &enter);
    EXPECT_FALSE(enter.isAccepted());
    // Sent even though the enter was refused, to show that the drop is refused in its own right.
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(box.viewport(), &drop);
    EXPECT_FALSE(drop.isAccepted());
    EXPECT_EQ(box.Document().Text(), "kept");
}

// --- the context menu ----------------------------------------------------------------------

QAction *Item(QMenu &menu, const char *text)
{
    // Finds an entry by its exact label. A missing one is recorded as a failure that names it,
    // which tells a renamed item from one in the wrong state.
    for (QAction *action : menu.actions()) {
        if (action->text() == QLatin1String(text))
            return action;
    }
    ADD_FAILURE() << "no item " << text;
    return nullptr;
}

TEST_F(DocumentTextBoxTest, EnablesTheContextMenuItemsThatCanAct)
{
    struct MenuCase
    {
        const char *name;
        std::function<void()> setUp;
        // The entries that must be enabled. The test checks the full list of seven, so one left
        // out here must be disabled.
        std::vector<const char *> enabled;
    };
    // In the third case x goes in at 0 and gives xabc, and the selection of 2 from the caret is
    // ab. In the last case the only edit has been undone, so Redo is on and Undo off, and Select
    // All is off because everything is selected already.
    const std::vector<MenuCase> cases = {
        {"empty, nothing to paste",
         [this] {
             box.LoadText("");
             QApplication::clipboard()->clear();
         },
         {}},
        {"text, nothing selected",
         [this] {
             box.LoadText("abc");
             QApplication::clipboard()->setText("p");
         },
         {"Paste", "Select All"}},
        {"part selected after an edit",
         [this] {
             box.LoadText("abc");
             box.Document().SetSelText("x");
             box.Document().SetSelLength(2);
         },
         {"Undo", "Cut", "Copy", "Paste", "Delete", "Select All"}},
        {"all selected after an undo",
         [this] {
             box.LoadText("abc");
             box.Document().SetSelText("x");
             box.Undo();
             box.SelectAll();
         },
         {"Redo", "Cut", "Copy", "Paste", "Delete"}},
    };
    const char *items[] = {"Undo", "Redo", "Cut", "Copy", "Paste", "Delete", "Select All"};
    for (const MenuCase &c : cases) {
        SCOPED_TRACE(c.name);
        c.setUp();
        // Built after setUp, so that the menu meets the clipboard, selection and undo state of
        // this case.
        const std::unique_ptr<QMenu> menu = platform::CreateTextViewContextMenu(box, box);
        for (const char *item : items) {
            SCOPED_TRACE(item);
            // Compared as string views, by content, because equal literals need not share an
            // address.
            const bool expected
                = std::find_if(c.enabled.begin(),
                               c.enabled.end(),
                               [&](const char *e) { return std::string_view(e) == item; })
                  != c.enabled.end();
            EXPECT_EQ(Item(*menu, item)->isEnabled(), expected);
        }
    }
}

TEST_F(DocumentTextBoxTest, ContextMenuItemsActOnTheText)
{
    box.LoadText("abc");
    box.Document().SetSelStart(1);
    box.Document().SetSelLength(1);
    changes = 0;
    const auto choose = [this](const char *text) {
        // The menu is a temporary that lives to the end of this statement, so the action has run
        // before its menu is destroyed.
        Item(*platform::CreateTextViewContextMenu(box, box), text)->trigger();
    };
    choose("Cut");
    EXPECT_EQ(box.Document().Text(), "ac");
    EXPECT_EQ(QApplication::clipboard()->text(), "b");
    choose("Paste");
    EXPECT_EQ(box.Document().Text(), "abc");
    // Takes back the paste alone, which leaves the text as it was after the cut.
    choose("Undo");
    EXPECT_EQ(box.Document().Text(), "ac");
    choose("Redo");
    EXPECT_EQ(box.Document().Text(), "abc");
    choose("Select All");
    choose("Delete");
    EXPECT_EQ(box.Document().Text(), "");
    // Cut, Paste, Undo, Redo and Delete count one change each. Select All changes no text and adds
    // none.
    EXPECT_EQ(changes, 5);
}

} // namespace
