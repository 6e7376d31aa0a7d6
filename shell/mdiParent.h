// The main window: the frame of the document windows, with the menu bar, the HTML toolbar, the
// status bar and the timer that keeps the document commands enabled while a window is open.
#pragma once

#include "documents/RecoveryKeeper.h"
#include "shell/CommandLine.h"

#include <QMainWindow>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

class QMdiArea;

namespace documents {
class Workspace;
}
namespace platform {
class KeyboardState;
class WindowSystem;
} // namespace platform

namespace shell {

class HtmlToolbar;
class MainStatusBar;
class MenuBar;

class mdiParent final : public QMainWindow
{
    Q_OBJECT
public:
    // Runs the load: the Insert Time/Date captions, then the first document, "Untitled (1)";
    // or, where the command line names documents, each of them in a window of its own once the
    // event loop runs, with the main window shown. With a recovery root, unsaved changes are kept
    // there, and those a crashed run left are offered first.
    explicit mdiParent(platform::WindowSystem &system,
                       std::vector<DocumentArgument> documents = {},
                       documents::RecoverySetup recovery = {},
                       QWidget *parent = nullptr);
    ~mdiParent() override;
    mdiParent(const mdiParent &) = delete;
    mdiParent &operator=(const mdiParent &) = delete;

    documents::Workspace &Workspace() const { return *m_workspace; }
    MenuBar &Menus() const { return *m_menus; }
    HtmlToolbar &tlbHTML() const { return *m_tlbHTML; }
    MainStatusBar &StatusBar1() const { return *m_statusBar; }
    // nullptr where unsaved changes are not kept.
    documents::RecoveryKeeper *Keeper() const { return m_keeper.get(); }
    QTimer &tmrFormCount() { return m_tmrFormCount; }

    // What tmrFormCount does every 250 ms.
    void FormCountTick();
    // Closes what is still open, the tool dialogs included, without a question.
    void CloseAllWindows();

protected:
    // Every document window is asked through its close prompt; the first refusal stops the
    // closing with the rest still open.
    void closeEvent(QCloseEvent *event) override;
    // Coming back to the program, the active document's file is looked at again.
    void changeEvent(QEvent *event) override;
    // Files dropped from a file manager open as the command line opens them. Text dropped on a
    // document is the document's own.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void Load(std::vector<DocumentArgument> documents);
    // Opens the documents as the command line does, once the event loop runs again.
    void OpenLater(std::vector<DocumentArgument> documents);
    // Offers what a crashed run left, then opens the documents, once the event loop runs.
    void RecoverLater(std::vector<documents::AbandonedFolder> folders,
                      std::vector<DocumentArgument> arguments);

    platform::WindowSystem &m_system;
    QMdiArea *m_area;
    std::unique_ptr<documents::Workspace> m_workspace;
    std::unique_ptr<documents::RecoveryKeeper> m_keeper;
    std::unique_ptr<MenuBar> m_menus;
    HtmlToolbar *m_tlbHTML;
    std::unique_ptr<platform::KeyboardState> m_keyboard;
    MainStatusBar *m_statusBar;
    QTimer m_tmrFormCount;
};

} // namespace shell
