// Manipulation and Insert Time/Date on the active document, with a fresh clock reading each time.
#include "shell/ToolCommands.h"

#include "core/CaseMapping.h"
#include "core/Stamps.h"
#include "documents/ActiveBuffer.h"
#include "documents/Workspace.h"
#include "platform/MemoryGuard.h"
#include "platform/QtText.h"
#include "platform/WindowSystem.h"
#include "shell/MenuBar.h"

#include <QAction>

namespace shell {

// The array is static, so references to its items stay valid after the call. The two removals
// ignore the encoding and are wrapped in lambdas without captures, which convert to the plain
// function pointer an item holds.
const std::array<ManipulationItem, 5> &ManipulationItems()
{
    static constexpr std::array<ManipulationItem, 5> items{
        ManipulationItem{"mnuReverse", core::ReverseTextOf},
        // Only ASCII letters and digits go, which never stand inside a UTF-8 sequence.
        ManipulationItem{
            "mnuRemLetters",
            [](std::string_view text, core::TextEncoding) { return core::RemoveLetters(text); }},
        ManipulationItem{
            "mnuRemNumbers",
            [](std::string_view text, core::TextEncoding) { return core::RemoveNumbers(text); }},
        ManipulationItem{"mnuConUpper", core::UpperCaseOf},
        ManipulationItem{"mnuConLower", core::LowerCaseOf},
    };
    return items;
}

void Manipulate(documents::Workspace &workspace, EncodedTransform transform)
{
    core::EditBuffer *document = ActiveBuffer(workspace);
    const platform::MemoryGuard guard(
        workspace.System(),
        &workspace.MainWindow(),
        {platform::NotEnoughMemoryText("change the selected text"), "Manipulation"},
        document);
    // TransformSelection passes only the text, so the lambda adds the encoding, read from the same
    // document whose selection is being changed.
    guard.Run([&] {
        core::TransformSelection(
            document, [&](std::string_view text) { return transform(text, document->Encoding()); });
    });
}

void SetTimeDateCaptions(MenuBar &menus, platform::WindowSystem &system)
{
    for (int n = 1; n <= 5; ++n) {
        const std::string stamp = core::TimeDateStamp(n, system.Now());
        // Only the caption changes, replacing the table's "format1" and so on; the object name
        // stays, so Item and the wired commands still find the action.
        menus.Item(QString("mnuDate%1").arg(n)).setText(platform::ToQString(stamp));
    }
}

// n is passed on without a check here; the menu wiring supplies 1 to 5.
void InsertTimeDate(documents::Workspace &workspace, int n)
{
    core::InsertTimeDate(n, ActiveBuffer(workspace), workspace.System().Now());
}

} // namespace shell
