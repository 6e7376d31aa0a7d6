// The Random Generator dialog. Whatever the box holds at Insert goes in, generated or typed.
#include "dialogs/frmGenerate.h"

#include "dialogs/ActiveDocumentText.h"
#include "dialogs/ToolDialogSetup.h"
#include "documents/Workspace.h"
#include "platform/QtText.h"
#include "platform/WindowSystem.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

namespace dialogs {

frmGenerate::frmGenerate(documents::Workspace &workspace)
    : m_workspace(workspace)
{
    SetUpToolDialog(*this, workspace, {"Random Generator", {4335, 3810, 3540, 1275}, false, false});
    m_txtRandom = AddControl<QLineEdit>(*this, "txtRandom", {120, 120, 1575, 285});
    auto *generate = AddButton(*this, "gencmd", "Generate", {1920, 120, 1335, 255});
    m_cboSelect = AddControl<QComboBox>(*this, "cboSelect", {120, 600, 1575, 315});
    m_cboSelect->addItems({"8 Letters", "8 Numbers", "Default"});
    m_cboSelect->setCurrentText("Default");
    auto *insert = AddButton(*this, "cmdInsert", "Insert", {1920, 480, 1335, 255});
    auto *cancel = AddButton(*this, "cmdCancel", "Cancel", {1920, 840, 1335, 255});
    // Qt makes push buttons in a dialog auto-default, so without this Enter in the text box would
    // press one of them.
    SetNoDefaultButton(*this);
    SetTabOrder({m_txtRandom, generate, m_cboSelect, insert, cancel});

    connect(generate, &QPushButton::clicked, this, &frmGenerate::Generate);
    connect(insert, &QPushButton::clicked, this, &frmGenerate::Insert);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    m_txtRandom->setFocus();
}

void frmGenerate::Generate()
{
    platform::WindowSystem &system = m_workspace.System();
    // The ticks are read anew at each press, while m_seeds is a field, so the same sequence object
    // serves every draw for as long as the dialog lives.
    const std::uint64_t ticks = system.Now().Ticks;
    // The kind is matched by its shown text, so the strings tested below must equal the ones given
    // to addItems. "Default" matches neither test and reaches RandomMixed, as would an item
    // renamed in one place alone.
    const QString kind = m_cboSelect->currentText();
    std::string drawn;
    if (kind == "8 Letters")
        drawn = core::RandomLetters(system.Random(), m_seeds, ticks);
    else if (kind == "8 Numbers")
        drawn = core::RandomDigits(system.Random(), m_seeds, ticks);
    else
        drawn = core::RandomMixed(system.Random(), m_seeds, ticks);
    m_txtRandom->setText(platform::ToQString(drawn));
}

void frmGenerate::Insert()
{
    // The dialog closes when the insertion reports success; otherwise it stays open with the box's
    // text intact.
    if (InsertIntoActiveDocument(m_workspace, m_txtRandom->text()))
        close();
}

} // namespace dialogs
