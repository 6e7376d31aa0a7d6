// Build step: writes the main window's icon as the PNG files the desktop entry names, so the
// desktop's menu shows the same drawing as the window.
// Usage: tavelin_write_icons <folder>; writes <folder>/<N>x<N>/tavelin.png for N = 16, 32, 64.
#include "platform/MainWindowIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s <folder>\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // 64 x 64 is the 32 x 32 drawing with each pixel doubled, for menus that show large icons.
    const QImage large = platform::MainWindowIconImage(32).scaled(64, 64);
    const std::pair<int, QImage> images[] = {
        {16, platform::MainWindowIconImage(16)},
        {32, platform::MainWindowIconImage(32)},
        {64, large},
    };
    for (const auto &[size, image] : images) {
        const QString folder = QString("%1/%2x%2").arg(QString::fromLocal8Bit(argv[1])).arg(size);
        if (!QDir().mkpath(folder) || !image.save(folder + "/tavelin.png")) {
            std::fprintf(stderr, "cannot write %s/tavelin.png\n", qPrintable(folder));
            return 1;
        }
    }
    return 0;
}
