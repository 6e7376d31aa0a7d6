// A second command's file, from the command's start until it is painted in the running editor:
// the real program hands it over to this benchmark's main window, served as the editor serves
// its own.
#include "Session.h"
#include "Settling.h"
#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "shell/InstanceChannel.h"
#include "shell/InstanceServer.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QEvent>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <optional>
#include <unistd.h>

namespace {

using namespace bench;

// The moment the text of the document with this caption is first painted. It watches the whole
// application: the window is made and painted within one turn of the event loop, before anyone
// could watch it alone.
class FirstPaint final : public QObject
{
public:
    FirstPaint(QString caption, const Stopwatch &since)
        : m_caption(std::move(caption))
        , m_since(since)
    {
        QCoreApplication::instance()->installEventFilter(this);
    }
    ~FirstPaint() override { QCoreApplication::instance()->removeEventFilter(this); }
    FirstPaint(const FirstPaint &) = delete;
    FirstPaint &operator=(const FirstPaint &) = delete;

    // nullopt when nothing was painted within a minute.
    std::optional<double> Wait() const
    {
        QElapsedTimer waited;
        waited.start();
        while (!m_seconds && waited.elapsed() < 60'000)
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 50);
        return m_seconds;
    }
    documents::frmChild *Document() const { return m_document; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || m_seconds)
            return false;
        for (QObject *up = watched; up; up = up->parent()) {
            auto *document = dynamic_cast<documents::frmChild *>(up);
            if (!document)
                continue;
            if (document->Caption() == m_caption && watched == document->txtEdit().viewport()) {
                m_seconds = m_since.Seconds();
                m_document = document;
            }
            break;
        }
        return false;
    }

private:
    QString m_caption;
    const Stopwatch &m_since;
    std::optional<double> m_seconds;
    documents::frmChild *m_document = nullptr;
};

void BM_HandOffUntilPainted(benchmark::State &state)
{
    QTemporaryDir runtime;
    QTemporaryDir work;
    const QString path = work.filePath("handed.txt");
    QFile file(path);
    if (!runtime.isValid() || !work.isValid() || !file.open(QIODevice::WriteOnly)) {
        state.SkipWithError("no scratch folders");
        return;
    }
    file.write("A few lines\nhanded over\nfrom a second command.\n");
    file.close();

    // A display of this benchmark's own, so that no editor on the real one takes the file.
    shell::InstanceEnvironment environment;
    environment.runtimeDirectory = QFile::encodeName(runtime.path()).toStdString();
    environment.display = ":tavelin-bench-" + std::to_string(getpid());
    environment.user = getuid();
    shell::InstanceClaim claim = shell::ClaimInstance(environment, {}, std::chrono::seconds(10));
    Session &session = Session::Get();
    const shell::InstanceServer server(claim, session.Window());
    QProcessEnvironment childEnvironment = QProcessEnvironment::systemEnvironment();
    childEnvironment.insert("XDG_RUNTIME_DIR", runtime.path());
    childEnvironment.insert("DISPLAY", QString::fromStdString(environment.display));
    childEnvironment.remove("WAYLAND_DISPLAY");

    for (auto _ : state) {
        QProcess second;
        second.setProcessEnvironment(childEnvironment);
        second.setWorkingDirectory(work.path());
        const Stopwatch watch;
        const FirstPaint painted(path, watch);
        second.start(TAVELIN_PROGRAM, {"handed.txt"});
        const std::optional<double> seconds = painted.Wait();
        if (!seconds) {
            state.SkipWithError(qPrintable("not handed over: " + session.Trouble()));
            break;
        }
        state.SetIterationTime(*seconds);
        second.waitForFinished(60'000);
        session.Close(painted.Document());
    }
}
BENCHMARK(BM_HandOffUntilPainted)->UseManualTime()->Iterations(10)->Unit(benchmark::kMillisecond);

} // namespace
