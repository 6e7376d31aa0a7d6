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

const std::array<ManipulationItem, 5> &ManipulationItems()
{
    static constexpr std::array<ManipulationItem, 5> items{
        ManipulationItem{"mnuReverse", core::ReverseText},
        ManipulationItem{"mnuRemLetters", core::RemoveLetters},
        ManipulationItem{"mnuRemNumbers", core::RemoveNumbers},
        ManipulationItem{"mnuConUpper", core::ToUpperCase},
        ManipulationItem{"mnuConLower", core::ToLowerCase},
    };
    return items;
}

void Manipulate(documents::Workspace &workspace, const core::Transform &transform)
{
    core::EditBuffer *document = ActiveBuffer(workspace);
    const platform::MemoryGuard guard(
        workspace.System(),
        &workspace.MainWindow(),
        {platform::NotEnoughMemoryText("change the selected text"), "Manipulation"},
        document);
    guard.Run([&] { core::TransformSelection(document, transform); });
}

void SetTimeDateCaptions(MenuBar &menus, platform::WindowSystem &system)
{
    for (int n = 1; n <= 5; ++n) {
        const std::string stamp = core::TimeDateStamp(n, system.Now());
        menus.Item(QString("mnuDate%1").arg(n)).setText(platform::ToQString(stamp));
    }
}

void InsertTimeDate(documents::Workspace &workspace, int n)
{
    core::InsertTimeDate(n, ActiveBuffer(workspace), workspace.System().Now());
}

} // namespace shell
