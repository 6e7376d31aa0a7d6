// The document text box as a real QScintilla widget: the edit buffer's rules, byte-exact text,
// what typing, paste and drop put in, Change, undo, the keys it keeps and the ones it leaves to
// the menus, and what assistive technology reads.
#include "platform/DocumentTextBox.h"
#include "core/Windows1252.h"
#include "platform/DocumentTextBoxAccessible.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QVBoxLayout>
#include <functional>
#include <gtest/gtest.h>

namespace {

using platform::DocumentTextBox;

class DocumentTextBoxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        box.SetChangeHandler([this] { ++changes; });
        box.resize(400, 300);
        box.show();
    }

    // A key that produces text the keyboard map may not know (QTest only types ASCII).
    void Type(const QString &text)
    {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, text);
        QApplication::sendEvent(&box, &press);
    }

    void Drop(const QString &text)
    {
        QMimeData mime;
        mime.setText(text);
        const QPointF at(5, 5);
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

// The text as the box shows it: each byte's Windows-1252 character.
QString Shown(const std::string &text)
{
    const std::u16string units = core::ToUtf16(text);
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

std::string AllByteValues()
{
    std::string bytes;
    for (int value = 0; value < 256; ++value)
        bytes += static_cast<char>(value);
    return bytes;
}

// --- the edit buffer's rules ---------------------------------------------------------------

struct BufferCase
{
    const char *name;
    std::string loaded;
    std::function<void(core::EditBuffer &)> act;
    std::string text;
    std::size_t selStart;
    std::size_t selLength;
    std::string selText;
    int changes;
};

TEST_F(DocumentTextBoxTest, FollowsTheEditBufferRules)
{
    using B = core::EditBuffer;
    const std::vector<BufferCase> cases = {
        {"replacing the selection leaves the caret after the new text",
         "abc",
         [](B &b) {
             b.SetSelStart(1);
             b.SetSelLength(1);
             b.SetSelText("XYZ");
         },
         "aXYZc",
         4,
         0,
         "",
         1},
        {"inserting at the caret",
         "abc",
         [](B &b) {
             b.SetSelStart(3);
             b.SetSelText("d");
         },
         "abcd",
         4,
         0,
         "",
         1},
        {"assigning nothing with no selection changes nothing",
         "abc",
         [](B &b) {
             b.SetSelStart(1);
             b.SetSelText("");
         },
         "abc",
         1,
         0,
         "",
         0},
        {"deleting the selection",
         "abcd",
         [](B &b) {
             b.SetSelStart(1);
             b.SetSelLength(2);
             b.SetSelText("");
         },
         "ad",
         1,
         0,
         "",
         1},
        {"replacing the selection by itself is no change",
         "abc",
         [](B &b) {
             b.SetSelStart(1);
             b.SetSelLength(1);
             b.SetSelText("b");
         },
         "abc",
         2,
         0,
         "",
         0},
        {"a start beyond the end clamps and a length then selects nothing",
         "abc",
         [](B &b) {
             b.SetSelStart(10);
             b.SetSelLength(10);
         },
         "abc",
         3,
         0,
         "",
         0},
        {"a length reaching past the end selects up to the end",
         "abc",
         [](B &b) {
             b.SetSelStart(1);
             b.SetSelLength(10);
         },
         "abc",
         1,
         2,
         "bc",
         0},
        {"a start after a length throws the selection away",
         "abc",
         [](B &b) {
             b.SetSelStart(0);
             b.SetSelLength(2);
             b.SetSelStart(1);
         },
         "abc",
         1,
         0,
         "",
         0},
        {"assigning the text puts the caret at 0",
         "abc",
         [](B &b) {
             b.SetSelStart(2);
             b.SetText("xy");
         },
         "xy",
         0,
         0,
         "",
         1},
        {"assigning the same text is no change",
         "abc",
         [](B &b) {
             b.SetSelStart(2);
             b.SetText("abc");
         },
         "abc",
         0,
         0,
         "",
         0},
        {"positions count characters, not the box's bytes",
         "\xE9\x80\r\n\xFC",
         [](B &b) {
             b.SetSelStart(3);
             b.SetSelLength(2);
         },
         "\xE9\x80\r\n\xFC",
         3,
         2,
         "\n\xFC",
         0},
        {"a position between CR and LF stays where it was put",
         "a\r\nb",
         [](B &b) { b.SetSelStart(2); },
         "a\r\nb",
         2,
         0,
         "",
         0},
        {"NUL bytes are characters like any other",
         std::string("a\0b", 3),
         [](B &b) {
             b.SetSelStart(1);
             b.SetSelLength(1);
             b.SetSelText(std::string("\0\0", 2));
         },
         std::string("a\0\0b", 4),
         3,
         0,
         "",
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
         "",
         1},
    };
    for (const BufferCase &c : cases) {
        SCOPED_TRACE(c.name);
        box.LoadText(c.loaded);
        changes = 0;
        c.act(box);
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(box.Length(), c.text.size());
        EXPECT_EQ(box.SelStart(), c.selStart);
        EXPECT_EQ(box.SelLength(), c.selLength);
        EXPECT_EQ(box.SelText(), c.selText);
        EXPECT_EQ(changes, c.changes);
    }
}

TEST_F(DocumentTextBoxTest, KeepsEveryByteValueThroughLoadAndAssignment)
{
    const std::string bytes = AllByteValues() + std::string("\0\0x\r\n\n\r\0", 8);
    box.LoadText(bytes);
    EXPECT_EQ(box.Text(), bytes);
    EXPECT_EQ(box.Length(), bytes.size());
    box.SetText(std::string(bytes.rbegin(), bytes.rend()));
    EXPECT_EQ(box.Text(), std::string(bytes.rbegin(), bytes.rend()));
    // What the user sees is the Windows-1252 character of each byte.
    box.LoadText("\x80\x9F\xE9");
    EXPECT_EQ(box.text(), QString::fromUtf8("\u20AC\u0178\u00E9"));
}

// --- what the user puts in -----------------------------------------------------------------

TEST_F(DocumentTextBoxTest, EnterGivesCrLf)
{
    QTest::keyClicks(&box, "a");
    QTest::keyClick(&box, Qt::Key_Return);
    QTest::keyClicks(&box, "b");
    EXPECT_EQ(box.Text(), "a\r\nb");
    EXPECT_EQ(changes, 3);
}

enum class Source { Typing, Paste, Drop };

struct InsertCase
{
    const char *name;
    Source source;
    QString input;
    std::string text;
};

TEST_F(DocumentTextBoxTest, KeepsOnlyWindows1252CharactersAndCrLfLineEnds)
{
    const std::vector<InsertCase> cases = {
        {"typed", Source::Typing, QString::fromUtf8("a\u03A9\u20AC\u00E9"), "a?\x80\xE9"},
        {"typed outside the basic plane", Source::Typing, QString::fromUtf8("\U0001F600"), "?"},
        {"pasted", Source::Paste, QString::fromUtf8("a\nb\rc\r\nd\u03A9"), "a\r\nb\r\nc\r\nd?"},
        {"dropped", Source::Drop, QString::fromUtf8("x\n\u4E2D"), "x\r\n?"},
    };
    for (const InsertCase &c : cases) {
        SCOPED_TRACE(c.name);
        box.LoadText("");
        changes = 0;
        switch (c.source) {
        case Source::Typing:
            Type(c.input);
            break;
        case Source::Paste:
            QApplication::clipboard()->setText(c.input);
            QTest::keyClick(&box, Qt::Key_V, Qt::ControlModifier);
            break;
        case Source::Drop:
            Drop(c.input);
            break;
        }
        EXPECT_EQ(box.Text(), c.text);
        EXPECT_EQ(box.text(), Shown(c.text));
        EXPECT_EQ(changes, 1);
    }
}

TEST_F(DocumentTextBoxTest, TabTypesATabInPlaceOfTheSelection)
{
    box.LoadText("one\r\ntwo");
    box.SetSelStart(0);
    box.SetSelLength(8);
    QTest::keyClick(&box, Qt::Key_Tab);
    EXPECT_EQ(box.Text(), "\t");
}

// --- Change and undo -----------------------------------------------------------------------

TEST_F(DocumentTextBoxTest, ReportsOneChangePerUserAction)
{
    box.LoadText("abc");
    EXPECT_EQ(changes, 0);
    box.SetSelStart(0);
    box.SetSelLength(3);
    QTest::keyClicks(&box, "x"); // deletes the selection and inserts: one action
    EXPECT_EQ(changes, 1);
    QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "abc");
    EXPECT_EQ(changes, 2);
    QTest::keyClick(&box, Qt::Key_Left);
    EXPECT_EQ(changes, 2);
}

TEST_F(DocumentTextBoxTest, ReportsAnEditMadeOutsideItsEventsFromTheEventLoop)
{
    box.LoadText("abc");
    box.SetText("xyz");
    changes = 0;
    box.undo();
    QCoreApplication::processEvents();
    EXPECT_EQ(box.Text(), "abc");
    EXPECT_EQ(changes, 1);
}

TEST_F(DocumentTextBoxTest, UndoesEachAssignmentInOneStepAndNeverTheLoad)
{
    box.LoadText("one");
    box.SetSelStart(3);
    QTest::keyClicks(&box, "!");
    box.SetSelStart(1);
    box.SetSelLength(2);
    box.SetSelText("NE AND ONLY");
    box.SetText("two");
    const auto undo = [this] { QTest::keyClick(&box, Qt::Key_Z, Qt::ControlModifier); };
    undo();
    EXPECT_EQ(box.Text(), "oNE AND ONLY!");
    undo();
    EXPECT_EQ(box.Text(), "one!");
    undo();
    EXPECT_EQ(box.Text(), "one");
    undo();
    EXPECT_EQ(box.Text(), "one");
    QTest::keyClick(&box, Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(box.Text(), "one!");
}

// --- keys ----------------------------------------------------------------------------------

struct Shortcut
{
    const char *name;
    QKeyCombination keys;
};

// Scintilla binds many of these by default (Ctrl+T swaps lines, Ctrl+L cuts a line, Ctrl+U
// lowers case, Ctrl+D duplicates); in a text box they belong to the menus.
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
    QWidget window;
    auto *held = new DocumentTextBox(&window);
    (new QVBoxLayout(&window))->addWidget(held);
    window.show();
    window.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    held->setFocus();
    for (const Shortcut &s : shortcuts) {
        SCOPED_TRACE(s.name);
        held->LoadText("line one\r\nline two");
        QAction action(&window);
        action.setShortcut(QKeySequence(s.keys));
        window.addAction(&action);
        int triggered = 0;
        QObject::connect(&action, &QAction::triggered, [&] { ++triggered; });
        QTest::keyClick(held, s.keys.key(), s.keys.keyboardModifiers());
        EXPECT_EQ(triggered, 1);
        EXPECT_EQ(held->Text(), "line one\r\nline two");
    }
}

TEST_F(DocumentTextBoxTest, KeepsTheKeysOfAPlainTextBox)
{
    box.LoadText("abc");
    QTest::keyClick(&box, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(box.SelLength(), 3u);
    QTest::keyClick(&box, Qt::Key_End);
    QTest::keyClick(&box, Qt::Key_Left, Qt::ShiftModifier);
    EXPECT_EQ(box.SelText(), "c");
    QTest::keyClick(&box, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "c");
    QTest::keyClick(&box, Qt::Key_Delete);
    QTest::keyClick(&box, Qt::Key_Home);
    QTest::keyClick(&box, Qt::Key_Insert);
    EXPECT_TRUE(box.IsOverwriting());
    QTest::keyClicks(&box, "X");
    EXPECT_EQ(box.Text(), "Xb");
    QTest::keyClick(&box, Qt::Key_Insert);
    EXPECT_FALSE(box.IsOverwriting());
}

// --- window, colours, font ------------------------------------------------------------------

TEST_F(DocumentTextBoxTest, SetFocusActivatesItsDocumentWindow)
{
    QMdiArea area;
    auto *first = new DocumentTextBox;
    auto *second = new DocumentTextBox;
    QMdiSubWindow *firstWindow = area.addSubWindow(first);
    QMdiSubWindow *secondWindow = area.addSubWindow(second);
    area.show();
    area.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&area));
    area.setActiveSubWindow(secondWindow);
    first->SetFocus();
    EXPECT_EQ(area.currentSubWindow(), firstWindow);
    EXPECT_EQ(QApplication::focusWidget(), first);
}

TEST_F(DocumentTextBoxTest, DrawsTheTextInItsColoursAndFont)
{
    const auto style = [this](unsigned int message) {
        return box.SendScintilla(message, 0UL); // style 0: every character of the text
    };
    EXPECT_EQ(style(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL), 975);
    EXPECT_EQ(box.BackColor(), core::Color::WindowBackground());
    const QColor base = box.palette().color(QPalette::Base);
    EXPECT_EQ(style(QsciScintillaBase::SCI_STYLEGETBACK),
              base.red() | (base.green() << 8) | (base.blue() << 16));

    box.SetBackColor(core::Color::Rgb(1, 2, 3));
    box.SetForeColor(core::Color::Rgb(250, 128, 0));
    box.SetFontName("Verdana");
    box.SetFontBold(true);
    box.SetFontItalic(true);
    box.SetFontSize(12.5f);
    EXPECT_EQ(style(QsciScintillaBase::SCI_STYLEGETBACK), 0x030201);
    EXPECT_EQ(style(QsciScintillaBase::SCI_STYLEGETFORE), 0x0080FA);
    EXPECT_EQ(style(QsciScintillaBase::SCI_STYLEGETBOLD), 1);
    EXPECT_EQ(style(QsciScintillaBase::SCI_STYLEGETITALIC), 1);
    EXPECT_EQ(style(QsciScintillaBase::SCI_STYLEGETSIZEFRACTIONAL), 1250);
    EXPECT_EQ(box.Font(), (core::FontRecord{"Verdana", true, true, 12.5f}));
}

TEST_F(DocumentTextBoxTest, WrapsLongLinesInsteadOfScrollingSideways)
{
    box.LoadText(std::string(2000, 'w') + "\r\nshort");
    QCoreApplication::processEvents();
    EXPECT_GT(box.SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, 0UL), 1);
    EXPECT_EQ(box.SendScintilla(QsciScintillaBase::SCI_WRAPCOUNT, 1UL), 1);
    EXPECT_FALSE(box.horizontalScrollBar()->isVisible());
}

// --- accessibility -------------------------------------------------------------------------

TEST_F(DocumentTextBoxTest, TellsAssistiveTechnologyCharactersNotBytes)
{
    QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(&box);
    ASSERT_NE(dynamic_cast<platform::DocumentTextBoxAccessible *>(accessible), nullptr);
    QAccessibleTextInterface *text = accessible->textInterface();
    ASSERT_NE(text, nullptr);

    box.LoadText("\xE9\x80\r\nsay hello");
    EXPECT_EQ(text->characterCount(), 13);
    EXPECT_EQ(text->text(1, 2), QString::fromUtf8("\u20AC"));
    box.SetSelStart(4);
    EXPECT_EQ(text->cursorPosition(), 4);

    int start = 0;
    int end = 0;
    EXPECT_EQ(text->textAtOffset(0, QAccessible::LineBoundary, &start, &end),
              QString::fromUtf8("\u00E9\u20AC\r\n"));
    EXPECT_EQ(std::pair(start, end), std::pair(0, 4));
    EXPECT_EQ(text->textAtOffset(10, QAccessible::WordBoundary, &start, &end), "hello");
    EXPECT_EQ(std::pair(start, end), std::pair(8, 13));
    EXPECT_EQ(text->textBeforeOffset(5, QAccessible::LineBoundary, &start, &end),
              QString::fromUtf8("\u00E9\u20AC\r\n"));

    text->setSelection(0, 8, 13);
    EXPECT_EQ(box.SelText(), "hello");
    accessible->editableTextInterface()->replaceText(0, 1, QString::fromUtf8("\u03A9"));
    EXPECT_EQ(box.Text(), "?\x80\r\nsay hello");
    EXPECT_EQ(changes, 1);
}

} // namespace
