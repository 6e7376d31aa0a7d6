// Opening, inserting and saving text files for document windows.
#include "documents/DocumentFiles.h"

#include "documents/DiskChangeQuestions.h"
#include "documents/FileNames.h"
#include "documents/SaveBackup.h"
#include "documents/TextFile.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "platform/MemoryGuard.h"
#include "platform/WindowSystem.h"

#include <QFileInfo>
#include <memory>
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
    system.MessageBox(
        parent, FileFailureText(action, path, reason), title, platform::ExclamationOk);
}

// The read of Open File and Insert Text File; the failure is shown, and nullopt given.
std::optional<ReadResult> ReadShowingFailure(Workspace &workspace, const QString &path)
{
    // Leftover copies are named before the read, so the user hears of the old content even when
    // the file itself then fails to open.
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
    // The result holds the file's whole text, so it is moved into the optional and not copied.
    return std::optional<ReadResult>(std::move(read));
}

// Both save paths end here. The caption, the known identity and the changed mark are touched only
// after a successful write, so a failed save leaves the window still changed and still tied to its
// former file.
SaveOutcome Write(frmChild &window, const QString &path)
{
    // This runs before the write, so a copy it names comes from an earlier save and not from the
    // one about to start.
    ShowInterruptedSaves(window.System(), window.window(), QStringLiteral("Save File"), path);
    // The text is written from where it stands, without a copy; should the save still run out of
    // memory, the file stays as it was and so does the window.
    FileResult written{false, {}};
    const platform::MemoryGuard guard(
        window.System(),
        window.window(),
        {platform::NotEnoughMemoryText(QStringLiteral("save the file")),
         QStringLiteral("Save File")});
    core::TextDocument &document = window.Document();
    // Run gives false when memory ran out, and the guard has then shown its own message. An
    // ordinary write error comes back through written instead and is shown below, so a failure is
    // reported once either way.
    if (!guard.Run([&] { written = WriteTextFile(path, document.TextView(), document.Format()); }))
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
    // The file is looked at again after the write because its size and time have just changed.
    // With the old identity kept, the next save or return to the window would take this save for
    // another program's change.
    window.SetKnownFile(IdentityOf(path));
    window.SetIsChanged(false);
    return SaveOutcome::Saved;
}

} // namespace

void ShowInterruptedSaves(platform::WindowSystem &system,
                          QWidget *parent,
                          const QString &title,
                          const QString &path)
{
    // One message per copy, and none when there are no copies. Nothing is removed here, so the
    // same copies are named again at the next open or save of the path.
    for (const QString &copy : InterruptedSaveCopies(path)) {
        system.MessageBox(parent,
                          QStringLiteral("A save of \"%1\" was interrupted before it finished. The "
                                         "file's old content is kept in \"%2\".")
                              .arg(path, copy),
                          title,
                          platform::InformationOk);
    }
}

frmChild *OpenFileInNewWindow(Workspace &workspace, const QString &path)
{
    // With a single path the result holds one window or none; it is empty when the path was
    // refused, the read failed or memory ran out.
    const std::vector<frmChild *> windows = OpenFilesInNewWindows(workspace, {path});
    return windows.empty() ? nullptr : windows.front();
}

std::vector<frmChild *> OpenFilesInNewWindows(Workspace &workspace, const QStringList &paths)
{
    // Reading and window making are separate passes. Only files that were read get an entry here,
    // so a refused path leaves no gap in the indexes used further down.
    std::vector<std::pair<QString, ReadResult>> files;
    const auto refuse = [&](const QString &path, const QString &reason) {
        ShowFailure(workspace.System(),
                    &workspace.MainWindow(),
                    QStringLiteral("Open File"),
                    QStringLiteral("open"),
                    path,
                    reason);
    };
    for (const QString &path : paths) {
        // Trimming serves this test only. A name of blanks is refused, while " a.txt" goes on with
        // its leading blank, which is part of the file's name.
        if (path.trimmed().isEmpty()) {
            refuse(path, QStringLiteral("The entry names no file"));
        } else if (path.contains(QChar(0))) {
            // The system reads a name up to its first NUL: it would open, and save to, the file
            // that the part before it names.
            refuse(path, QStringLiteral("its name holds a NUL character"));
        } else if (std::optional<ReadResult> read = ReadShowingFailure(workspace, path)) {
            files.emplace_back(path, std::move(*read));
        }
    }
    // Built in the order of files, so texts[n] belongs to files[n]. The text and lines are moved
    // out, but files keeps the identity that is needed once the windows exist. The nullopt format
    // has the bytes decoded as a file's.
    std::vector<NamedText> texts;
    texts.reserve(files.size());
    for (auto &[path, read] : files)
        texts.push_back({path, std::move(read.text), std::nullopt, std::move(read.lines)});
    std::vector<frmChild *> windows = LoadIntoNewWindows(workspace, texts);
    std::vector<frmChild *> opened;
    // A failed window keeps its slot as nullptr, which is what keeps the indexes matched. If the
    // second of three files runs out of memory, the third window still gets files[2]'s identity,
    // and opened holds two windows.
    for (std::size_t n = 0; n < windows.size(); ++n) {
        if (windows[n]) {
            windows[n]->SetKnownFile(files[n].second.identity);
            opened.push_back(windows[n]);
        }
    }
    return opened;
}

// Takes the text out of each entry, so texts is spent afterwards. No known file is set here; a
// caller that read the texts from disk does that itself, or the changed-on-disk questions stay
// silent for the window.
std::vector<frmChild *> LoadIntoNewWindows(Workspace &workspace, std::vector<NamedText> &texts)
{
    QStringList captions;
    captions.reserve(static_cast<qsizetype>(texts.size()));
    for (const NamedText &text : texts)
        captions << text.caption;
    // The loop below indexes this by the position in texts, so it relies on one window per
    // caption, in the same order.
    std::vector<frmChild *> windows = workspace.NewDocuments(captions);
    for (std::size_t n = 0; n < texts.size(); ++n) {
        // A window that cannot take its text goes again at once: the failure leaves no window.
        std::unique_ptr<frmChild> window(windows[n]);
        // The slot stays empty until the text is in. Should loading throw, window still owns the
        // document window and deletes it at the end of this pass, and the caller finds nullptr
        // instead of a dangling pointer.
        windows[n] = nullptr;
        const platform::MemoryGuard guard(
            workspace.System(),
            &workspace.MainWindow(),
            {FileFailureText(QStringLiteral("open"),
                             texts[n].caption,
                             QString::fromLatin1(platform::NotEnoughMemoryReason)),
             QStringLiteral("Open File")});
        guard.Run([&] {
            // Held here, a text that does not fit is freed before the message is shown.
            // A file's bytes decide their format; a recovered text comes with its own.
            NamedText &named = texts[n];
            core::FileText file
                = named.format ? core::FileText{std::move(named.text), *named.format, std::nullopt}
                               : core::ReadFileText(std::move(named.text), std::move(named.lines));
            window->txtEdit().LoadText(std::move(file));
            window->SetIsChanged(false);
            // Ownership is given up as the last step, after everything that can run out of memory.
            windows[n] = window.release();
        });
    }
    return windows;
}

// All names are decoded first, so messages about undecodable names come before any file is read.
// The good names then open together in one call.
std::vector<frmChild *> OpenNamedFiles(Workspace &workspace, const std::vector<std::string> &names)
{
    QStringList paths;
    for (const std::string &name : names) {
        if (const std::optional<QString> path = PathFromNameBytes(name)) {
            // Made absolute against the working folder without looking at the disk: "notes.txt"
            // started from /home/u becomes "/home/u/notes.txt", also when no such file exists.
            paths << QFileInfo(*path).absoluteFilePath();
        } else {
            workspace.System().MessageBox(&workspace.MainWindow(),
                                          NameNotUtf8Text(QString::fromUtf8(name)),
                                          QStringLiteral("Open File"),
                                          platform::ExclamationOk);
        }
    }
    return OpenFilesInNewWindows(workspace, paths);
}

void OpenFile(Workspace &workspace)
{
    const QString path
        = workspace.System().ShowOpen(&workspace.MainWindow(), QString::fromLatin1(TextFileFilter));
    // An empty path means that the dialog was cancelled.
    if (!path.isEmpty())
        OpenFileInNewWindow(workspace, path);
}

void InsertTextFile(Workspace &workspace)
{
    // Checked before the dialog, so no file is asked for when there is no document to take it.
    frmChild *window = workspace.ActiveDocument();
    if (!window)
        return;
    const QString path
        = workspace.System().ShowOpen(&workspace.MainWindow(), QString::fromLatin1(TextFileFilter));
    if (path.isEmpty())
        return;
    std::optional<ReadResult> read = ReadShowingFailure(workspace, path);
    if (!read)
        return;
    const platform::MemoryGuard guard(
        workspace.System(),
        &workspace.MainWindow(),
        {platform::NotEnoughMemoryText(QStringLiteral("insert the file")),
         QStringLiteral("Insert Text File")},
        &window->Document());
    guard.Run([&] {
        core::TextDocument &document = window->Document();
        // The text is brought to the document's encoding first, since the document keeps a single
        // encoding for all its text. If that is refused, the return below leaves the lambda before
        // SetSelText, and the document stays as it was.
        core::Conversion inserted = core::TextToInsert(std::move(read->text), document.Encoding());
        if (inserted.refused) {
            workspace.System().MessageBox(
                &workspace.MainWindow(),
                QString::fromStdString(core::InsertionRefusedMessage(*inserted.refused)),
                QStringLiteral("Insert Text File"),
                platform::ExclamationOk);
            return;
        }
        // A CR LF document takes the file's breaks as they are, as it always did.
        if (document.Format().lineBreaks == core::LineBreakStyle::Lf)
            inserted.text = core::ConvertLineBreaks(inserted.text, core::LineBreakStyle::Lf);
        // Replaces the selection, or inserts at the caret when nothing is selected.
        window->Document().SetSelText(inserted.text);
    });
}

SaveOutcome SaveDocument(frmChild &window)
{
    if (HasPath(window.Caption())) {
        // Only a save to the caption's own path asks this, because the remembered identity is that
        // of the caption's file. Any answer but Yes ends as Cancelled, which also keeps a closing
        // window open.
        if (!MaySaveOverFile(window))
            return SaveOutcome::Cancelled;
        return Write(window, window.Caption());
    }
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
