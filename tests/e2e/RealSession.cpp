// Xvfb picks a free display itself (-displayfd) and writes its number to our pipe, so parallel
// test runs never collide; the program runs on the xcb platform with Qt's own widget dialogs.
// The managed desktop is the size a README picture is read at, and openbox there gets a config
// folder of its own, so a developer's openbox theme never changes the picture.
#include "RealSession.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QThread>
#include <algorithm>

namespace {
constexpr int PollMilliseconds = 50;
constexpr int StopMilliseconds = 5000;

bool OnPath(const QString &tool)
{
    return !QStandardPaths::findExecutable(tool).isEmpty();
}
} // namespace

QStringList RealSession::MissingTools(Desktop desktop)
{
    QStringList tools{"Xvfb", "xdotool"};
    if (desktop == Desktop::Managed)
        tools += {"openbox", "xprop"};
    QStringList missing;
    for (const QString &tool : tools) {
        if (!OnPath(tool))
            missing << tool;
    }
    return missing;
}

RealSession::RealSession(QString workFolder, Desktop desktop, QStringList arguments)
    : m_workFolder(std::move(workFolder))
    , m_desktop(desktop)
    , m_arguments(std::move(arguments))
{}

RealSession::~RealSession()
{
    for (QProcess *process : {&m_program, &m_windowManager, &m_server}) {
        if (process->state() == QProcess::NotRunning)
            continue;
        process->terminate();
        if (!process->waitForFinished(StopMilliseconds)) {
            process->kill();
            process->waitForFinished(StopMilliseconds);
        }
    }
}

bool RealSession::Start()
{
    return StartServer() && StartWindowManager() && StartProgram();
}

bool RealSession::StartServer()
{
    m_server.setProgram("Xvfb");
    const QString screen = m_desktop == Desktop::Managed ? "1024x768x24" : "1280x1024x24";
    // A server resets when its last client leaves, and drops whoever is connecting meanwhile:
    // between one xdotool probe and the next, that is the program starting.
    m_server.setArguments(
        {"-displayfd", "1", "-screen", "0", screen, "-nolisten", "tcp", "-noreset"});
    m_server.setProcessChannelMode(QProcess::SeparateChannels);
    m_server.start();
    if (!m_server.waitForStarted()) {
        m_error = "Xvfb did not start: " + m_server.errorString();
        return false;
    }
    const bool announced = WaitUntil([this] {
        m_server.waitForReadyRead(PollMilliseconds);
        return m_server.canReadLine() || m_server.state() == QProcess::NotRunning;
    });
    const QString number = QString::fromLatin1(m_server.readLine()).trimmed();
    if (!announced || number.isEmpty()) {
        m_error
            = "Xvfb gave no display: " + QString::fromLocal8Bit(m_server.readAllStandardError());
        return false;
    }
    m_display = ":" + number;
    return true;
}

QProcessEnvironment RealSession::Environment() const
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert("DISPLAY", m_display);
    environment.insert("QT_QPA_PLATFORM", "xcb");
    // A desktop's theme could hand the file dialogs to a portal that xdotool cannot type into.
    environment.remove("QT_QPA_PLATFORMTHEME");
    environment.insert("XDG_RUNTIME_DIR", m_workFolder);
    // The snapshots of unsaved work stay in the session, never in the user's own state folder.
    environment.insert("XDG_STATE_HOME", StateFolder());
    return environment;
}

bool RealSession::StartWindowManager()
{
    if (m_desktop == Desktop::Bare)
        return true;
    QProcessEnvironment environment = Environment();
    environment.insert("XDG_CONFIG_HOME", m_workFolder);
    m_windowManager.setProcessEnvironment(environment);
    m_windowManager.setStandardOutputFile(QProcess::nullDevice());
    m_windowManager.setStandardErrorFile(QProcess::nullDevice());
    m_windowManager.start("openbox", {"--sm-disable"});
    if (!m_windowManager.waitForStarted()) {
        m_error = "openbox did not start: " + m_windowManager.errorString();
        return false;
    }
    // A window mapped before the manager owns the screen would keep its bare look.
    const bool managing = WaitUntil([this] {
        QByteArray check;
        return Run("xprop", {"-root", "_NET_SUPPORTING_WM_CHECK"}, &check)
               && check.contains("window id");
    });
    if (!managing)
        m_error = "openbox did not take over the screen: " + m_error;
    return managing;
}

QString RealSession::Property(const QString &window, const QString &name)
{
    QByteArray line;
    return Run("xprop", {"-id", window, name}, &line) ? QString::fromLatin1(line).trimmed()
                                                      : QString();
}

// xprop lists them bottom to top: "_NET_CLIENT_LIST_STACKING(WINDOW): window id # 0x..., 0x...".
QString RealSession::TopWindow()
{
    QByteArray line;
    if (!Run("xprop", {"-root", "_NET_CLIENT_LIST_STACKING"}, &line))
        return QString();
    bool read = false;
    const qulonglong top
        = QString::fromLatin1(line).section(',', -1).section('#', -1).trimmed().toULongLong(&read,
                                                                                            16);
    return read ? QString::number(top) : QString();
}

bool RealSession::IsMaximised(const QString &window)
{
    const QString state = Property(window, "_NET_WM_STATE");
    return state.contains("_NET_WM_STATE_MAXIMIZED_VERT")
           && state.contains("_NET_WM_STATE_MAXIMIZED_HORZ");
}

bool RealSession::StartProgram()
{
    m_program.setProgram(TAVELIN_PROGRAM);
    m_program.setArguments(m_arguments);
    m_program.setWorkingDirectory(m_workFolder);
    m_program.setProcessEnvironment(Environment());
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start();
    if (!m_program.waitForStarted()) {
        m_error = QString("%1 did not start: %2").arg(TAVELIN_PROGRAM, m_program.errorString());
        return false;
    }
    m_mainWindow = WaitForWindow("^Tavelin 1\\.0$");
    if (m_mainWindow.isEmpty()) {
        m_error = "the main window did not appear";
        return false;
    }
    if (m_desktop == Desktop::Managed && !WaitUntil([this] { return IsMaximised(m_mainWindow); })) {
        m_error = "the window manager did not maximise the main window";
        return false;
    }
    return true;
}

bool RealSession::RestartProgram(QStringList arguments)
{
    m_arguments = std::move(arguments);
    return StartProgram();
}

QString RealSession::WaitForWindow(const QString &titlePattern, Timeout timeout)
{
    QStringList found;
    WaitUntil(
        [&] {
            found = WindowsTitled(titlePattern);
            return !found.isEmpty();
        },
        timeout);
    return found.value(0);
}

QStringList RealSession::WindowsTitled(const QString &titlePattern)
{
    const QRegularExpression pattern(titlePattern);
    QStringList found;
    for (const auto &[id, title] : VisibleWindowTitles()) {
        if (pattern.match(title).hasMatch())
            found << id;
    }
    return found;
}

bool RealSession::WaitForWindowGone(const QString &window, Timeout timeout)
{
    return WaitUntil(
        [&] {
            const auto windows = VisibleWindowTitles();
            return std::none_of(windows.begin(), windows.end(), [&](const auto &entry) {
                return entry.first == window;
            });
        },
        timeout);
}

// Menus and other popups carry their title only as _NET_WM_NAME, which xdotool's own search
// by name does not read, so titles are matched here.
std::vector<std::pair<QString, QString>> RealSession::VisibleWindowTitles()
{
    QString ids;
    Xdotool({"search", "--onlyvisible", "--name", ""}, &ids);
    std::vector<std::pair<QString, QString>> windows;
    for (const QString &id : ids.split('\n', Qt::SkipEmptyParts)) {
        QString title;
        Xdotool({"getwindowname", id}, &title);
        windows.emplace_back(id, title.trimmed());
    }
    return windows;
}

QString RealSession::VisibleWindows()
{
    QString listing;
    for (const auto &[id, title] : VisibleWindowTitles())
        listing += id + " " + title + "\n";
    return listing;
}

bool RealSession::Focus(const QString &window)
{
    // A window manager draws a window's title bar as active only when asked through it.
    const QString how = m_desktop == Desktop::Managed ? "windowactivate" : "windowfocus";
    return Xdotool({how, "--sync", window});
}

bool RealSession::WindowManagerMinimises(const QString &window)
{
    return Xdotool({"windowminimize", window});
}

bool RealSession::Type(const QString &text)
{
    // "--": a text may start with "-" without being read as an option.
    return Xdotool({"type", "--delay", "20", "--", text});
}

bool RealSession::Keys(const QStringList &keys)
{
    return Xdotool(QStringList{"key", "--delay", "20"} + keys);
}

bool RealSession::WaitUntil(const std::function<bool()> &condition, Timeout timeout)
{
    QElapsedTimer clock;
    clock.start();
    while (!condition()) {
        if (clock.elapsed() > timeout.count())
            return false;
        QThread::msleep(PollMilliseconds);
    }
    return true;
}

bool RealSession::WaitForProgramExit(Timeout timeout)
{
    return m_program.state() == QProcess::NotRunning
           || m_program.waitForFinished(static_cast<int>(timeout.count()));
}

bool RealSession::KillProgram()
{
    m_program.kill();
    return m_program.waitForFinished(StopMilliseconds);
}

// A window that has just appeared may not be painted yet, and a window manager draws its frames
// in its own time; two equal captures mean both are done. Stripped PNGs carry no capture time.
bool RealSession::Screenshot(const QString &path)
{
    QByteArray previous;
    return WaitUntil([&] {
        if (!Run("import", {"-window", "root", "-strip", path}))
            return false;
        QFile file(path);
        QByteArray capture = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        return !capture.isEmpty() && std::exchange(previous, capture) == capture;
    });
}

bool RealSession::Run(const QString &tool, const QStringList &arguments, QByteArray *output)
{
    QProcess process;
    process.setProcessEnvironment(Environment());
    process.start(tool, arguments);
    const QString command = tool + " " + arguments.join(' ');
    if (!process.waitForFinished() || process.exitStatus() != QProcess::NormalExit) {
        m_error = command + " did not finish";
        return false;
    }
    if (output)
        *output = process.readAllStandardOutput();
    if (process.exitCode() != 0) {
        m_error = command + ": " + QString::fromLocal8Bit(process.readAllStandardError());
        return false;
    }
    return true;
}

bool RealSession::Xdotool(const QStringList &arguments, QString *output)
{
    QByteArray bytes;
    const bool ran = Run("xdotool", arguments, &bytes);
    if (output)
        *output = QString::fromLocal8Bit(bytes);
    return ran;
}
