// The texts and answers of the changed-on-disk questions, and the reload behind the first.
#include "documents/DiskChangeQuestions.h"

#include "documents/FileNames.h"
#include "documents/TextFile.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "platform/MemoryGuard.h"
#include "platform/WindowSystem.h"

#include <QApplication>

namespace documents {

namespace {

constexpr char NoticeTitle[] = "File Changed";

QString SaveQuestion(const QString &path, DiskChange change)
{
    if (change == DiskChange::Removed) {
        return QStringLiteral("The file \"%1\" was removed from the disk since it was opened "
                              "here. Save this document there again?")
            .arg(path);
    }
    return QStringLiteral("The file \"%1\" was changed on disk by another program since it was "
                          "opened here. Save this document over it?")
        .arg(path);
}

// A file that cannot be read keeps the window as it is; the failure is shown.
void Reload(frmChild &window, const QString &path)
{
    ReadResult read = ReadTextFile(path);
    if (!read.ok) {
        window.System().MessageBox(window.window(),
                                   FileFailureText(QStringLiteral("open"), path, read.error),
                                   QStringLiteral("Open File"),
                                   platform::ExclamationOk);
        return;
    }
    const platform::MemoryGuard guard(
        window.System(),
        window.window(),
        {FileFailureText(
             QStringLiteral("open"), path, QString::fromLatin1(platform::NotEnoughMemoryReason)),
         QStringLiteral("Open File")});
    guard.Run([&] {
        // Read as an open reads it: a UTF-8 file stays UTF-8, CR LF stays CR LF.
        window.txtEdit().LoadText(core::ReadFileText(std::move(read.text), std::move(read.lines)));
        window.SetIsChanged(false);
        window.SetKnownFile(read.identity);
    });
}

} // namespace

bool MaySaveOverFile(frmChild &window)
{
    if (!window.KnownFile() || !HasPath(window.Caption()))
        return true;
    const FileIdentity now = IdentityOf(window.Caption());
    const DiskChange change = CompareIdentity(*window.KnownFile(), now);
    if (change == DiskChange::None)
        return true;
    // Asked here, the change is not raised again when the window is next activated.
    window.SetNoticedFile(now);
    return window.System().MessageBox(window.window(),
                                      SaveQuestion(window.Caption(), change),
                                      QStringLiteral("Save File"),
                                      platform::ExclamationYesNoCancel)
           == platform::ResultYes;
}

void NoticeDiskChange(frmChild &window)
{
    if (!window.KnownFile() || !HasPath(window.Caption()) || QApplication::activeModalWidget())
        return;
    const QString path = window.Caption();
    const FileIdentity now = IdentityOf(path);
    if (CompareIdentity(*window.KnownFile(), now) != DiskChange::Changed
        || window.NoticedFile() == now)
        return;
    // Marked before the question, since answering it brings the window back to the front.
    window.SetNoticedFile(now);
    if (window.IsChanged()) {
        window.System().MessageBox(
            window.window(),
            QStringLiteral("The file \"%1\" was changed on disk by another program; this window "
                           "still holds your unsaved version.")
                .arg(path),
            QString::fromLatin1(NoticeTitle),
            platform::ExclamationOk);
        return;
    }
    const int answer = window.System().MessageBox(
        window.window(),
        QStringLiteral("The file \"%1\" was changed on disk by another program. Reload it?")
            .arg(path),
        QString::fromLatin1(NoticeTitle),
        platform::ExclamationYesNo);
    if (answer == platform::ResultYes)
        Reload(window, path);
}

} // namespace documents
