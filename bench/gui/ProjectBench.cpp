// Opening many documents at once: Open All Files Now of a project that lists files that do not
// exist yet, so the figure is the workspace's own cost per window, not the disk's. The same
// per-window time (the time over the count) for 10 and for 2,000 windows shows it grows linearly.
#include "Painting.h"
#include "Session.h"

#include "documents/Workspace.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"
#include "shell/ToolDialogCommands.h"

#include <QAbstractButton>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QListWidget>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

namespace {

using bench::Session;

// Every window opened here is unchanged, so none asks before it closes.
void CloseAll(documents::Workspace &workspace)
{
    for (documents::frmChild *window : workspace.Documents())
        window->SetIsChanged(false);
    workspace.CloseAllDocuments();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Lists count missing files in the project dialog and presses Open All Files Now; the seconds
// until the last window is painted.
double OpenAllFilesNow(benchmark::State &state, int count)
{
    documents::Workspace &workspace = Session::Get().Window().Workspace();
    CloseAll(workspace);
    const QTemporaryDir folder;
    shell::ShowProject(workspace);
    QWidget *dialog = workspace.ToolDialog("frmProject");
    auto *list = dialog->findChild<QListWidget *>("lstProject");
    for (int n = 0; n < count; ++n)
        list->addItem(QDir(folder.path()).filePath(QString("missing-%1.txt").arg(n)));

    QElapsedTimer timer;
    timer.start();
    dialog->findChild<QAbstractButton *>("cmdOpenFiles")->click();
    documents::frmChild *last = workspace.ActiveDocument();
    const bool painted = last && bench::WaitUntilPainted(*last->txtEdit().viewport());
    const double seconds = static_cast<double>(timer.nsecsElapsed()) / 1e9;
    const auto opened = static_cast<int>(workspace.Documents().size());

    CloseAll(workspace);
    if (!painted || opened != count) {
        state.SkipWithError(qPrintable(QString("%1 of %2 windows opened: %3")
                                           .arg(opened)
                                           .arg(count)
                                           .arg(Session::Get().Trouble())));
        return -1.0;
    }
    return seconds;
}

void OpenAllFilesNowOf(benchmark::State &state, int count)
{
    for (auto _ : state) {
        const double seconds = OpenAllFilesNow(state, count);
        if (seconds < 0)
            break;
        // No counter: bench/run's CSV report takes only counters that every benchmark has.
        state.SetIterationTime(seconds);
    }
}

void BM_OpenAllFilesNow10(benchmark::State &state)
{
    OpenAllFilesNowOf(state, 10);
}
BENCHMARK(BM_OpenAllFilesNow10)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

void BM_OpenAllFilesNow2000(benchmark::State &state)
{
    OpenAllFilesNowOf(state, 2000);
}
BENCHMARK(BM_OpenAllFilesNow2000)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
