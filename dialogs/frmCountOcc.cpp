// The Count Occurences dialog. Without an active document Count leaves the last number shown.
#include "dialogs/frmCountOcc.h"

#include "core/EditBuffer.h"
#include "core/Search.h"
#include "dialogs/ActiveDocumentText.h"
#include "dialogs/MultiLineTextBox.h"
#include "dialogs/ToolDialogSetup.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>

namespace dialogs {

// Keeps a reference to the workspace, not to a document: Count looks up the active document at
// each press, so the workspace must outlive the dialog.
frmCountOcc::frmCountOcc(documents::Workspace &workspace)
    : m_workspace(workspace)
{
    SetUpToolDialog(*this, workspace, {"Count Occurences", {1455, 1995, 4635, 1500}, false, false});
    AddLabel(*this, "lbl", "Trigger:", {120, 120, 615, 255});
    m_txtCount = AddControl<MultiLineTextBox>(*this, "txtCount", {840, 120, 2415, 495});
    auto *total = AddControl<QGroupBox>(*this, "fraTotal", {120, 720, 3135, 615});
    total->setTitle("Total Occurences:");
    auto *count = AddButton(*this, "cmdCount", "Count", {3480, 120, 975, 375});
    count->setDefault(true);
    auto *cancel = AddButton(*this, "cmdCancel", "Cancel", {3480, 600, 975, 375});
    // The label is a child of the group box, so its 240 is measured down from the box's top edge,
    // not the dialog's.
    m_lblTotalOcc = AddLabel(*total, "lblTotalOcc", "0", {120, 240, 2775, 255});
    SetTabOrder({m_txtCount, count, cancel});

    connect(count, &QPushButton::clicked, this, &frmCountOcc::Count);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    m_txtCount->setFocus();
}

void frmCountOcc::Count()
{
    core::EditBuffer *document = ActiveBuffer(m_workspace);
    if (!document)
        return;
    // The typed text passes through DocumentText with the same document whose TextView is
    // searched, so that both sides are compared in one encoding. The false stands where frmReplace
    // passes its case option: a search for "The" also counts "the".
    const auto count = core::CountOccurrences(DocumentText(m_txtCount->Text(), document),
                                              document->TextView(),
                                              false,
                                              document->Encoding());
    m_lblTotalOcc->setText(QString::number(count));
}

} // namespace dialogs
