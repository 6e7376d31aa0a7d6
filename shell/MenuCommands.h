// Wires every menu item of the main window to its command, in one place.
#pragma once

namespace shell {

class MenuBar;
class mdiParent;

void ConnectMenuCommands(MenuBar &menus, mdiParent &window);

} // namespace shell
