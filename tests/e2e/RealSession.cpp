// Xvfb picks a free display itself (-displayfd) and writes its number to our pipe, so parallel
// test runs never collide; the program runs on the xcb platform with Qt's own widget dialogs.
#include "RealSession.h"

#include <QDir>
#include <QElapsedTimer>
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

QStringList RealSession::MissingTools()
{
    QStringList missing;
    for (const QString tool : {"Xvfb", "xdotool"}) {
        if (!OnPath(tool))
            missing << tool;
    }
    return missing;
}

RealSession::RealSession(QString workFolder)
    : m_workFolder(std::move(workFolder))
{}

RealSession::~RealSession()
{
    for (QProcess *process : {&m_program, &m_server}) {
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
    return StartServer() && StartProgram();
}

bool RealSession::StartServer()
{
    m_server.setProgram("Xvfb");
    m_server.setArguments({"-displayfd", "1", "-screen", "0", "1280x1024x24", "-nolisten", "tcp"});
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
    return environment;
}

bool RealSession::StartProgram()
{
    m_program.setProgram(TAVELIN_PROGRAM);
    m_program.setWorkingDirectory(m_workFolder);
    m_program.setProcessEnvironment(Environment());
    m_program.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_program.start();
    if (!m_program.waitForStarted()) {
        m_error = QString("%1 did not start: %2").arg(TAVELIN_PROGRAM, m_program.errorString());
        return false;
    }
    m_mainWindow = WaitForWindow("^Tavelin 1\\.0$");
    if (m_mainWindow.isEmpty())
        m_error = "the main window did not appear";
    return !m_mainWindow.isEmpty();
}

QString RealSession::WaitForWindow(const QString &titlePattern, Timeout timeout)
{
    const QRegularExpression pattern(titlePattern);
    QString found;
    WaitUntil(
        [&] {
            for (const auto &[id, title] : VisibleWindowTitles()) {
                if (pattern.match(title).hasMatch()) {
                    found = id;
                    return true;
                }
            }
            return false;
        },
        timeout);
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
    return Xdotool({"windowfocus", "--sync", window});
}

bool RealSession::Type(const QString &text)
{
    return Xdotool({"type", "--delay", "20", text});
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

bool RealSession::Screenshot(const QString &path)
{
    QProcess import;
    import.setProcessEnvironment(Environment());
    import.start("import", {"-window", "root", path});
    return import.waitForFinished() && import.exitCode() == 0;
}

bool RealSession::Xdotool(const QStringList &arguments, QString *output)
{
    QProcess xdotool;
    xdotool.setProcessEnvironment(Environment());
    xdotool.start("xdotool", arguments);
    if (!xdotool.waitForFinished() || xdotool.exitStatus() != QProcess::NormalExit) {
        m_error = "xdotool " + arguments.join(' ') + " did not finish";
        return false;
    }
    if (output)
        *output = QString::fromLocal8Bit(xdotool.readAllStandardOutput());
    if (xdotool.exitCode() != 0) {
        m_error = "xdotool " + arguments.join(' ') + ": "
                  + QString::fromLocal8Bit(xdotool.readAllStandardError());
        return false;
    }
    return true;
}
