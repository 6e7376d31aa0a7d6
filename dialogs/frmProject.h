// Edit Project Layout: builds a list of text file paths by hand, saves it as a project file,
// reads project files back into it, and opens every listed file at once.
#pragma once

#include <QDialog>
#include <QStringList>

class QLineEdit;
class QListWidget;

namespace documents {
class Workspace;
}

namespace dialogs {

class frmProject final : public QDialog
{
    Q_OBJECT
public:
    explicit frmProject(documents::Workspace &workspace);

private:
    void Browse();
    void AddFile();
    void RemoveFile();
    void SaveProject();
    void OpenProject();
    void OpenFiles();
    QStringList Entries() const;
    void ShowFailure(const QString &title, const QString &text);

    documents::Workspace &m_workspace;
    QLineEdit *m_txtFilename;
    QListWidget *m_lstProject;
};

} // namespace dialogs
