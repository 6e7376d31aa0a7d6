// Count Occurences: how often a text occurs in the whole active document, whatever its case,
// counted at each press of Count.
#pragma once

#include <QDialog>

class QLabel;

namespace documents {
class Workspace;
}

namespace dialogs {

class MultiLineTextBox;

class frmCountOcc final : public QDialog
{
    Q_OBJECT
public:
    explicit frmCountOcc(documents::Workspace &workspace);

private:
    void Count();

    documents::Workspace &m_workspace;
    MultiLineTextBox *m_txtCount;
    QLabel *m_lblTotalOcc;
};

} // namespace dialogs
