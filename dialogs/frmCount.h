// Word/Character Count: the length of the active document's text and a word estimate, counted
// once when the dialog opens.
#pragma once

#include <QDialog>

namespace documents {
class Workspace;
}

namespace dialogs {

class frmCount final : public QDialog
{
    Q_OBJECT
public:
    explicit frmCount(documents::Workspace &workspace);
};

} // namespace dialogs
