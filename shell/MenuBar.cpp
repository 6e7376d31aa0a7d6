// The menu tree as one table: depth 0 opens a menu of the bar, depth 1 is an item of it, depth 2
// an item of the submenu whose head is the nearest row above at depth 1.
#include "shell/MenuBar.h"

#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <array>
#include <stdexcept>

namespace shell {

namespace {
// The rows list the tree in reading order, and nothing in a row says whether it has children: that
// follows from the depth of the next row. Moving or inserting a row can therefore give its
// neighbours another parent, or turn a plain item into a submenu head.
struct MenuRow
{
    const char *name;
    const char *caption; // "-" draws a separator line
    // Portable key text; an empty string gives an empty key sequence, so no shortcut. Only plain
    // items use this and checkable: AddMenu ignores both for a row that opens a menu.
    const char *shortcut;
    // From 0 to 2, and at most one deeper than the row before. The constructor keeps just two open
    // menus, so a row of depth 2 must not be followed by a deeper one.
    int depth;
    bool checkable = false;
};

// Names must be unique, since Item finds an action by name alone. The first row must have depth 0,
// as there is no open menu yet to take an item.
constexpr std::array MenuRows{
    MenuRow{"mnuFile", "&File", "", 0},
    MenuRow{"mnuNewFile", "New File", "Ctrl+N", 1},
    MenuRow{"mnuNewProj", "Create/Open Project...", "Ctrl+J", 1},
    MenuRow{"mnuOpenFile", "Open File...", "Ctrl+O", 1},
    MenuRow{"mnuSysFiles", "Open System Files", "Ctrl+T", 1},
    MenuRow{"mnuInsTxt", "Insert Text File...", "", 1},
    MenuRow{"mnuClose", "Close", "Ctrl+Q", 1},
    MenuRow{"mnuSep1", "-", "", 1},
    MenuRow{"mnuSaveFile", "Save File", "Ctrl+S", 1},
    MenuRow{"mnuSaveAs", "Save File As...", "", 1},
    MenuRow{"mnuSep2", "-", "", 1},
    MenuRow{"mnuExit", "Exit", "", 1},
    MenuRow{"mnuEdit", "&Edit", "", 0},
    MenuRow{"mnuCut", "Cut", "", 1},
    MenuRow{"mnuCopy", "Copy", "", 1},
    MenuRow{"mnuPaste", "Paste", "", 1},
    MenuRow{"mnuDelete", "Delete", "", 1},
    MenuRow{"mnuSelectAll", "Select All", "", 1},
    MenuRow{"mnuTools", "&Tools", "", 0},
    MenuRow{"mnuFind", "Find...", "Ctrl+F", 1},
    MenuRow{"mnuFreplace", "Find...Replace", "Ctrl+R", 1},
    MenuRow{"mnuTimeDate", "Insert Time/Date", "", 1},
    MenuRow{"mnuDate1", "format1", "Shift+F1", 2},
    MenuRow{"mnuDate2", "format2", "Shift+F2", 2},
    MenuRow{"mnuDate3", "format3", "Shift+F3", 2},
    MenuRow{"mnuDate4", "format4", "Shift+F4", 2},
    MenuRow{"mnuDate5", "format5", "Shift+F5", 2},
    MenuRow{"mnuManip", "Manipulation", "", 1},
    MenuRow{"mnuReverse", "Reverse Selected Text", "", 2},
    MenuRow{"mnuRemLetters", "Remove Letters", "", 2},
    MenuRow{"mnuRemNumbers", "Remove Numbers", "", 2},
    MenuRow{"mnuConUpper", "Convert to Uppercase", "", 2},
    MenuRow{"mnuConLower", "Convert to Lowercase", "", 2},
    MenuRow{"mnuRun", "Run", "", 1},
    MenuRow{"mnuRegEdit", "Registry Editor", "", 2},
    MenuRow{"mnuSysEdit", "System Edit", "", 2},
    MenuRow{"mnuNotepad", "Notepad", "", 2},
    MenuRow{"mnuWordpad", "Wordpad", "", 2},
    MenuRow{"mnuCalc", "Calculator", "", 2},
    MenuRow{"mnuCount", "Word/Character Count...", "", 1},
    MenuRow{"mnuCountOccur", "Count Occurrences...", "", 1},
    MenuRow{"mnuInsChar", "Insert Character...", "Ctrl+I", 1},
    MenuRow{"mnuRandom", "Random Generator...", "", 1},
    MenuRow{"mnuView", "&View", "", 0},
    MenuRow{"mnuColors", "Change Colors/Fonts...", "", 1},
    MenuRow{"mnuHTML", "HTML Toolbar", "", 1, true},
    MenuRow{"mnuEncoding", "Encoding", "", 1},
    MenuRow{"mnuUtf8", "UTF-8", "", 2, true},
    MenuRow{"mnuWindows1252", "Windows-1252", "", 2, true},
    MenuRow{"mnuLineBreaks", "Line Breaks", "", 1},
    MenuRow{"mnuCrLf", "CR LF", "", 2, true},
    MenuRow{"mnuLf", "LF", "", 2, true},
    MenuRow{"mnuAbout", "&About", "", 0},
    MenuRow{"mnuAboutTavelin", "About Tavelin 1.0...", "", 1},
};

// Each name must also stand in MenuRows, or the constructor throws. The rows under mnuTimeDate and
// mnuManip are left out because switching a head switches its submenu too.
constexpr std::array DocumentMenuItemNames{
    "mnuCut",
    "mnuCopy",
    "mnuPaste",
    "mnuDelete",
    "mnuSelectAll",
    "mnuFind",
    "mnuFreplace",
    "mnuTimeDate",
    "mnuManip",
    "mnuCount",
    "mnuCountOccur",
    "mnuInsChar",
    "mnuInsTxt",
    "mnuRandom",
    "mnuSaveFile",
    "mnuSaveAs",
};

// mnuTimeDate (depth 1) is followed by mnuDate1 (depth 2), so it opens a submenu; mnuDate5 (2) is
// followed by mnuManip (1), so it does not. The size test comes first so that the last row does
// not read past the table.
bool OpensSubmenu(std::size_t row)
{
    return row + 1 < MenuRows.size() && MenuRows[row + 1].depth > MenuRows[row].depth;
}

QMenu *AddMenu(QMenuBar &bar, QMenu *parent, const MenuRow &row)
{
    QMenu *menu = parent ? parent->addMenu(row.caption) : bar.addMenu(row.caption);
    menu->setObjectName(row.name);
    // Item searches for actions, not menus, so a head such as mnuManip is found only because its
    // menu's action carries the name as well.
    menu->menuAction()->setObjectName(row.name);
    return menu;
}

void AddItem(QMenu &menu, const MenuRow &row)
{
    // The caption becomes a QString so that characters are compared, not pointers. A separator is
    // an action too and gets its name like the rest.
    QAction *action
        = QString(row.caption) == "-" ? menu.addSeparator() : menu.addAction(row.caption);
    action->setObjectName(row.name);
    action->setShortcut(QKeySequence(row.shortcut, QKeySequence::PortableText));
    action->setCheckable(row.checkable);
}
} // namespace

MenuBar::MenuBar(QMenuBar &bar)
    : m_bar(bar)
{
    // With mnuTools in open[0], mnuTimeDate goes into that menu and becomes open[1], which takes
    // mnuDate1 to mnuDate5. mnuManip, again at depth 1, then replaces open[1] and takes the rows
    // after it.
    std::array<QMenu *, 2> open{}; // the menu being filled at depth 1 and at depth 2
    for (std::size_t i = 0; i < MenuRows.size(); ++i) {
        const MenuRow &row = MenuRows[i];
        QMenu *parent = row.depth == 0 ? nullptr : open[row.depth - 1];
        // Depth 0 is tested on its own because such a row has no parent for AddItem to use, even
        // when no row follows beneath it.
        if (row.depth == 0 || OpensSubmenu(i))
            open[row.depth] = AddMenu(bar, parent, row);
        else
            AddItem(*parent, row);
    }
    // Looked up only now, when the whole tree exists; the order of the names becomes the order of
    // DocumentMenuItems.
    for (const char *name : DocumentMenuItemNames)
        m_documentItems.push_back(&Item(name));
}

// The search goes through all levels below the bar, so items of submenus are found as well. An
// unknown name throws, which makes a misspelling show when the menus are built or wired rather
// than at a click.
QAction &MenuBar::Item(const QString &name) const
{
    auto *action = m_bar.findChild<QAction *>(name);
    if (!action)
        throw std::logic_error("no menu item " + name.toStdString());
    return *action;
}

void MenuBar::SetDocumentMenuItemsEnabled(bool enabled)
{
    for (QAction *item : m_documentItems) {
        item->setEnabled(enabled);
        // Null for a plain item. One level down is enough, as the tree has no submenu inside a
        // submenu. The subitems all take the same state, so one that was set differently by itself
        // does not keep it.
        if (QMenu *submenu = item->menu()) {
            for (QAction *subItem : submenu->actions())
                subItem->setEnabled(enabled);
        }
    }
}

} // namespace shell
