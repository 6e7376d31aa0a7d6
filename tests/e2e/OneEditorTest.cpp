// One running editor per user and display, in real X servers of their own: a second command hands
// its file over and exits 0; --new-window, and another display, start an editor of their own; a
// killed editor's socket stops neither of two starts that meet there.
#include "RealWindowFixture.h"

#include <QDir>
#include <QProcess>
#include <set>

namespace {

const QString MainWindowTitle = "^Tavelin 1\\.0$";

// The program with the session's display and runtime folder, started from folder.
void StartEditor(QProcess &editor,
                 const RealSession &session,
                 const QString &folder,
                 const QStringList &arguments)
{
    editor.setProgram(TAVELIN_PROGRAM);
    editor.setArguments(arguments);
    editor.setWorkingDirectory(folder);
    editor.setProcessEnvironment(session.Environment());
    editor.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    editor.start();
    editor.waitForStarted();
}

// QProcess learns of an end only when asked.
bool Ended(QProcess &editor)
{
    return editor.state() == QProcess::NotRunning || editor.waitForFinished(10);
}

// A start that is still running at the end of a test is an editor of its own.
void Stop(QProcess &editor)
{
    editor.kill();
    editor.waitForFinished();
}

using OneEditorTest = RealWindowTest;

TEST_F(OneEditorTest, ASecondCommandHandsItsFileToTheRunningEditorAndExitsAtOnce)
{
    ASSERT_TRUE(QDir(folder.path()).mkdir("elsewhere"));
    QProcess second;
    StartEditor(second, *session, folder.filePath("elsewhere"), {"second.txt"});
    ASSERT_TRUE(second.waitForFinished(10'000)) << "the second command is still running";
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0);

    // Its name was taken from its own folder, and it is the running editor's active document.
    EXPECT_EQ(session->WindowsTitled(MainWindowTitle), QStringList{session->MainWindow()});
    ASSERT_TRUE(session->Focus(session->MainWindow()));
    ASSERT_TRUE(session->Type("handed"));
    ASSERT_TRUE(session->Keys({"ctrl+s"}));
    const QString path = folder.filePath("elsewhere/second.txt");
    EXPECT_TRUE(FileHolds(path, "handed\r\n")) << Bytes(path).toStdString();
}

TEST_F(OneEditorTest, NewWindowAndAnotherDisplayStartEditorsOfTheirOwn)
{
    QProcess separate;
    StartEditor(separate, *session, folder.path(), {"--new-window"});
    EXPECT_TRUE(session->WaitUntil([&] {
        return session->WindowsTitled(MainWindowTitle).size() == 2;
    })) << session->VisibleWindows().toStdString();
    EXPECT_EQ(separate.state(), QProcess::Running);
    Stop(separate);

    // The same user and runtime folder, another X server: Start waits for a main window there.
    RealSession other(folder.path(), RealSession::Desktop::Bare, {"other.txt"});
    EXPECT_TRUE(other.Start()) << other.Error().toStdString();
}

TEST_F(OneEditorTest, AKilledEditorsSocketStopsNeitherOfTwoStartsThatMeetThere)
{
    ASSERT_TRUE(session->KillProgram());
    ASSERT_TRUE(session->WaitForWindowGone(session->MainWindow()));
    ASSERT_EQ(QDir(folder.path()).entryList({"tavelin-*.socket"}, QDir::System).size(), 1);

    QProcess b, c;
    StartEditor(b, *session, folder.path(), {"b.txt"});
    StartEditor(c, *session, folder.path(), {"c.txt"});
    // One hands over and ends; the other is the one editor, with both files.
    ASSERT_TRUE(session->WaitUntil([&] { return Ended(b) || Ended(c); }));
    QProcess &ended = Ended(b) ? b : c;
    EXPECT_EQ(ended.exitCode(), 0);
    const QString main = session->WaitForWindow(MainWindowTitle);
    ASSERT_FALSE(main.isEmpty());
    EXPECT_EQ(session->WindowsTitled(MainWindowTitle).size(), 1);
    EXPECT_FALSE(Ended(&ended == &b ? c : b));

    // Each file in turn: save the active one, close it, and the other becomes active.
    ASSERT_TRUE(session->Focus(main));
    ASSERT_TRUE(session->Type("x"));
    ASSERT_TRUE(session->Keys({"ctrl+s", "ctrl+q"}));
    ASSERT_TRUE(session->Type("y"));
    ASSERT_TRUE(session->Keys({"ctrl+s"}));
    const auto saved = [&] {
        return std::set<QByteArray>{Bytes(folder.filePath("b.txt")),
                                    Bytes(folder.filePath("c.txt"))};
    };
    EXPECT_TRUE(session->WaitUntil([&] {
        return saved() == std::set<QByteArray>{"x\r\n", "y\r\n"};
    })) << Bytes(folder.filePath("b.txt")).toStdString()
        << " / " << Bytes(folder.filePath("c.txt")).toStdString();
    Stop(b);
    Stop(c);
}

} // namespace
