// The command lines are fixed menu data; a missing program is an ordinary failed start.
#include "shell/RunCommands.h"

#include "platform/WindowSystem.h"

namespace shell {

const std::array<RunItem, 5> &RunItems()
{
    static constexpr std::array<RunItem, 5> items{
        RunItem{"mnuRegEdit", "regedit"},
        RunItem{"mnuSysEdit", "sysedit"},
        RunItem{"mnuNotepad", "notepad"},
        RunItem{"mnuWordpad", "C:\\Program Files\\Accessories\\WORDPAD.EXE"},
        RunItem{"mnuCalc", "C:\\WINDOWS\\CALC.EXE"},
    };
    return items;
}

void RunProgram(platform::WindowSystem &system, QWidget *parent, const QString &commandLine)
{
    QString reason;
    if (system.StartProgram(commandLine, &reason))
        return;
    if (reason.isEmpty())
        reason = "the system gave no reason";
    system.MessageBox(
        parent,
        QString("The program \"%1\" could not be started: %2.").arg(commandLine, reason),
        "Run",
        platform::ExclamationOk);
}

} // namespace shell
