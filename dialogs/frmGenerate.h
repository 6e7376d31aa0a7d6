// Random Generator: draws an eight-character random string of a chosen kind into a box, and
// inserts the box's text into the active document.
#pragma once

#include "core/RandomStrings.h"

#include <QDialog>

class QComboBox;
class QLineEdit;

namespace documents {
class Workspace;
}

namespace dialogs {

class frmGenerate final : public QDialog
{
    Q_OBJECT
public:
    explicit frmGenerate(documents::Workspace &workspace);

private:
    void Generate();
    void Insert();

    documents::Workspace &m_workspace;
    QLineEdit *m_txtRandom;
    QComboBox *m_cboSelect;
    core::SeedSequence m_seeds;
};

} // namespace dialogs
