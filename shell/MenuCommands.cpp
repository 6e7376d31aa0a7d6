// One row per menu item; submenu heads and separators have no command.
#include "shell/MenuCommands.h"

#include "documents/DocumentFiles.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "shell/EditCommands.h"
#include "shell/FileCommands.h"
#include "shell/FormatCommands.h"
#include "shell/MenuBar.h"
#include "shell/RunCommands.h"
#include "shell/ToolCommands.h"
#include "shell/ToolDialogCommands.h"
#include "shell/mdiParent.h"

#include <QAction>
#include <QMenu>
#include <QString>
#include <functional>
#include <utility>
#include <vector>

namespace shell {

namespace {
using Command = std::function<void()>;
using CommandTable = std::vector<std::pair<QString, Command>>;

// The Edit commands and the saves act on the active document and do nothing without one.
Command OnActiveDocument(documents::Workspace &workspace,
                         std::function<void(documents::frmChild &)> command)
{
    // The active document is looked up at each click, not when the menus are wired, so one command
    // serves whichever document is active then. The command itself is moved in, because the
    // parameter is gone by the time of a click.
    return [&workspace, command = std::move(command)] {
        if (documents::frmChild *document = workspace.ActiveDocument())
            command(*document);
    };
}

// The commands outlive this call but refer to the window and its workspace, so both must still
// exist whenever a command runs.
CommandTable FileAndEditCommands(mdiParent &window)
{
    documents::Workspace &ws = window.Workspace();
    platform::WindowSystem &system = ws.System();
    // A local pointer, so the lambdas below copy it; holding it by reference would leave them with
    // a dead variable.
    QWidget *parent = &window;
    // Each name must exist in the menu tree, since wiring looks it up through Item. mnuExit closes
    // the window rather than ending the program directly, so the window's close event still
    // decides whether it may go.
    return {
        {"mnuNewFile", [&ws] { NewFile(ws); }},
        {"mnuNewProj", [&ws] { ShowProject(ws); }},
        {"mnuOpenFile", [&ws] { documents::OpenFile(ws); }},
        {"mnuSysFiles", [&ws] { OpenSystemFiles(ws); }},
        {"mnuInsTxt", [&ws] { documents::InsertTextFile(ws); }},
        {"mnuClose", [&ws] { CloseActiveDocument(ws); }},
        {"mnuSaveFile", OnActiveDocument(ws, [](auto &doc) { documents::SaveDocument(doc); })},
        {"mnuSaveAs", OnActiveDocument(ws, [](auto &doc) { documents::SaveDocumentAs(doc); })},
        {"mnuExit", [&window] { window.close(); }},
        {"mnuCut",
         OnActiveDocument(ws,
                          [&system, parent](auto &doc) { Cut(doc.Document(), system, parent); })},
        {"mnuCopy",
         OnActiveDocument(ws,
                          [&system, parent](auto &doc) { Copy(doc.Document(), system, parent); })},
        {"mnuPaste",
         OnActiveDocument(ws,
                          [&system, parent](auto &doc) { Paste(doc.Document(), system, parent); })},
        {"mnuDelete", OnActiveDocument(ws, [](auto &doc) { Delete(doc.Document()); })},
        {"mnuSelectAll", OnActiveDocument(ws, [](auto &doc) { SelectAll(doc.Document()); })},
    };
}

CommandTable ToolAndViewCommands(mdiParent &window)
{
    documents::Workspace &ws = window.Workspace();
    // These take the workspace, not a document, so they are called even when no document is active
    // and the called function deals with that case.
    CommandTable commands{
        {"mnuFind", [&ws] { ShowFind(ws); }},
        {"mnuFreplace", [&ws] { ShowReplace(ws); }},
        {"mnuCount", [&ws] { ShowCount(ws); }},
        {"mnuCountOccur", [&ws] { ShowCountOcc(ws); }},
        {"mnuInsChar", [&ws] { ShowInsChar(ws); }},
        {"mnuRandom", [&ws] { ShowGenerate(ws); }},
        {"mnuColors", [&ws] { ShowFontsColors(ws); }},
        {"mnuAboutTavelin", [&ws] { ShowAbout(ws); }},
    };
    // n is captured by value because the loop is long over at a click: mnuDate3 keeps its 3 and
    // inserts stamp 3. The range must match the mnuDate rows of the menu table.
    for (int n = 1; n <= 5; ++n)
        commands.emplace_back(QString("mnuDate%1").arg(n), [&ws, n] { InsertTimeDate(ws, n); });
    for (const ManipulationItem &item : ManipulationItems())
        commands.emplace_back(item.name,
                              [&ws, transform = item.transform] { Manipulate(ws, transform); });
    // The item is held by reference, which works only because RunItems returns a static array that
    // stays in place. Looping over a copy of it would leave each command pointing at a destroyed
    // item.
    for (const RunItem &item : RunItems())
        commands.emplace_back(item.name,
                              [&ws, &window, &item] { RunProgram(ws.System(), &window, item); });
    return commands;
}

// Each runs on the active document, then the check marks show its format again: a click has
// just toggled the one clicked.
CommandTable FormatCommands(mdiParent &window)
{
    documents::Workspace &ws = window.Workspace();
    // Wraps a command so that the marks are set after it has run, from the document active at that
    // moment. This also covers a click that changes no format: choosing the checked mnuLf has
    // unchecked it, and the mark must come back.
    const auto then = [&window, &ws](auto command) -> Command {
        return [&window, &ws, command] {
            command();
            ShowFormatChecks(window.Menus(), ws.ActiveDocument());
        };
    };
    using core::LineBreakStyle;
    using core::TextEncoding;
    return {
        {"mnuUtf8", then([&ws] { ConvertEncoding(ws, TextEncoding::Utf8); })},
        {"mnuWindows1252", then([&ws] { ConvertEncoding(ws, TextEncoding::Windows1252); })},
        {"mnuCrLf", then([&ws] { ConvertLineBreaks(ws, LineBreakStyle::CrLf); })},
        {"mnuLf", then([&ws] { ConvertLineBreaks(ws, LineBreakStyle::Lf); })},
    };
}
} // namespace

// Call this once, after the MenuBar is built: a second call would connect every command again and
// run each twice per click. The menus object is held by reference in some handlers, so it must
// live as long as the connections do.
void ConnectMenuCommands(MenuBar &menus, mdiParent &window)
{
    for (auto commands :
         {FileAndEditCommands(window), ToolAndViewCommands(window), FormatCommands(window)}) {
        // Each connection keeps its own copy of the command, so the tables can go when this
        // returns. With the window as context, the connections end when it is destroyed.
        for (auto &[name, command] : commands)
            QObject::connect(&menus.Item(name), &QAction::triggered, &window, command);
    }
    // The check marks follow the active document whenever they can be seen.
    for (const char *head : {"mnuEncoding", "mnuLineBreaks"})
        QObject::connect(menus.Item(head).menu(), &QMenu::aboutToShow, &window, [&menus, &window] {
            // Runs each time one of the two submenus is about to open, so a switch to another
            // document needs no update of its own.
            ShowFormatChecks(menus, window.Workspace().ActiveDocument());
        });
}

} // namespace shell
