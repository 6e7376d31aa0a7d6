// Reading and writing project list files.
#include "documents/ProjectListFile.h"

#include "core/ProjectListEncoding.h"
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
    return WriteTextFile(path, core::ProjectListFileBytes(entries));
}

ProjectReadResult ReadProjectList(const QString &path)
{
    // The text file reader takes a missing file for an empty one; a project must exist.
    if (!QFileInfo::exists(path))
        return {false, {}, QString::fromLocal8Bit(std::strerror(ENOENT))};
    const ReadResult read = ReadTextFile(path);
    if (!read.ok)
        return {false, {}, read.error};
    return {true, core::ReadProjectListFile(read.text), {}};
}

void OpenProjectFiles(Workspace &workspace, const QStringList &entries)
{
    QStringList paths;
    for (const QString &entry : entries) {
        if (const std::optional<QString> path = PathFromProjectEntry(entry)) {
            paths << *path;
        } else {
            workspace.System().MessageBox(&workspace.MainWindow(),
                                          NameNotUtf8Text(entry),
                                          QStringLiteral("Open File"),
                                          platform::ExclamationOk);
        }
    }
    // Each file that does not fit is refused on its own; this catches what is left over.
    const platform::MemoryGuard guard(
        workspace.System(),
        &workspace.MainWindow(),
        {platform::NotEnoughMemoryText(QStringLiteral("open the files of the project")),
         QStringLiteral("Open All Files Now")});
    guard.Run([&] { OpenFilesInNewWindows(workspace, paths); });
}

} // namespace documents
