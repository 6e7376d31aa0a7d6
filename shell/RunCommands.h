// The Run submenu: each item starts the desktop's counterpart of a system program, the first of a
// short list that is installed, as a program of its own.
#pragma once

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

class QWidget;

namespace platform {
class WindowSystem;
}

namespace shell {

// A program and its arguments, handed to the system as they stand: no shell reads them.
struct ProgramStart
{
    QString program;
    QStringList arguments;
};

struct RunItem
{
    const char *name; // the menu item's objectName
    // What the programs are, for the message when none is installed: "No calculator program was
    // found (tried ...)."
    const char *kind;
    // In order of preference.
    std::vector<ProgramStart> (*candidates)(platform::WindowSystem &system);
};

// In menu order.
const std::array<RunItem, 5> &RunItems();

// Starts the first candidate whose program is installed (a program named by its path is taken as
// it stands), without waiting for it. When none is installed the message names every program
// tried; a failed start names the program and the reason. Nothing else changes.
void RunProgram(platform::WindowSystem &system, QWidget *parent, const RunItem &item);

} // namespace shell
