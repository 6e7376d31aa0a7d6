// Open System Files: the window system's list of configuration files, each as Open File opens it.
#include "shell/FileCommands.h"
#include "DocumentsFixture.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

#include <QDir>

namespace {

using FileSystemFilesTest = DocumentsFixture;

// Gives OpenSystemFiles a scripted list of four paths and checks which document windows result, in
// what order, and what is reported. The folder among them must yield one message and no window,
// without stopping the paths after it. The last path opened ends up as the active document.
TEST_F(FileSystemFilesTest, OpensEachInOrderGoesOnAfterAFailureAndReportsIt)
{
    QDir(folder.path()).mkdir("fstab"); // a folder: cannot be read
    WriteBytes(PathOf("profile"), "umask 022\n");
    WriteBytes(PathOf("hosts"), "127.0.0.1 localhost\n");
    // No file named "environment" was written, yet it is expected to open as an empty document
    // under its path and without a message. Only "fstab" counts as a failure.
    system.systemFilePaths
        = {PathOf("profile"), PathOf("fstab"), PathOf("environment"), PathOf("hosts")};

    shell::OpenSystemFiles(*workspace);

    std::vector<std::pair<QString, std::string>> opened;
    for (documents::frmChild *window : workspace->Documents())
        opened.emplace_back(window->Caption(), window->txtEdit().Document().Text());
    EXPECT_EQ(
        opened,
        (std::vector<std::pair<QString, std::string>>{{PathOf("profile"), "umask 022\n"},
                                                      {PathOf("environment"), ""},
                                                      {PathOf("hosts"), "127.0.0.1 localhost\n"}}));
    EXPECT_EQ(workspace->ActiveDocument()->Caption(), PathOf("hosts"));
    ASSERT_EQ(system.messages.size(), 1u);
    EXPECT_EQ(system.messages[0].text,
              QString("Could not open \"%1\": Is a directory").arg(PathOf("fstab")));
    EXPECT_EQ(system.messages[0].title, "Open File");
    EXPECT_TRUE(system.openFilters.empty());
}

} // namespace
