// The About box: the program's icon, name and version, and who made it.
#pragma once

#include <QDialog>

namespace documents {
class Workspace;
}

namespace dialogs {

class frmAbout final : public QDialog
{
    Q_OBJECT
public:
    explicit frmAbout(documents::Workspace &workspace);
};

} // namespace dialogs
