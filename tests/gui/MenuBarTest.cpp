// The menu tree as the user meets it: captions with their access keys, shortcuts, order,
// separators and submenus, walked from the real menu bar.
#include "MainWindowFixture.h"

#include <QMenu>
#include <QMenuBar>
#include <vector>

namespace {

// Flattens the real menu bar into rows and compares them with a fixed table. Walk goes depth
// first: an item's row comes first, then at once the rows of its submenu, so the order of the rows
// is the order on the screen and the parent column keeps the nesting. Rows are equal only when all
// four texts are, and the stream operator lets a failed check print the row in readable form. A
// second test pins the separate list of document menu items, which the tree does not show.
struct MenuEntry
{
    // The action's object name, which the rows of its submenu repeat as their parent.
    std::string name;
    std::string caption; // "-" for a separator line
    std::string shortcut;
    std::string parent; // "" for the menus of the bar
    friend bool operator==(const MenuEntry &, const MenuEntry &) = default;
    // GoogleTest finds this operator through the type and uses it in failure messages; without it
    // a row would print as raw bytes.
    friend std::ostream &operator<<(std::ostream &out, const MenuEntry &e)
    {
        return out << e.parent << " > " << e.name << " \"" << e.caption << "\" [" << e.shortcut
                   << "]";
    }
};

// The order of the rows is part of the check: the rows of a submenu stand right after the item
// that opens it, as mnuDate1 to mnuDate5 stand between mnuTimeDate and mnuManip. The date captions
// show one fixed moment, 21:40:07 on May 1, 2000, and not the time of the test run.
const std::vector<MenuEntry> ExpectedTree{
    {"mnuFile", "&File", "", ""},
    {"mnuNewFile", "New File", "Ctrl+N", "mnuFile"},
    {"mnuNewProj", "Create/Open Project...", "Ctrl+J", "mnuFile"},
    {"mnuOpenFile", "Open File...", "Ctrl+O", "mnuFile"},
    {"mnuSysFiles", "Open System Files", "Ctrl+T", "mnuFile"},
    {"mnuInsTxt", "Insert Text File...", "", "mnuFile"},
    {"mnuClose", "Close", "Ctrl+Q", "mnuFile"},
    {"mnuSep1", "-", "", "mnuFile"},
    {"mnuSaveFile", "Save File", "Ctrl+S", "mnuFile"},
    {"mnuSaveAs", "Save File As...", "", "mnuFile"},
    {"mnuSep2", "-", "", "mnuFile"},
    {"mnuExit", "Exit", "", "mnuFile"},
    {"mnuEdit", "&Edit", "", ""},
    {"mnuCut", "Cut", "", "mnuEdit"},
    {"mnuCopy", "Copy", "", "mnuEdit"},
    {"mnuPaste", "Paste", "", "mnuEdit"},
    {"mnuDelete", "Delete", "", "mnuEdit"},
    {"mnuSelectAll", "Select All", "", "mnuEdit"},
    {"mnuTools", "&Tools", "", ""},
    {"mnuFind", "Find...", "Ctrl+F", "mnuTools"},
    {"mnuFreplace", "Find...Replace", "Ctrl+R", "mnuTools"},
    {"mnuTimeDate", "Insert Time/Date", "", "mnuTools"},
    {"mnuDate1", "May 01, 2000", "Shift+F1", "mnuTimeDate"},
    {"mnuDate2", "May 01, 2000 (9:40 PM)", "Shift+F2", "mnuTimeDate"},
    {"mnuDate3", "9:40 PM", "Shift+F3", "mnuTimeDate"},
    {"mnuDate4", "05-01-2000, 21:40:07", "Shift+F4", "mnuTimeDate"},
    {"mnuDate5", "05-01-2000", "Shift+F5", "mnuTimeDate"},
    {"mnuManip", "Manipulation", "", "mnuTools"},
    {"mnuReverse", "Reverse Selected Text", "", "mnuManip"},
    {"mnuRemLetters", "Remove Letters", "", "mnuManip"},
    {"mnuRemNumbers", "Remove Numbers", "", "mnuManip"},
    {"mnuConUpper", "Convert to Uppercase", "", "mnuManip"},
    {"mnuConLower", "Convert to Lowercase", "", "mnuManip"},
    {"mnuRun", "Run", "", "mnuTools"},
    {"mnuRegEdit", "Registry Editor", "", "mnuRun"},
    {"mnuSysEdit", "System Edit", "", "mnuRun"},
    {"mnuNotepad", "Notepad", "", "mnuRun"},
    {"mnuWordpad", "Wordpad", "", "mnuRun"},
    {"mnuCalc", "Calculator", "", "mnuRun"},
    {"mnuCount", "Word/Character Count...", "", "mnuTools"},
    {"mnuCountOccur", "Count Occurrences...", "", "mnuTools"},
    {"mnuInsChar", "Insert Character...", "Ctrl+I", "mnuTools"},
    {"mnuRandom", "Random Generator...", "", "mnuTools"},
    {"mnuView", "&View", "", ""},
    {"mnuColors", "Change Colors/Fonts...", "", "mnuView"},
    {"mnuHTML", "HTML Toolbar", "", "mnuView"},
    {"mnuEncoding", "Encoding", "", "mnuView"},
    {"mnuUtf8", "UTF-8", "", "mnuEncoding"},
    {"mnuWindows1252", "Windows-1252", "", "mnuEncoding"},
    {"mnuLineBreaks", "Line Breaks", "", "mnuView"},
    {"mnuCrLf", "CR LF", "", "mnuLineBreaks"},
    {"mnuLf", "LF", "", "mnuLineBreaks"},
    {"mnuAbout", "&About", "", ""},
    {"mnuAboutTavelin", "About Tavelin 1.0...", "", "mnuAbout"},
};

// Appends to out and never clears it, so the nested calls add to the same list. The menus of the
// bar are given an empty parent.
void Walk(const QList<QAction *> &actions, const QString &parent, std::vector<MenuEntry> &out)
{
    for (const QAction *action : actions) {
        // Added before going down into the submenu, which puts an owner ahead of its items.
        // PortableText writes shortcuts the same way in every language and on every platform, such
        // as "Ctrl+N"; an action without one gives an empty text.
        out.push_back({action->objectName().toStdString(),
                       action->isSeparator() ? "-" : action->text().toStdString(),
                       action->shortcut().toString(QKeySequence::PortableText).toStdString(),
                       parent.toStdString()});
        if (action->menu())
            Walk(action->menu()->actions(), action->objectName(), out);
    }
}

using MenuBarTest = MainWindowFixture;

TEST_F(MenuBarTest, TreeHasEveryItemInItsPlaceAndNothingElse)
{
    std::vector<MenuEntry> actual;
    Walk(window->menuBar()->actions(), "", actual);
    // The longer of the two lengths, so that rows missing at the end are found as well as rows too
    // many.
    const std::size_t rows = std::max(actual.size(), ExpectedTree.size());
    for (std::size_t i = 0; i < rows; ++i) {
        SCOPED_TRACE(i);
        // Stops the test before an index past the end is used below. The message is safe to build:
        // when actual has run out at i, the table is the longer list and still has row i.
        ASSERT_LT(i, actual.size()) << "missing " << ExpectedTree[i];
        ASSERT_LT(i, ExpectedTree.size()) << "extra " << actual[i];
        // Goes on after a mismatch. One item added in the middle shifts the rows after it, so the
        // first failure is the one that tells where.
        EXPECT_EQ(actual[i], ExpectedTree[i]);
    }
}

TEST_F(MenuBarTest, DocumentMenuItemsAreTheSixteenInTheirFixedOrder)
{
    std::vector<std::string> names;
    for (const QAction *item : window->Menus().DocumentMenuItems())
        names.push_back(item->objectName().toStdString());
    // This order is not that of the menus: mnuInsTxt, from the File menu, stands between
    // mnuInsChar and mnuRandom, and the two save items come last. For Insert Time/Date and
    // Manipulation the list holds the item that opens the submenu, not the items inside.
    EXPECT_EQ(names,
              (std::vector<std::string>{"mnuCut",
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
                                        "mnuSaveAs"}));
}

} // namespace
