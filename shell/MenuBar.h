// The main window's menu tree: every item is a QAction whose objectName is its mnu name, so the
// commands are wired, and the tests find the items, by name.
#pragma once

#include <QString>
#include <vector>

class QAction;
class QMenuBar;

namespace shell {

class MenuBar final
{
public:
    // Fills bar with the five menus, their items, separators, submenus and shortcuts.
    explicit MenuBar(QMenuBar &bar);
    MenuBar(const MenuBar &) = delete;
    MenuBar &operator=(const MenuBar &) = delete;

    // The item with this objectName; every name of the tree exists.
    QAction &Item(const QString &name) const;

    // The sixteen items the timer switches together, in their fixed order.
    const std::vector<QAction *> &DocumentMenuItems() const { return m_documentItems; }
    // A submenu head takes its whole submenu along, so no shortcut of it fires while disabled.
    void SetDocumentMenuItemsEnabled(bool enabled);

private:
    QMenuBar &m_bar;
    std::vector<QAction *> m_documentItems;
};

} // namespace shell
