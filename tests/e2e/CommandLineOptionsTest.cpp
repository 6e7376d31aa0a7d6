// The real program's options: --help, --version and an unknown option end at once, with no
// display at all; and after "--" Qt is shown nothing, so a file may be called "-platform".
#include "RealWindowFixture.h"

#include <QProcess>

namespace {

// An empty beginning means nothing at all.
bool Begins(const QByteArray &text, const QByteArray &beginning)
{
    return beginning.isEmpty() ? text.isEmpty() : text.startsWith(beginning);
}

TEST(CommandLineOptions, HelpVersionAndAnUnknownOptionEndAtOnceWithoutADisplay)
{
    struct Row
    {
        QStringList arguments;
        int exitCode;
        QByteArray out, err; // how each begins
    };
    const Row rows[] = {
        {{"--help"}, 0, "Usage: tavelin [OPTION]... [FILE]...\n", ""},
        {{"a.txt", "--version"}, 0, "Tavelin 1.0\n", ""},
        {{"-x", "a.txt"}, 2, "", "tavelin: unknown option '-x'\nUsage: tavelin"},
    };
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char *name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        environment.remove(name);
    for (const Row &row : rows) {
        SCOPED_TRACE(row.arguments.join(' ').toStdString());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(TAVELIN_PROGRAM, row.arguments);
        ASSERT_TRUE(program.waitForFinished());
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), row.exitCode);
        const QByteArray out = program.readAllStandardOutput();
        const QByteArray err = program.readAllStandardError();
        EXPECT_TRUE(Begins(out, row.out)) << out.toStdString();
        EXPECT_TRUE(Begins(err, row.err)) << err.toStdString();
    }
}

// Had Qt read "-platform nosuch", it would not have started at all.
class AfterDoubleDashTest : public RealWindowTest
{
protected:
    AfterDoubleDashTest() { arguments = {"--", "-platform", "nosuch"}; }
};

TEST_F(AfterDoubleDashTest, EveryArgumentNamesAFileThatQtNeverSees)
{
    ASSERT_TRUE(session->Focus(session->MainWindow()));
    ASSERT_TRUE(session->Type("x"));
    ASSERT_TRUE(session->Keys({"ctrl+s", "ctrl+q"}));
    EXPECT_TRUE(FileHolds(folder.filePath("nosuch"), "x\r\n"));
    ASSERT_TRUE(session->Type("y"));
    ASSERT_TRUE(session->Keys({"ctrl+s"}));
    EXPECT_TRUE(FileHolds(folder.filePath("-platform"), "y\r\n"));
}

} // namespace
