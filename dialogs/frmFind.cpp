// The Find dialog: Next hands its inputs to the engine and keeps the position it hands back.
#include "dialogs/frmFind.h"

#include "dialogs/ActiveDocumentText.h"
#include "dialogs/MultiLineTextBox.h"
#include "dialogs/ToolDialogSetup.h"
#include "documents/Workspace.h"
#include "platform/MemoryGuard.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace dialogs {

// Builds the controls and ties Next and Reset to their methods. The search position lives in a
// hidden label, not in a number field: it starts at 1, Next reads and rewrites it, and Reset puts
// it back to 1.
frmFind::frmFind(documents::Workspace &workspace)
    : m_workspace(workspace)
{
    SetUpToolDialog(*this, workspace, {"Find...", {3840, 2580, 4215, 1515}, false, true});
    AddLabel(*this, "lblFind", "Find:", {120, 120, 495, 255});
    m_txtFind = AddControl<MultiLineTextBox>(*this, "txtFind", {600, 120, 2415, 495});
    auto *cancel = AddButton(*this, "cmdCancel", "Cancel", {3120, 960, 975, 375});
    m_case
        = AddCaseFrame(*this, {120, 720, 1935, 615}, {120, 240, 735, 255}, {1080, 240, 735, 255});
    auto *next = AddButton(*this, "cmdNext", "Next", {3120, 120, 975, 375});
    next->setDefault(true);
    m_lblStart = AddLabel(*this, "lblStart", "1", {3240, 600, 495, 255});
    m_lblStart->hide();
    auto *reset = AddButton(*this, "cmdReset", "Reset", {2160, 960, 855, 375});
    SetTabOrder({m_txtFind, cancel, m_case.optTrue, m_case.optFalse, next, reset});

    connect(next, &QPushButton::clicked, this, &frmFind::Next);
    connect(reset, &QPushButton::clicked, this, &frmFind::Reset);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    m_txtFind->setFocus();
}

// Has no early return for a missing document, unlike frmReplace::Replace: the null pointer goes on
// to FindNext, and the notice that comes back is shown like any other.
void frmFind::Next()
{
    core::EditBuffer *document = ActiveBuffer(m_workspace);
    // The search reads a copy of the whole text.
    const platform::MemoryGuard guard(m_workspace.System(),
                                      this,
                                      {platform::NotEnoughMemoryText("search the text"), "Find"},
                                      document);
    guard.Run([&] {
        // FindNext moves this local copy, and the label takes the new value after the call. If the
        // search throws, the label keeps the old position, so the next press starts from the same
        // place.
        std::int32_t searchStart = ReadPosition(*m_lblStart);
        const auto notice = core::FindNext(document,
                                           ActiveView(m_workspace),
                                           DocumentText(m_txtFind->Text(), document),
                                           m_case.optTrue->isChecked(),
                                           searchStart);
        ShowNotice(m_workspace.System(), this, notice);
        WriteNumber(*m_lblStart, searchStart);
    });
}

// The case choice stays as the user set it. With the position back at 1, the next search runs from
// the start of the text.
void frmFind::Reset()
{
    m_txtFind->SetText({});
    WriteNumber(*m_lblStart, 1);
    m_txtFind->setFocus();
}

} // namespace dialogs
