// The benchmarks use the real main window, so whatever it does on start-up and when a document
// opens is part of the figures.
#include "Session.h"

#include "Painting.h"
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

int ResidentChild(const QString &path)
{
    testing_support::ScriptedWindowSystem system;
    shell::mdiParent window(system);
    window.show();
    if (!QTest::qWaitForWindowExposed(&window))
        return 1;
    documents::frmChild *document = documents::OpenFileInNewWindow(window.Workspace(), path);
    if (!document || !WaitUntilPainted(*document->txtEdit().viewport()))
        return 1;
    std::printf("%.1f\n", ResidentMegabytes());
    std::fflush(stdout);
    return 0;
}

} // namespace bench
