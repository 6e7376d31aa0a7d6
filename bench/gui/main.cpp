// The document benchmarks' entry: an application on the offscreen platform (unless another is
// asked for), then Google Benchmark; or one of the child modes the benchmarks start.
#include "Session.h"
#include "platform/StandardIconCache.h"

#include <QApplication>
#include <benchmark/benchmark.h>
#include <cstring>

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Owned by the application; spares every document window reading its icons anew.
    QApplication::setStyle(new platform::StandardIconCache);
    if (argc >= 2 && std::strcmp(argv[1], "--start-up-child") == 0)
        return bench::StartUpChild();
    if (argc >= 3 && std::strcmp(argv[1], "--settle-child") == 0)
        return bench::SettleChild(QString::fromLocal8Bit(argv[2]));
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
