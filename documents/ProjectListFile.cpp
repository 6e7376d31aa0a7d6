// Reading and writing project list files, and opening the files a project lists.
#include "documents/ProjectListFile.h"

#include "core/ProjectList.h"
#include "documents/DocumentFiles.h"
#include "documents/FileNames.h"
#include "documents/Workspace.h"
#include "platform/MemoryGuard.h"
#include "platform/WindowSystem.h"

#include <QFileInfo>
#include <cerrno>
#include <cstring>

namespace documents {

FileResult WriteProjectList(const QString &path, const std::vector<std::string> &entries)
{
    if (entries.empty())
        return {false, QStringLiteral("The project lists no file")};
    // Every entry ends with CR LF, so the text file writer adds no line end of its own.
    return WriteTextFile(path, core::FormatProjectList(entries));
}

ProjectReadResult ReadProjectList(const QString &path)
{
    // The text file reader takes a missing file for an empty one; a project must exist.
    if (!QFileInfo::exists(path))
        return {false, {}, QString::fromLocal8Bit(std::strerror(ENOENT))};
    const ReadResult read = ReadTextFile(path);
    if (!read.ok)
        return {false, {}, read.error};
    return {true, core::ParseProjectList(read.text), {}};
}

namespace {

void ShowOpenFailure(Workspace &workspace, const QString &text)
{
    workspace.System().MessageBox(
        &workspace.MainWindow(), text, QStringLiteral("Open File"), platform::ExclamationOk);
}

void OpenProjectEntry(Workspace &workspace, const QString &entry)
{
    if (entry.trimmed().isEmpty()) {
        ShowOpenFailure(workspace,
                        FileFailureText(QStringLiteral("open"),
                                        entry,
                                        QStringLiteral("The entry names no file")));
        return;
    }
    if (const std::optional<QString> path = PathFromProjectEntry(entry))
        OpenFileInNewWindow(workspace, *path);
    else
        ShowOpenFailure(workspace, NameNotUtf8Text(entry));
}

} // namespace

void OpenProjectFiles(Workspace &workspace, const QStringList &entries)
{
    // Each file that does not fit is refused on its own; this catches what is left over.
    const platform::MemoryGuard guard(
        workspace.System(),
        &workspace.MainWindow(),
        {platform::NotEnoughMemoryText(QStringLiteral("open the files of the project")),
         QStringLiteral("Open All Files Now")});
    guard.Run([&] {
        for (const QString &entry : entries)
            OpenProjectEntry(workspace, entry);
    });
}

} // namespace documents
