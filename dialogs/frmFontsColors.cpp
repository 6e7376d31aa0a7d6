// The Colors/Fonts buttons act on the document active at the moment of the click, even though
// the focus is in this dialog. A cancelled font or colour dialog changes nothing. The font dialog
// starts at that document's font; the colour dialog at the last colour chosen here.
#include "dialogs/frmFontsColors.h"

#include "dialogs/ToolDialogSetup.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "platform/WindowSystem.h"

#include <QLabel>
#include <QPushButton>

namespace dialogs {

frmFontsColors::frmFontsColors(documents::Workspace &workspace)
    : m_workspace(workspace)
{
    SetUpToolDialog(
        *this, workspace, {"Change Colors/Fonts", {3915, 3045, 3525, 3045}, true, false});
    auto *font = AddButton(*this, "cmdFont", "Change Font Name/Attributes", {120, 120, 3255, 495});
    auto *fore = AddButton(*this, "cmdFcolor", "Change Font Color", {120, 720, 3255, 495});
    auto *back = AddButton(*this, "cmdBcolor", "Change Background Color", {120, 1320, 3255, 495});
    auto *note = AddControl<QLabel>(*this, "Label1", {240, 1920, 3015, 495});
    note->setText(
        "Note: The colors selected only affect the current window/file that is selected.");
    note->setWordWrap(true);
    auto *ok = AddButton(*this, "cmdOK", "OK", {1080, 2520, 1335, 375});
    SetNoDefaultButton(*this);

    connect(font, &QPushButton::clicked, this, &frmFontsColors::ChangeFont);
    connect(
        fore, &QPushButton::clicked, this, [this] { ChangeColor(&core::TextLook::SetForeColor); });
    connect(
        back, &QPushButton::clicked, this, [this] { ChangeColor(&core::TextLook::SetBackColor); });
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    font->setFocus();
}

core::TextLook *frmFontsColors::TargetLook()
{
    // Only the main window and this dialog: nothing to act on.
    if (m_workspace.OpenWindowCount() == 2) {
        m_workspace.System().MessageBox(this, "No files open.", "Error.", platform::ExclamationOk);
        return nullptr;
    }
    documents::frmChild *document = m_workspace.ActiveDocument();
    return document ? &document->txtEdit() : nullptr;
}

void frmFontsColors::ChangeFont()
{
    core::TextLook *look = TargetLook();
    if (!look)
        return;
    if (const auto chosen = m_workspace.System().ShowFont(this, look->Font())) {
        look->SetFontName(chosen->Name);
        look->SetFontBold(chosen->Bold);
        look->SetFontItalic(chosen->Italic);
        look->SetFontSize(chosen->Size);
    }
    TakeFocusBack();
}

void frmFontsColors::ChangeColor(void (core::TextLook::*apply)(core::Color))
{
    core::TextLook *look = TargetLook();
    if (!look)
        return;
    if (const auto chosen = m_workspace.System().ShowColor(this, m_color)) {
        m_color = *chosen;
        (look->*apply)(*chosen);
    }
    TakeFocusBack();
}

void frmFontsColors::TakeFocusBack()
{
    activateWindow();
    setFocus();
}

} // namespace dialogs
