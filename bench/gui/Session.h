// The editor the document benchmarks run in: the real main window with its workspace, on a
// window system that never blocks on a dialog.
#pragma once

#include "ScriptedWindowSystem.h"
#include "shell/mdiParent.h"

#include <QString>
#include <benchmark/benchmark.h>

namespace documents {
class frmChild;
class Workspace;
} // namespace documents

namespace bench {

class Session
{
public:
    // The one main window of this benchmark process, shown on first use.
    static Session &Get();

    documents::frmChild *Open(const QString &path);
    // Opens path and runs the event loop until the new window's text is painted; nullptr when
    // it did not open or was never painted, after ending the benchmark with the reason.
    // With utf8, the file must open as a UTF-8 document: a window in another encoding ends the
    // benchmark with that reason (and is closed).
    documents::frmChild *
    OpenUntilPainted(benchmark::State &state, const QString &path, bool utf8 = false);
    // Closes a document window without a question and deletes it.
    void Close(documents::frmChild *window);
    shell::mdiParent &Window() { return m_window; }
    documents::Workspace &Workspace() const { return m_window.Workspace(); }
    // What went wrong, if the editor showed a message; empty otherwise.
    QString Trouble() const;

private:
    Session();

    testing_support::ScriptedWindowSystem m_system;
    shell::mdiParent m_window;
};

// The child process modes of the benchmark executable: the start-up of a fresh editor until its
// main window is painted; and a fresh editor that opens one file and is left alone until it is
// idle, which prints its resident megabytes and the CPU seconds from the open until then.
// Each prints its result on one line and gives the process's exit code.
int StartUpChild();
int SettleChild(const QString &path);

} // namespace bench
