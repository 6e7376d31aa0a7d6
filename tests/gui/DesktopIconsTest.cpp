// The icons the build writes for the desktop entry: each PNG is the main window's icon at its
// size, and the scalable SVG, drawn at any whole multiple of its 32 pixels, is that drawing.
#include "platform/MainWindowIcon.h"

#include <QPainter>
#include <QSvgRenderer>
#include <gtest/gtest.h>

namespace {

TEST(DesktopIconsTest, EachPngIsTheWindowIconAtItsSize)
{
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        SCOPED_TRACE(size);
        const QImage written(QString(TAVELIN_ICON_FOLDER "/%1x%1/tavelin.png").arg(size));
        ASSERT_FALSE(written.isNull());
        EXPECT_EQ(written.convertToFormat(QImage::Format_ARGB32),
                  platform::MainWindowIconImage(size));
    }
}

TEST(DesktopIconsTest, TheScalableIconIsTheSameDrawing)
{
    QSvgRenderer svg(QString(TAVELIN_ICON_FOLDER "/scalable/tavelin.svg"));
    ASSERT_TRUE(svg.isValid());
    EXPECT_EQ(svg.viewBox(), QRect(0, 0, 32, 32));
    for (int size : {32, 64, 256}) {
        SCOPED_TRACE(size);
        QImage drawn(size, size, QImage::Format_ARGB32);
        drawn.fill(Qt::transparent);
        QPainter painter(&drawn);
        svg.render(&painter);
        painter.end();
        EXPECT_EQ(drawn, platform::MainWindowIconImage(size));
    }
}

} // namespace
