// The application object, with a last net under every event handler: a handler that runs out of
// memory is ended with a message, and the program and its documents go on. The commands that
// grow with the text have guards of their own, which also keep their document as it was; this
// net is for what is left (painting, typing, a dialog's own work).
#pragma once

#include <QApplication>

namespace platform {

class WindowSystem;

class GuardedApplication final : public QApplication
{
    Q_OBJECT
public:
    GuardedApplication(int &argc, char **argv);

    // Where the message is shown. Until one is given, running out of memory is not caught.
    void SetWindowSystem(WindowSystem *system);

    bool notify(QObject *receiver, QEvent *event) override;

    // For a handler that caught its own lack of memory at its boundary: the same one message
    // the net gives, after the event. Nothing while no window system is given.
    void ReportOutOfMemory() noexcept;

private:
    static void StopRepeating(QObject *receiver, QEvent *event);
    void ReportLater();

    WindowSystem *m_system = nullptr;
    bool m_reportPending = false;
};

} // namespace platform
