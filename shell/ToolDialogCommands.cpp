// Each menu command creates its dialog when none is open and otherwise shows the open one again
// as it is; the workspace counts the dialog until it is deleted on closing.
#include "shell/ToolDialogCommands.h"

#include "dialogs/ToolDialogSetup.h"
#include "dialogs/frmAbout.h"
#include "dialogs/frmCount.h"
#include "dialogs/frmCountOcc.h"
#include "dialogs/frmFind.h"
#include "dialogs/frmFontsColors.h"
#include "dialogs/frmGenerate.h"
#include "dialogs/frmInsChar.h"
#include "dialogs/frmProject.h"
#include "dialogs/frmReplace.h"
#include "documents/Workspace.h"
#include "platform/WindowSystem.h"

namespace shell {

namespace {

enum class Then { Nothing, Topmost, Focus };

template<typename Dialog>
void ShowToolDialog(documents::Workspace &workspace, Then then = Then::Nothing)
{
    QWidget *dialog = workspace.ToolDialog(dialogs::ToolDialogName(Dialog::staticMetaObject));
    if (!dialog)
        dialog = new Dialog(workspace);
    // A window manager may minimise a dialog whatever its hints ask; showing it brings it back.
    dialog->setWindowState(dialog->windowState() & ~Qt::WindowMinimized);
    // Staying on top is a window flag, and Qt recreates a shown window whose flags change; set
    // first, the dialog appears once instead of appearing, vanishing and appearing again.
    if (then == Then::Topmost)
        workspace.System().SetTopmost(dialog);
    dialog->show();
    dialog->raise();
    if (then == Then::Focus)
        dialog->activateWindow();
}

} // namespace

void ShowFind(documents::Workspace &workspace)
{
    ShowToolDialog<dialogs::frmFind>(workspace, Then::Topmost);
}

void ShowReplace(documents::Workspace &workspace)
{
    ShowToolDialog<dialogs::frmReplace>(workspace, Then::Topmost);
}

void ShowCount(documents::Workspace &workspace)
{
    ShowToolDialog<dialogs::frmCount>(workspace);
}

void ShowCountOcc(documents::Workspace &workspace)
{
    ShowToolDialog<dialogs::frmCountOcc>(workspace);
}

void ShowInsChar(documents::Workspace &workspace)
{
    ShowToolDialog<dialogs::frmInsChar>(workspace, Then::Focus);
}

void ShowGenerate(documents::Workspace &workspace)
{
    ShowToolDialog<dialogs::frmGenerate>(workspace, Then::Focus);
}

void ShowFontsColors(documents::Workspace &workspace)
{
    ShowToolDialog<dialogs::frmFontsColors>(workspace);
}

void ShowAbout(documents::Workspace &workspace)
{
    ShowToolDialog<dialogs::frmAbout>(workspace);
}

void ShowProject(documents::Workspace &workspace)
{
    ShowToolDialog<dialogs::frmProject>(workspace);
}

} // namespace shell
