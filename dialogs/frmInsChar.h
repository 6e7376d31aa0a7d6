// Insert Character: collects characters from two fixed lists (double-click appends one) into a
// box, and inserts the box's text into the active document.
#pragma once

#include <QDialog>

class QLineEdit;
class QListWidget;
class QListWidgetItem;

namespace documents {
class Workspace;
}

namespace dialogs {

class frmInsChar final : public QDialog
{
    Q_OBJECT
public:
    explicit frmInsChar(documents::Workspace &workspace);

private:
    void Collect(const QListWidgetItem *item);
    void Insert();

    documents::Workspace &m_workspace;
    QLineEdit *m_txtChar;
};

} // namespace dialogs
