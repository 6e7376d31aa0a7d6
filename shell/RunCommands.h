// The Run submenu: five fixed command lines, each started as one program of its own.
#pragma once

#include <QString>
#include <array>

class QWidget;

namespace platform {
class WindowSystem;
}

namespace shell {

struct RunItem
{
    const char *name; // the menu item's objectName
    const char *commandLine;
};

// In menu order.
const std::array<RunItem, 5> &RunItems();

// Starts the program without waiting for it; a failed start is reported in a message that names
// the command line and the reason, and changes nothing else.
void RunProgram(platform::WindowSystem &system, QWidget *parent, const QString &commandLine);

} // namespace shell
