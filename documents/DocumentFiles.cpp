// Opening, inserting and saving text files for document windows.
#include "documents/DocumentFiles.h"

#include "documents/FileNames.h"
#include "documents/SaveBackup.h"
#include "documents/TextFile.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "platform/MemoryGuard.h"
#include "platform/WindowSystem.h"

#include <QDir>
#include <QFileInfo>
#include <memory>

namespace documents {

namespace {

void ShowFailure(platform::WindowSystem &system,
                 QWidget *parent,
                 const QString &title,
                 const QString &action,
                 const QString &path,
                 const QString &reason)
{
    system.MessageBox(
        parent, FileFailureText(action, path, reason), title, platform::ExclamationOk);
}

// A save that was cut short left a copy of the file's old content: say where, at each open and
// save of the file, until the user has dealt with it.
void ShowInterruptedSaves(platform::WindowSystem &system,
                          QWidget *parent,
                          const QString &title,
                          const QString &path)
{
    for (const QString &copy : InterruptedSaveCopies(path)) {
        system.MessageBox(parent,
                          QStringLiteral("A save of \"%1\" was interrupted before it finished. The "
                                         "file's old content is kept in \"%2\".")
                              .arg(path, copy),
                          title,
                          platform::InformationOk);
    }
}

// The read of Open File and Insert Text File; the failure is shown, and nullopt given.
std::optional<std::string> ReadShowingFailure(Workspace &workspace, const QString &path)
{
    ShowInterruptedSaves(
        workspace.System(), &workspace.MainWindow(), QStringLiteral("Open File"), path);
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
    ShowInterruptedSaves(window.System(), window.window(), QStringLiteral("Save File"), path);
    // The text is copied before the file is touched: without the memory for it, the file stays
    // as it was and so does the window.
    FileResult written{false, {}};
    const platform::MemoryGuard guard(
        window.System(),
        window.window(),
        {platform::NotEnoughMemoryText(QStringLiteral("save the file")),
         QStringLiteral("Save File")});
    if (!guard.Run([&] { written = WriteTextFile(path, window.txtEdit().Text()); }))
        return SaveOutcome::Failed;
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
    // A window that cannot take the text goes again at once: the failure leaves no window.
    frmChild *opened = nullptr;
    const platform::MemoryGuard guard(
        workspace.System(),
        &workspace.MainWindow(),
        {FileFailureText(
             QStringLiteral("open"), path, QString::fromLatin1(platform::NotEnoughMemoryReason)),
         QStringLiteral("Open File")});
    guard.Run([&] {
        std::unique_ptr<frmChild> window(workspace.NewDocument());
        window->SetCaption(path);
        window->txtEdit().LoadText(*text);
        window->SetIsChanged(false);
        opened = window.release();
    });
    return opened;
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
    const std::optional<std::string> text = ReadShowingFailure(workspace, path);
    if (!text)
        return;
    const platform::MemoryGuard guard(
        workspace.System(),
        &workspace.MainWindow(),
        {platform::NotEnoughMemoryText(QStringLiteral("insert the file")),
         QStringLiteral("Insert Text File")},
        &window->txtEdit());
    guard.Run([&] { window->txtEdit().SetSelText(*text); });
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
