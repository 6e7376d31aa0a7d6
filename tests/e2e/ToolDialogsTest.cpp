// The Find and Replace dialogs as a user meets them, by key presses in a real X server: Enter in
// Find selects the word in the document, Replace All changes it. Then, on a desktop with a window
// manager, the picture for the README: the main window maximised under its title bar, an HTML
// document beside a plain one, the HTML toolbar, and Find having found a word, its title bar
// without buttons (screenshot.png in the test's working folder).
#include "RealWindowFixture.h"

#include <QDir>

namespace {

class ToolDialogsTest : public RealWindowTest
{
protected:
    QString Window(const QString &title)
    {
        const QString window = session->WaitForWindow(title);
        EXPECT_FALSE(window.isEmpty()) << "no window " << title.toStdString() << " among:\n"
                                       << session->VisibleWindows().toStdString();
        return window;
    }
    // Ctrl+S; the first time it asks for the name.
    bool SavedAs(const QString &path, const QByteArray &bytes, bool asksForName)
    {
        if (!session->Focus(session->MainWindow()) || !session->Keys({"ctrl+s"}))
            return false;
        if (asksForName) {
            const QString dialog = Window("^Save As$");
            if (dialog.isEmpty() || !session->Focus(dialog) || !session->Type(path)
                || !session->Keys({"Return"}) || !session->WaitForWindowGone(dialog))
                return false;
        }
        return FileHolds(path, bytes);
    }
};

TEST_F(ToolDialogsTest, FindSelectsTheWordAndReplaceAllChangesTheDocument)
{
    const QString path = folder.filePath("found.txt");
    const QString main = session->MainWindow();
    ASSERT_TRUE(session->Focus(main));
    ASSERT_TRUE(session->Type("one two three"));

    // Enter in the search box presses Next; what is typed next replaces the selection.
    ASSERT_TRUE(session->Keys({"ctrl+f"}));
    const QString find = Window("^Find\\.\\.\\.$");
    ASSERT_FALSE(find.isEmpty());
    ASSERT_TRUE(session->Focus(find));
    ASSERT_TRUE(session->Type("two"));
    ASSERT_TRUE(session->Keys({"Return"}));
    ASSERT_TRUE(session->Focus(main));
    ASSERT_TRUE(session->Type("2"));
    EXPECT_TRUE(SavedAs(path, "one 2 three\r\n", true)) << Bytes(path).toStdString();

    // Find, Tab, replacement; Tab stops at the selected case option only, then at Replace Next
    // and Replace All.
    ASSERT_TRUE(session->Focus(main));
    ASSERT_TRUE(session->Keys({"ctrl+r"}));
    const QString replace = Window("^Find\\.\\.\\.Replace$");
    ASSERT_FALSE(replace.isEmpty());
    ASSERT_TRUE(session->Focus(replace));
    ASSERT_TRUE(session->Type("e"));
    ASSERT_TRUE(session->Keys({"Tab"}));
    ASSERT_TRUE(session->Type("E"));
    ASSERT_TRUE(session->Keys({"Tab", "Tab", "Tab", "space"}));
    const QString finished = Window("^Finished$");
    ASSERT_FALSE(finished.isEmpty());
    ASSERT_TRUE(session->Focus(finished));
    ASSERT_TRUE(session->Keys({"Return"}));
    ASSERT_TRUE(session->WaitForWindowGone(finished));
    EXPECT_TRUE(SavedAs(path, "onE 2 thrEE\r\n", false)) << Bytes(path).toStdString();
    ASSERT_TRUE(session->Focus(replace));
    ASSERT_TRUE(session->Keys({"Tab", "Tab", "space"})); // Reset Entries, Cancel
    ASSERT_TRUE(session->WaitForWindowGone(replace));
}

// _MOTIF_WM_HINTS as xprop shows it ("... = 0x3, 0x4, 0xa, 0x0, 0x0"): which fields count, the
// functions the window manager may offer, the decorations it may draw. In either, the lowest bit
// means "all but those listed".
struct MotifHints
{
    static constexpr unsigned FunctionsCount = 1u << 0;
    static constexpr unsigned DecorationsCount = 1u << 1;
    static constexpr unsigned AllBut = 1u << 0;
    static constexpr unsigned MinimiseFunction = 1u << 3;
    static constexpr unsigned MaximiseFunction = 1u << 4;
    static constexpr unsigned CloseFunction = 1u << 5;
    static constexpr unsigned MenuDecoration = 1u << 4;
    static constexpr unsigned MinimiseDecoration = 1u << 5;
    static constexpr unsigned MaximiseDecoration = 1u << 6;

    explicit MotifHints(const QString &line)
    {
        const QStringList values = line.section('=', 1).split(',', Qt::SkipEmptyParts);
        if (values.size() < 3)
            return;
        unsigned *fields[] = {&flags, &functions, &decorations};
        bool read = true;
        for (int field = 0; field < 3 && read; ++field)
            *fields[field] = values[field].trimmed().toUInt(&read, 0);
        readable = read;
    }

    // Only moving, and a title bar without buttons or menu.
    bool OfferOnlyMoving() const
    {
        const unsigned functionButtons
            = AllBut | MinimiseFunction | MaximiseFunction | CloseFunction;
        const unsigned decorationButtons
            = AllBut | MenuDecoration | MinimiseDecoration | MaximiseDecoration;
        return readable && (flags & FunctionsCount) && (flags & DecorationsCount)
               && !(functions & functionButtons) && !(decorations & decorationButtons);
    }

    bool readable = false;
    unsigned flags = 0;
    unsigned functions = 0;
    unsigned decorations = 0;
};

class ManagedToolDialogsTest : public ToolDialogsTest
{
protected:
    ManagedToolDialogsTest() { desktop = RealSession::Desktop::Managed; }
};

// openbox offers a minimise button whatever the hints say; the next Ctrl+F must bring Find back.
TEST_F(ManagedToolDialogsTest, AMinimisedFindComesBackOnTopWithCtrlF)
{
    ASSERT_TRUE(session->Focus(session->MainWindow()));
    ASSERT_TRUE(session->Keys({"ctrl+f"}));
    const QString find = Window("^Find\\.\\.\\.$");
    ASSERT_FALSE(find.isEmpty());
    ASSERT_TRUE(session->WindowManagerMinimises(find));
    ASSERT_TRUE(session->WaitUntil([&] {
        return session->Property(find, "WM_STATE").contains("Iconic");
    })) << session->Property(find, "WM_STATE").toStdString();

    ASSERT_TRUE(session->Focus(session->MainWindow()));
    ASSERT_TRUE(session->Keys({"ctrl+f"}));
    EXPECT_TRUE(session->WaitUntil([&] {
        return session->Property(find, "WM_STATE").contains("Normal")
               && session->TopWindow() == find;
    })) << session->Property(find, "WM_STATE").toStdString()
        << " top " << session->TopWindow().toStdString() << " find " << find.toStdString();
}

class ReadmePictureTest : public ManagedToolDialogsTest
{
protected:
    // Enter after every line but the last.
    bool TypeLines(const QStringList &lines)
    {
        for (qsizetype line = 0; line < lines.size(); ++line) {
            if (!session->Type(lines[line])
                || (line + 1 < lines.size() && !session->Keys({"Return"})))
                return false;
        }
        return true;
    }
};

TEST_F(ReadmePictureTest, ShowsTwoDocumentsTheHtmlToolbarAndFindOnAManagedDesktop)
{
    // The HTML goes first, into the window on the left, which Find leaves in view.
    ASSERT_TRUE(session->Focus(session->MainWindow()));
    ASSERT_TRUE(TypeLines({"<HTML>",
                           "<HEAD>",
                           "<TITLE>Notes</TITLE>",
                           "</HEAD>",
                           "<BODY>",
                           "<H1>Tavelin</H1>",
                           "<P>Plain text and hand-written",
                           "HTML, byte for byte.</P>",
                           "</BODY>",
                           "</HTML>"}));
    ASSERT_TRUE(session->Keys({"ctrl+n"}));
    ASSERT_TRUE(TypeLines({"To do:", "- answer the letters", "- print the notes"}));

    // View, its second item.
    ASSERT_TRUE(session->Keys({"alt+v"}));
    ASSERT_FALSE(Window("^Tavelin$").isEmpty());
    ASSERT_TRUE(session->Keys({"Down", "Return"}));

    ASSERT_TRUE(session->Keys({"ctrl+f"}));
    const QString find = Window("^Find\\.\\.\\.$");
    ASSERT_FALSE(find.isEmpty());
    ASSERT_TRUE(session->Focus(find));
    ASSERT_TRUE(session->Type("notes"));
    ASSERT_TRUE(session->Keys({"Return"}));

    // Asking Qt for no buttons is not enough: it leaves the decorations out, which reads as all
    // of them.
    QString hints;
    EXPECT_TRUE(session->WaitUntil([&] {
        hints = session->Property(find, "_MOTIF_WM_HINTS");
        return MotifHints(hints).OfferOnlyMoving();
    })) << hints.toStdString();

    const QString picture = QDir::current().filePath("screenshot.png");
    EXPECT_TRUE(session->Screenshot(picture)) << picture.toStdString();
}

} // namespace
