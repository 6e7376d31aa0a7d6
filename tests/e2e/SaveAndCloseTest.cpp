// The editor as a user meets it: typed text saved through the real save dialog, then a changed
// document closed at its prompt and the program left from the File menu, all by key presses; and
// a file named on the command line.
#include "RealWindowFixture.h"

namespace {

TEST_F(RealWindowTest, TypedLinesAreSavedWithCrLfAndTheClosePromptSavesAgain)
{
    const QString path = folder.filePath("typed.txt");
    const QString main = session->MainWindow();
    ASSERT_TRUE(session->Focus(main));
    ASSERT_TRUE(session->Type("hello"));
    ASSERT_TRUE(session->Keys({"Return"}));
    ASSERT_TRUE(session->Type("world"));

    ASSERT_TRUE(session->Keys({"ctrl+s"}));
    const QString saveDialog = session->WaitForWindow("^Save As$");
    ASSERT_FALSE(saveDialog.isEmpty()) << "no save dialog";
    ASSERT_TRUE(session->Focus(saveDialog));
    ASSERT_TRUE(session->Type(path));
    ASSERT_TRUE(session->Keys({"Return"}));
    EXPECT_TRUE(FileHolds(path, "hello\r\nworld\r\n")) << Bytes(path).toStdString();
    ASSERT_TRUE(session->WaitForWindowGone(saveDialog));

    // The caption is the file's path now, so Yes at the prompt writes there without a dialog.
    ASSERT_TRUE(session->Focus(main));
    ASSERT_TRUE(session->Type("!"));
    ASSERT_TRUE(session->Keys({"ctrl+q"}));
    const QString prompt = session->WaitForWindow("^Save Changes\\?$");
    ASSERT_FALSE(prompt.isEmpty()) << "no close prompt";
    ASSERT_TRUE(session->Focus(prompt));
    ASSERT_TRUE(session->Keys({"y"}));
    EXPECT_TRUE(FileHolds(path, "hello\r\nworld!\r\n")) << Bytes(path).toStdString();
    ASSERT_TRUE(session->WaitForWindowGone(prompt));

    // File > Exit: the menu opens on its first item, and Up wraps round to the last.
    ASSERT_TRUE(session->Focus(main));
    ASSERT_TRUE(session->Keys({"alt+f"}));
    ASSERT_FALSE(session->WaitForWindow("^Tavelin$").isEmpty())
        << "the File menu did not open:\n"
        << session->VisibleWindows().toStdString();
    ASSERT_TRUE(session->Keys({"Up", "Return"}));
    EXPECT_TRUE(session->WaitForProgramExit());
}

// A file manager's "Open With" starts the program with the files' names. A relative name is taken
// from the working folder, so the window's caption is its full path and Ctrl+S writes there at
// once; a name with no file yet opens empty.
class CommandLineTest : public RealWindowTest
{
protected:
    CommandLineTest() { arguments = {"notes.txt"}; }
};

TEST_F(CommandLineTest, ANamedFileOpensAndSavesUnderItsPath)
{
    ASSERT_TRUE(session->Focus(session->MainWindow()));
    ASSERT_TRUE(session->Type("hello"));
    ASSERT_TRUE(session->Keys({"ctrl+s"}));
    EXPECT_TRUE(FileHolds(folder.filePath("notes.txt"), "hello\r\n"))
        << Bytes(folder.filePath("notes.txt")).toStdString()
        << session->VisibleWindows().toStdString();
}

} // namespace
