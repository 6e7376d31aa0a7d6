// The benchmarks use the real main window, so whatever it does on start-up and when a document
// opens is part of the figures.
#include "Session.h"

#include "Painting.h"
#include "Settling.h"
#include "documents/DocumentFiles.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "platform/QtWindowSystem.h"

#include <QCoreApplication>
#include <QTest>
#include <cstdio>

namespace bench {

Session &Session::Get()
{
    // Never destroyed: its windows must not outlive the application, which ends first.
    static Session *session = new Session;
    return *session;
}

Session::Session()
    : m_window(m_system)
{
    m_window.show();
    if (!QTest::qWaitForWindowExposed(&m_window))
        std::fprintf(stderr, "the main window was never shown\n");
}

documents::frmChild *Session::Open(const QString &path)
{
    return documents::OpenFileInNewWindow(m_window.Workspace(), path);
}

documents::frmChild *
Session::OpenUntilPainted(benchmark::State &state, const QString &path, bool utf8)
{
    documents::frmChild *window = Open(path);
    if (!window || !WaitUntilPainted(*window->txtEdit().viewport())) {
        state.SkipWithError(qPrintable("not opened: " + Trouble()));
        return nullptr;
    }
    if (utf8 && window->txtEdit().Document().Encoding() != core::TextEncoding::Utf8) {
        state.SkipWithError("the file did not open as a UTF-8 document");
        Close(window);
        return nullptr;
    }
    return window;
}

void Session::Close(documents::frmChild *window)
{
    window->SetIsChanged(false);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

QString Session::Trouble() const
{
    return m_system.messages.empty() ? QString() : m_system.messages.back().text;
}

int StartUpChild()
{
    platform::QtWindowSystem system;
    shell::mdiParent window(system);
    window.show();
    WaitUntilPainted(*window.Workspace().ActiveDocument()->txtEdit().viewport());
    std::printf("shown\n");
    std::fflush(stdout);
    return 0;
}

int SettleChild(const QString &path)
{
    testing_support::ScriptedWindowSystem system;
    shell::mdiParent window(system);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    // Whatever the start-up left to do is not the open's.
    WaitUntilQuiet({&window}, Stopwatch(), std::chrono::seconds(1), std::chrono::seconds(30));
    const Stopwatch sinceOpen;
    documents::frmChild *document = documents::OpenFileInNewWindow(window.Workspace(), path);
    if (!document || !WaitUntilPainted(*document->txtEdit().viewport()))
        return 1;
    // On a busy machine the process may look quiet while its wrapping waits for a processor.
    const platform::DocumentTextBox &box = document->txtEdit();
    const Settled settled = WaitUntilQuiet(
        {box.viewport()}, sinceOpen, std::chrono::seconds(1), std::chrono::seconds(120), [&box] {
            return box.Layout().IsComplete();
        });
    if (!settled.quiet)
        return 2;
    std::printf("%.1f %.4f\n", ResidentMegabytes(), settled.cpuSeconds);
    std::fflush(stdout);
    return 0;
}

} // namespace bench
