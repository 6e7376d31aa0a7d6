// The start-up question about recovered snapshots, and the windows it opens.
#include "documents/RecoveryOffer.h"

#include "documents/DocumentFiles.h"
#include "documents/FileNames.h"
#include "documents/RecoveryKeeper.h"
#include "documents/RecoverySnapshot.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "platform/WindowSystem.h"

#include <QFile>
#include <set>

namespace documents {

namespace {

// Turns the folders left by programs that did not close normally into one question and carries out
// the answer. FindSnapshots reads just the heads; the texts are read after a Yes, in
// OpenRecovered, which hands each opened file over to the keeper. What is left on disk then
// decides the cleanup: RemoveEmptied lists the folders again, so a snapshot that could not be
// opened, moved or deleted keeps its folder. Cancel, or anything but Yes to the second question,
// returns before any cleanup.
constexpr int CaptionsNamed = 10;
constexpr char Title[] = "Recover";

struct Found
{
    std::vector<SnapshotFile> snapshots;
    // Folders that hold a file named as a snapshot that is not one: they are never removed.
    std::set<QByteArray> keep;
};

// The order of the folders, and of the names in each, carries over to the captions in the question
// and to the windows. One file that ReadSnapshotHead rejects keeps its whole folder, even after
// the good snapshots beside it are gone.
Found FindSnapshots(const std::vector<AbandonedFolder> &folders)
{
    Found found;
    for (const AbandonedFolder &folder : folders) {
        for (const QByteArray &name : SnapshotNames(folder.path)) {
            if (std::optional<SnapshotFile> file = ReadSnapshotHead(folder.path + '/' + name))
                found.snapshots.push_back(std::move(*file));
            else
                found.keep.insert(folder.path);
        }
    }
    return found;
}

// Folders whose snapshots are all gone (opened here, or deleted) go, with their lock files.
void RemoveEmptied(const std::vector<AbandonedFolder> &folders,
                   const Found &found,
                   const DiskCalls &calls)
{
    for (const AbandonedFolder &folder : folders) {
        if (!found.keep.contains(folder.path) && SnapshotNames(folder.path).empty())
            RemoveFolder(folder.path, calls);
    }
}

// Reads all texts, loads them in one call, then restores the state of each window. read[n] is the
// snapshot behind texts[n] and windows[n]: if the second of three cannot be read, windows[1]
// belongs to the third. The pointers go into found.snapshots, so that vector must not change
// before the last loop ends.
void OpenRecovered(Workspace &workspace,
                   RecoveryKeeper &keeper,
                   Found &found,
                   std::vector<frmChild *> &opened)
{
    std::vector<NamedText> texts;
    std::vector<const SnapshotFile *> read;
    for (const SnapshotFile &file : found.snapshots) {
        QString error;
        std::optional<std::string> text = ReadSnapshotText(file, error);
        if (!text) {
            workspace.System().MessageBox(
                &workspace.MainWindow(),
                FileFailureText(QStringLiteral("recover"), file.content.caption, error),
                QString::fromLatin1(Title),
                platform::ExclamationOk);
            // The file stays on disk, which also keeps its folder from being removed.
            continue;
        }
        texts.push_back({file.content.caption, std::move(*text), file.content.format});
        read.push_back(&file);
    }
    const std::vector<frmChild *> windows = LoadIntoNewWindows(workspace, texts);
    for (std::size_t n = 0; n < windows.size(); ++n) {
        frmChild *window = windows[n];
        // No window took this text, so its snapshot is not adopted and stays in the old folder.
        if (!window)
            continue;
        const SnapshotContent &content = read[n]->content;
        window->txtEdit().Select(content.anchor, content.caret);
        if (content.file)
            window->SetKnownFile(*content.file);
        // The text is in the snapshot and not in the document's own file, so the window has to
        // count as changed.
        window->SetIsChanged(true);
        // Where the move fails, the file is still in the old folder, and RemoveEmptied leaves that
        // folder alone.
        keeper.Adopt(*window, read[n]->path);
        opened.push_back(window);
    }
}

} // namespace

QString RecoveryQuestion(const QStringList &captions)
{
    // With 12 captions the first ten are joined and " and 2 more" follows; with exactly ten
    // nothing is added.
    QString named = captions.mid(0, CaptionsNamed).join(QStringLiteral(", "));
    if (captions.size() > CaptionsNamed)
        named += QStringLiteral(" and %1 more").arg(captions.size() - CaptionsNamed);
    // The captions go in with the last arg, so a caption that contains "%1" is not taken for a
    // placeholder.
    return QStringLiteral("Tavelin did not close normally. %1 documents had unsaved changes: %2. "
                          "Recover them?")
        .arg(captions.size())
        .arg(named);
}

std::vector<frmChild *>
OfferRecovery(Workspace &workspace, RecoveryKeeper &keeper, std::vector<AbandonedFolder> folders)
{
    std::vector<frmChild *> opened;
    Found found = FindSnapshots(folders);
    const DiskCalls calls;
    if (found.snapshots.empty()) {
        RemoveEmptied(folders, found, calls);
        return opened;
    }
    QStringList captions;
    for (const SnapshotFile &file : found.snapshots)
        captions << file.content.caption;
    platform::WindowSystem &system = workspace.System();
    const int answer = system.MessageBox(&workspace.MainWindow(),
                                         RecoveryQuestion(captions),
                                         QString::fromLatin1(Title),
                                         platform::ExclamationYesNoCancel);
    if (answer == platform::ResultYes) {
        OpenRecovered(workspace, keeper, found, opened);
    } else if (answer == platform::ResultNo
               && system.MessageBox(&workspace.MainWindow(),
                                    QStringLiteral("The unsaved changes will be lost for good. "
                                                   "Delete them?"),
                                    QString::fromLatin1(Title),
                                    platform::ExclamationYesNo)
                      == platform::ResultYes) {
        // Deletes just the snapshots that the question counted; files that failed the head check
        // stay.
        for (const SnapshotFile &file : found.snapshots)
            ::unlink(file.path.constData());
    } else {
        return opened; // kept, and unlocked, for the next start
    }
    RemoveEmptied(folders, found, calls);
    return opened;
}

} // namespace documents
