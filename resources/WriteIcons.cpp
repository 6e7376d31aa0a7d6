// Build step: writes the main window's icon as the files the desktop entry names, so the desktop's
// menu shows the same drawing as the window: a PNG at each size a launcher asks for, and a
// scalable SVG painted by the same strokes.
// Usage: tavelin_write_icons <folder> <size>...; writes <folder>/<N>x<N>/tavelin.png for each size
// N and <folder>/scalable/tavelin.svg.
#include "platform/MainWindowIcon.h"

#include <QDir>
#include <QGuiApplication>
#include <QPainter>
#include <QSvgGenerator>
#include <cstdio>
#include <cstdlib>

namespace {

bool WritePng(const QString &top, int size)
{
    const QString folder = QString("%1/%2x%2").arg(top).arg(size);
    return QDir().mkpath(folder)
           && platform::MainWindowIconImage(size).save(folder + "/tavelin.png");
}

// The 32-pixel drawing, in a view box of its own pixels.
bool WriteSvg(const QString &top)
{
    const QString folder = top + "/scalable";
    if (!QDir().mkpath(folder))
        return false;
    const int drawing = platform::MainWindowIconDrawingSize(256);
    QSvgGenerator svg;
    svg.setFileName(folder + "/tavelin.svg");
    svg.setSize(QSize(drawing, drawing));
    svg.setViewBox(QRect(0, 0, drawing, drawing));
    svg.setTitle("Tavelin");
    QPainter painter;
    if (!painter.begin(&svg))
        return false;
    platform::PaintMainWindowIcon(painter, drawing);
    return painter.end();
}

} // namespace

int main(int argc, char *argv[])
{
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s <folder> <size>...\n", argv[0]);
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QString top = QString::fromLocal8Bit(argv[1]);
    for (int i = 2; i < argc; ++i) {
        const int size = std::atoi(argv[i]);
        if (size <= 0 || !WritePng(top, size)) {
            std::fprintf(stderr, "cannot write %s/%dx%d/tavelin.png\n", argv[1], size, size);
            return 1;
        }
    }
    if (!WriteSvg(top)) {
        std::fprintf(stderr, "cannot write %s/scalable/tavelin.svg\n", argv[1]);
        return 1;
    }
    return 0;
}
