// Find...: selects the next occurrence of a text in the active document, from a position that
// the dialog keeps between presses (and across edits and changes of document).
#pragma once

#include "dialogs/SearchDialogParts.h"

#include <QDialog>

class QLabel;

namespace documents {
class Workspace;
}

namespace dialogs {

class MultiLineTextBox;

class frmFind final : public QDialog
{
    Q_OBJECT
public:
    explicit frmFind(documents::Workspace &workspace);

private:
    void Next();
    void Reset();

    documents::Workspace &m_workspace;
    MultiLineTextBox *m_txtFind;
    CaseOptions m_case;
    QLabel *m_lblStart; // SearchStart
};

} // namespace dialogs
