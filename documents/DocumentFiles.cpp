// Opening, inserting and saving text files for document windows.
#include "documents/DocumentFiles.h"

#include "documents/TextFile.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "platform/WindowSystem.h"

#include <QDir>
#include <QFileInfo>
#include <utility>

namespace documents {

namespace {

void ShowFailure(platform::WindowSystem &system,
                 QWidget *parent,
                 const QString &title,
                 const QString &action,
                 const QString &path,
                 const QString &reason)
{
    system.MessageBox(parent,
                      QStringLiteral("Could not %1 \"%2\": %3").arg(action, path, reason),
                      title,
                      platform::ExclamationOk);
}

// The read of Open File and Insert Text File; the failure is shown, and nullopt given.
std::optional<std::string> ReadShowingFailure(Workspace &workspace, const QString &path)
{
    ReadResult read = ReadTextFile(path);
    if (!read.ok) {
        ShowFailure(workspace.System(),
                    &workspace.MainWindow(),
                    QStringLiteral("Open File"),
                    QStringLiteral("open"),
                    path,
                    read.error);
        return std::nullopt;
    }
    return std::move(read.text);
}

SaveOutcome Write(frmChild &window, const QString &path)
{
    const FileResult written = WriteTextFile(path, window.txtEdit().Text());
    if (!written.ok) {
        ShowFailure(window.System(),
                    window.window(),
                    QStringLiteral("Save File"),
                    QStringLiteral("save"),
                    path,
                    written.error);
        return SaveOutcome::Failed;
    }
    window.SetCaption(path);
    window.SetIsChanged(false);
    return SaveOutcome::Saved;
}

} // namespace

frmChild *OpenFileInNewWindow(Workspace &workspace, const QString &path)
{
    std::optional<std::string> text = ReadShowingFailure(workspace, path);
    if (!text)
        return nullptr;
    frmChild *window = workspace.NewDocument();
    window->SetCaption(path);
    window->txtEdit().LoadText(std::move(*text));
    window->SetIsChanged(false);
    return window;
}

void OpenFile(Workspace &workspace)
{
    const QString path
        = workspace.System().ShowOpen(&workspace.MainWindow(), QString::fromLatin1(TextFileFilter));
    if (!path.isEmpty())
        OpenFileInNewWindow(workspace, path);
}

QStringList SystemFilePaths(const QString &windowsDirectory)
{
    const QStringList names{QStringLiteral("autoexec.bat"),
                            QStringLiteral("config.sys"),
                            QStringLiteral("windows/win.ini"),
                            QStringLiteral("windows/system.ini")};
    QStringList paths;
    if (!windowsDirectory.isEmpty() && !windowsDirectory.startsWith(QLatin1Char('/'))) {
        for (const QString &name : names)
            paths << windowsDirectory.left(1) + QStringLiteral(":\\")
                         + QString(name).replace(QLatin1Char('/'), QLatin1Char('\\'));
        return paths;
    }
    QString drive = windowsDirectory.isEmpty()
                        ? QStringLiteral("/")
                        : QFileInfo(QDir::cleanPath(windowsDirectory)).path();
    if (!drive.endsWith(QLatin1Char('/')))
        drive += QLatin1Char('/');
    for (const QString &name : names)
        paths << drive + name;
    return paths;
}

void OpenSystemFiles(Workspace &workspace)
{
    for (const QString &path : SystemFilePaths(workspace.System().WindowsDirectory()))
        OpenFileInNewWindow(workspace, path);
}

void InsertTextFile(Workspace &workspace)
{
    frmChild *window = workspace.ActiveDocument();
    if (!window)
        return;
    const QString path
        = workspace.System().ShowOpen(&workspace.MainWindow(), QString::fromLatin1(TextFileFilter));
    if (path.isEmpty())
        return;
    if (const std::optional<std::string> text = ReadShowingFailure(workspace, path))
        window->txtEdit().SetSelText(*text);
}

SaveOutcome SaveDocument(frmChild &window)
{
    if (HasPath(window.Caption()))
        return Write(window, window.Caption());
    return SaveDocumentAs(window);
}

SaveOutcome SaveDocumentAs(frmChild &window)
{
    const QString path
        = window.System().ShowSave(window.window(), QString::fromLatin1(TextFileFilter));
    if (path.isEmpty())
        return SaveOutcome::Cancelled;
    return Write(window, path);
}

} // namespace documents
