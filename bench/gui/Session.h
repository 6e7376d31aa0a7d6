// The editor the document benchmarks run in: the real main window with its workspace, on a
// window system that never blocks on a dialog.
#pragma once

#include "ScriptedWindowSystem.h"
#include "shell/mdiParent.h"

#include <QString>

namespace documents {
class frmChild;
}

namespace bench {

class Session
{
public:
    // The one main window of this benchmark process, shown on first use.
    static Session &Get();

    documents::frmChild *Open(const QString &path);
    // Closes a document window without a question and deletes it.
    void Close(documents::frmChild *window);
    shell::mdiParent &Window() { return m_window; }
    // What went wrong, if the editor showed a message; empty otherwise.
    QString Trouble() const;

private:
    Session();

    testing_support::ScriptedWindowSystem m_system;
    shell::mdiParent m_window;
};

// The child process modes of the benchmark executable: the start-up of a fresh editor until its
// main window is painted, and the resident memory of a fresh editor that opened one file.
// Each prints its result on one line and gives the process's exit code.
int StartUpChild();
int ResidentChild(const QString &path);

} // namespace bench
