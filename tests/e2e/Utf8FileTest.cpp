// A UTF-8 HTML file named on the command line, as a Linux program saved it: its characters are
// shown as Qt draws them; typed at its end, a character outside Windows-1252 goes into the file as
// its UTF-8 bytes, and the rest of the file keeps its own.
#include "RealWindowFixture.h"

#include <QDir>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

const QByteArray kPage = "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"></head>\n"
                         "<body>caf\xC3\xA9 \xE2\x80\x94 na\xC3\xAFve \xCE\xA9mega "
                         "\xE6\x97\xA5\xE6\x9C\xAC</body></html>\n";

class Utf8FileTest : public RealWindowTest
{
protected:
    Utf8FileTest()
    {
        QFile file(QDir(folder.path()).filePath("page.html"));
        if (file.open(QIODevice::WriteOnly))
            file.write(kPage);
        arguments = {"page.html"};
    }
};

// The row of the box that shows the page's text (the box wraps the line after it).
const char *const kShownLine = "<body>caf\u00E9 \u2014 na\u00EFve \u03A9mega \u65E5\u672C";
// The same line as a view that lost its characters would draw it.
const char *const kLostLine = "<body>caf? ? na?ve ?mega ?\?";

// Dark pixels, one byte each, row after row.
struct Mask
{
    explicit Mask(const QImage &image)
        : width(image.width())
        , height(image.height())
    {
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        dark.reserve(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                dark.push_back(qGray(rgb.pixel(x, y)) < 128);
    }
    bool At(int x, int y) const
    {
        return dark[static_cast<std::size_t>(y) * static_cast<std::size_t>(width)
                    + static_cast<std::size_t>(x)];
    }
    int width;
    int height;
    std::vector<char> dark;
};

// The line as Qt draws it in the box's font (its default, at this pixel size), dark on white.
QImage Drawn(const QString &line, int pixelSize)
{
    QFont font("Courier New");
    font.setPixelSize(pixelSize);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    const QFontMetrics metrics(font);
    QImage image(metrics.horizontalAdvance(line) + 2, metrics.height(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setFont(font);
    painter.setPen(Qt::black);
    painter.drawText(QPoint(1, metrics.ascent()), line);
    return image;
}

// The drawing's pixels of one shade, in a scattered order.
std::vector<QPoint> Scattered(const Mask &drawing, bool dark)
{
    std::vector<QPoint> points;
    for (int y = 0; y < drawing.height; ++y)
        for (int x = 0; x < drawing.width; ++x)
            if (drawing.At(x, y) == dark)
                points.emplace_back(x, y);
    for (std::size_t i = 0; i < points.size(); ++i)
        std::swap(points[i], points[(i * 7919) % points.size()]);
    return points;
}

// The number of those pixels whose shade the screen does not share at (left, top); SIZE_MAX as
// soon as more than about half of those tried differ, which a place that does not match shows
// after a few.
std::size_t
Differing(const Mask &screen, const std::vector<QPoint> &points, bool dark, QPoint place)
{
    std::size_t differing = 0;
    std::size_t tried = 0;
    for (const QPoint &at : points) {
        differing += screen.At(place.x() + at.x(), place.y() + at.y()) != dark;
        if (2 * differing > ++tried + 16)
            return SIZE_MAX;
    }
    return differing;
}

// How well the drawing matches the screen at its best place: the share of pixels that agree
// among those dark in either, so a pixel of hinting costs little and a box or a ? in place of a
// character costs its strokes.
double BestMatch(const Mask &screen, const Mask &drawing)
{
    const std::vector<QPoint> dark = Scattered(drawing, true);
    const std::vector<QPoint> light = Scattered(drawing, false);
    double best = 0;
    for (int top = 0; top + drawing.height <= screen.height; ++top)
        for (int left = 0; left + drawing.width <= screen.width; ++left) {
            const std::size_t missed = Differing(screen, dark, true, {left, top});
            if (missed == SIZE_MAX)
                continue;
            const std::size_t extra = Differing(screen, light, false, {left, top});
            if (extra == SIZE_MAX)
                continue;
            best = std::max(best,
                            static_cast<double>(dark.size() - missed)
                                / static_cast<double>(dark.size() + extra));
        }
    return best;
}

TEST_F(Utf8FileTest, ShowsItsCharactersAsQtDrawsThem)
{
    // Qt's drawing in this process, off the screen; the fonts are the same machine's.
    int argc = 3;
    char name[] = "Utf8FileTest";
    char option[] = "-platform";
    char platform[] = "offscreen";
    char *argv[] = {name, option, platform, nullptr};
    const QGuiApplication application(argc, argv);
    const QString picture = folder.filePath("screen.png");
    QImage image;
    double shown = 0;
    int size = 0;
    // Until the page is painted, or the deadline. The box's 9.75 points are 13 pixels at 96 dots
    // an inch; a pixel either way allows for another resolution's rounding.
    session->WaitUntil([&] {
        if (!session->Screenshot(picture) || !image.load(picture))
            return false;
        const Mask screen(image);
        shown = 0;
        for (int pixels = 12; pixels <= 14; ++pixels) {
            const double match
                = BestMatch(screen, Mask(Drawn(QString::fromUtf8(kShownLine), pixels)));
            if (match > shown)
                std::tie(shown, size) = std::pair(match, pixels);
        }
        return shown > 0.9;
    });
    ASSERT_FALSE(image.isNull()) << session->Error().toStdString();
    const double lost = BestMatch(Mask(image), Mask(Drawn(QString::fromUtf8(kLostLine), size)));
    EXPECT_GT(shown, 0.9) << "at " << size << " px, lost characters " << lost;
    EXPECT_GT(shown, lost + 0.05) << "at " << size << " px";
}

TEST_F(Utf8FileTest, OmegaTypedAtTheEndIsSavedAsItsUtf8Bytes)
{
    const QString path = folder.filePath("page.html");
    ASSERT_EQ(Bytes(path), kPage);
    // xdotool types a character that the keyboard map lacks by mapping a key for it for a
    // moment; on a busy machine the program may read the map after it was taken back, and the key
    // is lost. The save writes the file at once either way, so a file still as it was means the
    // key was lost, and the keys go again.
    bool saved = false;
    for (int attempt = 0; attempt < 3 && !saved; ++attempt) {
        ASSERT_TRUE(session->Focus(session->MainWindow()));
        ASSERT_TRUE(session->Keys({"ctrl+End"}));
        ASSERT_TRUE(session->Type(QString::fromUtf8("\u03A9")));
        ASSERT_TRUE(session->Keys({"ctrl+s"}));
        saved = FileHolds(path, kPage + "\xCE\xA9\n");
        if (!saved) {
            ASSERT_EQ(Bytes(path), kPage) << session->VisibleWindows().toStdString();
        }
    }
    // An LF file: the line break the save adds after the Ω is LF too.
    EXPECT_TRUE(saved) << Bytes(path).toStdString() << session->VisibleWindows().toStdString();
}

} // namespace
