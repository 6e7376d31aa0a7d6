// The Word/Character Count dialog. Its numbers stay as counted while it is open: edits and a
// change of document show only when it is opened again.
#include "dialogs/frmCount.h"

#include "core/Counts.h"
#include "core/EditBuffer.h"
#include "dialogs/ActiveDocumentText.h"
#include "dialogs/ToolDialogSetup.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace dialogs {

frmCount::frmCount(documents::Workspace &workspace)
{
    SetUpToolDialog(
        *this, workspace, {"Word/Character Count", {3270, 2205, 2775, 2430}, false, false});
    auto *words = AddControl<QGroupBox>(*this, "fraWords", {120, 120, 2535, 735});
    words->setTitle("Words (length / 4):");
    auto *characters = AddControl<QGroupBox>(*this, "fraChar", {120, 960, 2535, 735});
    characters->setTitle("Characters:");
    auto *ok = AddButton(*this, "cmdOK", "OK", {840, 1920, 1095, 375});
    ok->setDefault(true);
    QLabel *lblWords = AddLabel(*words, "lblWords", "0", {120, 360, 2175, 255});
    QLabel *lblChar = AddLabel(*characters, "lblChar", "0", {120, 360, 2295, 255});
    connect(ok, &QPushButton::clicked, this, &QDialog::close);
    ok->setFocus();

    if (core::EditBuffer *document = ActiveBuffer(workspace)) {
        const std::string_view text = document->TextView();
        const core::TextEncoding encoding = document->Encoding();
        lblChar->setText(QString::number(core::CountCharacters(text, encoding)));
        lblWords->setText(QString::number(core::CountWords(text, encoding)));
    }
}

} // namespace dialogs
