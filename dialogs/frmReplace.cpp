// The Replace dialog: each replace button counts first, then hands its inputs to the engine and
// keeps the position it hands back.
#include "dialogs/frmReplace.h"

#include "dialogs/ActiveDocumentText.h"
#include "dialogs/MultiLineTextBox.h"
#include "dialogs/ToolDialogSetup.h"
#include "documents/Workspace.h"
#include "platform/MemoryGuard.h"
#include "platform/WindowSystem.h"

#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

namespace dialogs {

// Both replace buttons run through Replace and differ in the engine function and the title they
// hand it. The search position is kept in a hidden label that starts at 1.
frmReplace::frmReplace(documents::Workspace &workspace)
    : m_workspace(workspace)
{
    SetUpToolDialog(*this, workspace, {"Find...Replace", {3315, 2145, 4380, 2085}, false, false});
    AddLabel(*this, "lblFind", "Find:", {120, 120, 495, 255});
    m_txtFind = AddControl<MultiLineTextBox>(*this, "txtFind", {840, 120, 2055, 495});
    AddLabel(*this, "lblReplace", "Replace With:", {120, 720, 615, 495})->setWordWrap(true);
    m_txtReplace = AddControl<MultiLineTextBox>(*this, "txtReplace", {840, 720, 2055, 495});
    m_case
        = AddCaseFrame(*this, {120, 1320, 2775, 615}, {360, 240, 855, 255}, {1560, 240, 855, 255});
    auto *next = AddButton(*this, "cmdReplaceNext", "Replace Next", {3000, 120, 1215, 375});
    next->setDefault(true);
    auto *all = AddButton(*this, "cmdReplaceAll", "Replace All", {3000, 600, 1215, 375});
    auto *reset = AddButton(*this, "cmdReset", "Reset Entries", {3000, 1080, 1215, 375});
    auto *cancel = AddButton(*this, "cmdCancel", "Cancel", {3000, 1560, 1215, 375});
    m_lblPos = AddLabel(*this, "lblPos", "1", {480, 2280, 255, 255});
    m_lblPos->hide();
    // Below the lower edge of the inner area: it holds the count without showing it.
    m_lblOcc = AddLabel(*this, "lblOcc", "0", {1200, 2400, 1455, 375});
    SetTabOrder(
        {m_txtFind, m_txtReplace, m_case.optTrue, m_case.optFalse, next, all, reset, cancel});

    connect(next, &QPushButton::clicked, this, [this, next] {
        // ReplaceNext does not take the count, so this lambda accepts it unnamed and drops it.
        // ReplaceAll already fits the full parameter list and is passed as it is.
        Replace(next->text(),
                [](core::EditBuffer *document,
                   core::Focusable *view,
                   std::string_view find,
                   std::string_view replacement,
                   bool caseSensitive,
                   std::int32_t &searchStart,
                   std::int32_t) {
                    return core::ReplaceNext(
                        document, view, find, replacement, caseSensitive, searchStart);
                });
    });
    connect(
        all, &QPushButton::clicked, this, [this, all] { Replace(all->text(), core::ReplaceAll); });
    connect(reset, &QPushButton::clicked, this, &frmReplace::Reset);
    connect(cancel, &QPushButton::clicked, this, &QDialog::close);
    m_txtFind->setFocus();
}

// Counts over the whole text, not from the search position, so a positive result does not promise
// a match ahead of that position. The document comes by reference because Replace has already
// turned away a null one.
std::int32_t frmReplace::PreCount(core::EditBuffer &document)
{
    // The case option must be the one Replace passes to the engine, or the two could disagree: in
    // a text with one "Cat", a search for "cat" counts 1 without regard to case and 0 with it.
    const std::int32_t count = core::CountOccurrences(DocumentText(m_txtFind->Text(), &document),
                                                      document.TextView(),
                                                      m_case.optTrue->isChecked(),
                                                      document.Encoding());
    WriteNumber(*m_lblOcc, count);
    if (count == 0)
        m_workspace.System().MessageBox(this,
                                        "The target string does not occur in the text.",
                                        "Not Found.",
                                        platform::ExclamationOk);
    return count;
}

void frmReplace::Replace(const QString &title, EngineCall call)
{
    // Looked up once per press, so the count and the replacement work on the same buffer.
    core::EditBuffer *document = ActiveBuffer(m_workspace);
    if (!document)
        return;
    // Counting and replacing both copy the whole text.
    const platform::MemoryGuard guard(m_workspace.System(),
                                      this,
                                      {platform::NotEnoughMemoryText("replace the text"), title},
                                      document);
    guard.Run([&] {
        const std::int32_t count = PreCount(*document);
        // This leaves the lambda, with the engine not called and the position label unchanged.
        // PreCount has already told the user why.
        if (count == 0)
            return;
        // The engine moves a local copy, which is written back after the call. An exception on the
        // way leaves the label at the old position.
        std::int32_t searchStart = ReadPosition(*m_lblPos);
        const auto notice = call(document,
                                 ActiveView(m_workspace),
                                 DocumentText(m_txtFind->Text(), document),
                                 DocumentText(m_txtReplace->Text(), document),
                                 m_case.optTrue->isChecked(),
                                 searchStart,
                                 count);
        ShowNotice(m_workspace.System(), this, notice);
        WriteNumber(*m_lblPos, searchStart);
    });
}

// The case choice and the last count in lblOcc stay as they are; PreCount overwrites that count at
// the next replace.
void frmReplace::Reset()
{
    m_txtFind->SetText({});
    m_txtReplace->SetText({});
    WriteNumber(*m_lblPos, 1);
    m_txtFind->setFocus();
}

} // namespace dialogs
