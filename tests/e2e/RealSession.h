// A real X server of its own (Xvfb on a display it picks itself) with the real program in it,
// driven by real key presses (xdotool). Every wait polls with a deadline; nothing sleeps for a
// fixed time. The tests of every dialog build on this: find a window by its title, give it the
// focus, type, press keys, wait for files and windows, take a screenshot. A bare server keeps the
// windows exactly where the program puts them; a managed one (openbox) adds what a desktop adds:
// title bars, and the main window maximised.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <chrono>
#include <functional>
#include <utility>
#include <vector>

class RealSession final
{
public:
    using Timeout = std::chrono::milliseconds;
    static constexpr Timeout DefaultTimeout{15000};

    enum class Desktop { Bare, Managed };

    // The tools this needs that are not on PATH; empty when every one is there.
    static QStringList MissingTools(Desktop desktop = Desktop::Bare);

    // workFolder is the program's working folder (where its file dialogs start); arguments are
    // its command line.
    explicit RealSession(QString workFolder,
                         Desktop desktop = Desktop::Bare,
                         QStringList arguments = {});
    ~RealSession();
    RealSession(const RealSession &) = delete;
    RealSession &operator=(const RealSession &) = delete;

    // Starts the server (and the window manager), then the program, and waits for its main window
    // "Tavelin 1.0"; on a managed desktop also until the window manager has maximised it.
    bool Start();
    // What went wrong, for a failed step's message.
    QString Error() const { return m_error; }

    QString MainWindow() const { return m_mainWindow; }
    // The id of a visible window whose title matches the regular expression; "" at the deadline.
    QString WaitForWindow(const QString &titlePattern, Timeout timeout = DefaultTimeout);
    bool WaitForWindowGone(const QString &window, Timeout timeout = DefaultTimeout);
    // xprop's line for one property of a window: "NAME(TYPE) = value, value"; "" when unreadable.
    QString Property(const QString &window, const QString &name);
    // The managed window the window manager stacks above all others, as a decimal id; "" when
    // unreadable. Only on a managed desktop.
    QString TopWindow();
    // "id title" of every visible window, one a line: what a failed wait shows.
    QString VisibleWindows();
    // Without a window manager nothing moves the focus: a window that should take the keys is
    // given it first (on a managed desktop, activated through the window manager).
    bool Focus(const QString &window);
    bool Type(const QString &text);
    // Asks the window manager to minimise the window, as its title bar button does.
    bool WindowManagerMinimises(const QString &window);
    // xdotool key names: "Return", "ctrl+s", "alt+f", "Up".
    bool Keys(const QStringList &keys);

    // The ids of every visible window whose title matches, as they are now.
    QStringList WindowsTitled(const QString &titlePattern);

    bool WaitUntil(const std::function<bool()> &condition, Timeout timeout = DefaultTimeout);
    bool WaitForProgramExit(Timeout timeout = DefaultTimeout);
    // Ends the program as kill -9 does: nothing of its own runs on the way out.
    bool KillProgram();
    // Starts the program again in the same server and folders, with these arguments, and waits
    // for its main window as Start does.
    bool RestartProgram(QStringList arguments = {});
    // What the program runs with: the session's display, its work folder as XDG_RUNTIME_DIR, and
    // StateFolder as XDG_STATE_HOME.
    QProcessEnvironment Environment() const;
    // Where the program keeps its state: a folder of the session's own, never the user's.
    QString StateFolder() const { return m_workFolder + "/.state"; }
    // The whole screen as a PNG, with ImageMagick's import, once two captures in a row agree.
    bool Screenshot(const QString &path);

private:
    std::vector<std::pair<QString, QString>> VisibleWindowTitles(); // id, title
    bool StartServer();
    bool StartWindowManager();
    bool StartProgram();
    bool IsMaximised(const QString &window);
    // Runs one tool on the session's display to its end; false when it failed, with the reason
    // in Error().
    bool Run(const QString &tool, const QStringList &arguments, QByteArray *output = nullptr);
    bool Xdotool(const QStringList &arguments, QString *output = nullptr);

    QString m_workFolder;
    Desktop m_desktop;
    QStringList m_arguments;
    QString m_display;
    QString m_mainWindow;
    QString m_error;
    QProcess m_server;
    QProcess m_windowManager;
    QProcess m_program;
};
