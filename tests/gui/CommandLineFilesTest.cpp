// Files named on the command line: each in a window of its own, in order, the last active, with
// no "Untitled (1)"; relative names from the working folder; a name that is not UTF-8 refused.
#include "ScriptedWindowSystem.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "shell/mdiParent.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <string>
#include <utility>
#include <vector>

namespace {

// The working folder belongs to the whole process, so each test moves into a scratch folder of its
// own and back again. Members are destroyed in reverse order: the window goes before the folder it
// read from and before the scripted system it was constructed with.
class CommandLineFilesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        previous = QDir::currentPath();
        QDir::setCurrent(folder.path());
    }
    // Runs before the members are destroyed, so the process has left the folder by the time
    // QTemporaryDir deletes it.
    void TearDown() override { QDir::setCurrent(previous); }

    QString PathOf(const QString &name) const { return folder.filePath(name); }
    void Write(const QString &name, const QByteArray &bytes) const
    {
        QFile file(PathOf(name));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
    }
    // The captions and texts of the document windows once the program's event loop has run.
    std::vector<std::pair<QString, std::string>> Started(std::vector<std::string> names)
    {
        // Held by the fixture, not by a local, so that a test can still ask it for the active
        // document after this returns.
        window = std::make_unique<shell::mdiParent>(system, std::move(names));
        window->show();
        QCoreApplication::processEvents();
        std::vector<std::pair<QString, std::string>> opened;
        for (documents::frmChild *document : window->Workspace().Documents())
            opened.emplace_back(document->Caption(), document->txtEdit().Text());
        return opened;
    }

    testing_support::ScriptedWindowSystem system;
    QTemporaryDir folder;
    QString previous;
    std::unique_ptr<shell::mdiParent> window;
};

TEST_F(CommandLineFilesTest, EachNamedFileOpensInItsOwnWindowTheLastActive)
{
    // Five names give three windows and two messages: missing.txt is never written yet opens empty
    // under its full path, while the lone byte E9 is not valid UTF-8 and folder.txt is a
    // directory, so both are refused.
    Write("a.txt", "A");
    QDir(folder.path()).mkdir("folder.txt");
    const std::string absolute = PathOf("b.txt").toStdString();
    Write("b.txt", "B");
    const auto opened = Started({"a.txt", "missing.txt", "caf\xE9.txt", "folder.txt", absolute});
    EXPECT_EQ(opened,
              (std::vector<std::pair<QString, std::string>>{
                  {PathOf("a.txt"), "A"}, {PathOf("missing.txt"), ""}, {PathOf("b.txt"), "B"}}));
    EXPECT_EQ(window->Workspace().ActiveDocument()->Caption(), PathOf("b.txt"));
    // Fatal, since the lines below index both messages; they come in the order of the names.
    ASSERT_EQ(system.messages.size(), 2u);
    EXPECT_EQ(system.messages[0].text,
              QString::fromUtf8("Could not open \"caf\uFFFD.txt\": its name is not valid UTF-8"));
    EXPECT_EQ(system.messages[0].title, "Open File");
    EXPECT_EQ(system.messages[0].style, 48);
    EXPECT_EQ(system.messages[1].text,
              QString("Could not open \"%1\": Is a directory").arg(PathOf("folder.txt")));
}

TEST_F(CommandLineFilesTest, WithoutNamesTheProgramStartsWithUntitled)
{
    const auto opened = Started({});
    EXPECT_EQ(opened, (std::vector<std::pair<QString, std::string>>{{"Untitled (1)", ""}}));
}

} // namespace
