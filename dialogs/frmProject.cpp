// The project dialog's buttons. A project file that cannot be read or written is reported with
// its name and the reason, and the list stays as it was.
#include "dialogs/frmProject.h"

#include "core/ProjectList.h"
#include "dialogs/ToolDialogSetup.h"
#include "documents/DocumentFiles.h"
#include "documents/ProjectListFile.h"
#include "documents/Workspace.h"
#include "platform/WindowSystem.h"

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace dialogs {

// The list widget itself holds the project: adding, removing and opening change its rows, while
// saving and opening all files read them through Entries(), so no second copy has to be kept in
// step.
frmProject::frmProject(documents::Workspace &workspace)
    : m_workspace(workspace)
{
    SetUpToolDialog(
        *this, workspace, {"Edit Project Layout", {2910, 2235, 4605, 3900}, true, false});
    AddLabel(*this, "lblFilename", "Filename:", {120, 120, 855, 255});
    m_txtFilename = AddControl<QLineEdit>(*this, "txtFilename", {120, 360, 3135, 285});
    m_txtFilename->setText("txtFilename");
    m_lstProject = AddControl<QListWidget>(*this, "lstProject", {120, 720, 3135, 2595});
    // RemoveFile relies on this mode: with one selected row at most, it can take the front of the
    // selection as the whole of it.
    m_lstProject->setSelectionMode(QAbstractItemView::SingleSelection);
    auto *browse = AddButton(*this, "cmdBrowse", "Browse", {3360, 360, 1095, 375});
    auto *add = AddButton(*this, "cmdAddFile", "Add File", {3360, 840, 1095, 375});
    auto *remove = AddButton(*this, "cmdRemove", "Remove File", {3360, 1320, 1095, 375});
    AddLine(*this, "Line1", {3360, 1800, 1080, 15});
    auto *save = AddButton(*this, "cmdSave", "Save Project", {3360, 1920, 1095, 375});
    auto *open = AddButton(*this, "cmdOpenProj", "Open Project", {3360, 2400, 1095, 375});
    auto *done = AddButton(*this, "cmdCancel", "Done", {3360, 2880, 1095, 375});
    auto *openFiles
        = AddButton(*this, "cmdOpenFiles", "Open All Files Now", {240, 3360, 2895, 375});
    // Without this, Enter in the filename box would press one of the auto-default push buttons.
    SetNoDefaultButton(*this);
    SetTabOrder({m_txtFilename, m_lstProject, browse, add, remove, save, open, done, openFiles});

    connect(browse, &QPushButton::clicked, this, &frmProject::Browse);
    connect(add, &QPushButton::clicked, this, &frmProject::AddFile);
    connect(remove, &QPushButton::clicked, this, &frmProject::RemoveFile);
    connect(save, &QPushButton::clicked, this, &frmProject::SaveProject);
    connect(open, &QPushButton::clicked, this, &frmProject::OpenProject);
    connect(done, &QPushButton::clicked, this, &QDialog::close);
    connect(openFiles, &QPushButton::clicked, this, &frmProject::OpenFiles);
    m_txtFilename->setFocus();
}

void frmProject::Browse()
{
    const QString path
        = m_workspace.System().ShowOpen(this, QString::fromLatin1(documents::TextFileFilter));
    if (path.isEmpty())
        return;
    m_txtFilename->setText(path);
}

// The text goes in as it stands, even when empty or already listed, and no check is made here that
// such a file exists. New rows go last, and Entries() keeps that order for saving and opening.
void frmProject::AddFile()
{
    m_lstProject->addItem(m_txtFilename->text());
}

void frmProject::RemoveFile()
{
    const QList<QListWidgetItem *> selected = m_lstProject->selectedItems();
    if (selected.isEmpty())
        return;
    // Deleting a QListWidgetItem also takes it out of its list, so no takeItem is needed.
    delete selected.front();
    // The list would select the next entry; a second click must wait for the user's choice.
    m_lstProject->clearSelection();
    // clearSelection leaves the current row in place, so that is dropped separately.
    m_lstProject->setCurrentItem(nullptr);
}

void frmProject::SaveProject()
{
    if (m_lstProject->count() == 0) {
        m_workspace.System().MessageBox(
            this, "You must add atleast one file.", "No file.", platform::ExclamationOk);
        return;
    }
    // The entries are checked before a path is asked for, so a bad one ends the save before any
    // project file is touched. The first one found is named in the message, and the rest are not
    // looked at.
    std::vector<std::string> entries;
    for (const QString &entry : Entries()) {
        // toStdString gives UTF-8, and OpenProject turns items back with fromStdString; the two
        // must stay a pair for names outside ASCII to survive.
        entries.push_back(entry.toStdString());
        if (!core::CanBeListed(entries.back())) {
            ShowFailure("Save Project",
                        QString("The entry \"%1\" cannot be saved in a project list: its double "
                                "quote would not read back as written")
                            .arg(entry));
            return;
        }
    }
    const QString path
        = m_workspace.System().ShowSave(this, QString::fromLatin1(documents::ProjectFileFilter));
    if (path.isEmpty())
        return;
    documents::ShowInterruptedSaves(m_workspace.System(), this, "Save Project", path);
    const documents::FileResult written = documents::WriteProjectList(path, entries);
    // arg(path, error) fills both places in one pass. Chained arg calls would take a "%2" inside
    // the path for a place to fill.
    if (!written.ok)
        ShowFailure("Save Project",
                    QString("Could not save the project \"%1\": %2").arg(path, written.error));
}

void frmProject::OpenProject()
{
    const QString path
        = m_workspace.System().ShowOpen(this, QString::fromLatin1(documents::ProjectFileFilter));
    if (path.isEmpty())
        return;
    documents::ShowInterruptedSaves(m_workspace.System(), this, "Open Project", path);
    const documents::ProjectReadResult read = documents::ReadProjectList(path);
    if (!read.ok) {
        ShowFailure("Open Project",
                    QString("Could not open the project \"%1\": %2").arg(path, read.error));
        return;
    }
    // Rows are added to those already there: two rows and a project of three give five, with
    // duplicates kept. This comes after the check of read.ok, so a failed read adds nothing.
    for (const std::string &item : read.items)
        m_lstProject->addItem(QString::fromStdString(item));
}

void frmProject::OpenFiles()
{
    documents::OpenProjectFiles(m_workspace, Entries());
    // No result of the call is looked at, and the dialog closes after an empty list too.
    close();
}

QStringList frmProject::Entries() const
{
    QStringList entries;
    for (int row = 0; row < m_lstProject->count(); ++row)
        entries << m_lstProject->item(row)->text();
    return entries;
}

void frmProject::ShowFailure(const QString &title, const QString &text)
{
    m_workspace.System().MessageBox(this, text, title, platform::ExclamationOk);
}

} // namespace dialogs
