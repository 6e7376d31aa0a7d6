// Pixel-exact drawing without antialiasing, so that every pixel keeps a palette colour.
#include "platform/MainWindowIcon.h"

#include "platform/DocumentIcon.h"

#include <QPainter>

namespace platform {

namespace {
enum PaletteIndex {
    Black = 0,
    Maroon = 1,
    Navy = 4,
    Silver = 7,
    Gray = 8,
    Red = 9,
    Blue = 12,
    White = 15,
};

QColor Colour(PaletteIndex index)
{
    return QColor::fromRgb(IconPalette()[index]);
}

// The measures of one drawing, in pixels; the 16 x 16 image is not a scaled copy, so that its
// rulings and rings stay one pixel wide and apart.
struct NotepadLayout
{
    int size;
    QRect pages;   // the top sheet, outline included
    int shadow;    // how far the sheets below show at the right and bottom
    int ruleStart; // first ruling, from the top of the sheet
    int ruleStep;  // distance between rulings
    QRect cover;   // the folded-back cover above the binding
    int check;     // side of one square of the cover's chequer
    int ringTop;   // the rings of the spiral binding
    int ringHeight;
    int ringStep;
};

NotepadLayout LayoutFor(int size)
{
    if (size >= 32)
        return {32, QRect(4, 8, 22, 22), 2, 4, 3, QRect(6, 1, 22, 6), 2, 6, 4, 3};
    return {16, QRect(2, 5, 11, 10), 1, 3, 2, QRect(3, 0, 12, 4), 1, 3, 3, 2};
}

void DrawPages(QPainter &painter, const NotepadLayout &layout)
{
    const QRect sheet = layout.pages;
    // The sheets underneath, offset to the lower right.
    painter.fillRect(sheet.translated(layout.shadow, layout.shadow), Colour(Gray));
    painter.fillRect(sheet, Colour(White));
    painter.setPen(Colour(Black));
    painter.drawRect(sheet.adjusted(0, 0, -1, -1));
    painter.setPen(Colour(Blue));
    for (int y = sheet.top() + layout.ruleStart; y < sheet.bottom() - 1; y += layout.ruleStep)
        painter.drawLine(sheet.left() + 2, y, sheet.right() - 2, y);
    // A red margin rule, as on a real pad, in the larger image only.
    if (layout.size >= 32) {
        painter.setPen(Colour(Red));
        painter.drawLine(sheet.left() + 5, sheet.top() + 2, sheet.left() + 5, sheet.bottom() - 1);
    }
}

void DrawCover(QPainter &painter, const NotepadLayout &layout)
{
    const QRect cover = layout.cover;
    for (int y = cover.top(); y <= cover.bottom(); ++y) {
        for (int x = cover.left(); x <= cover.right(); ++x) {
            const bool light
                = ((x - cover.left()) / layout.check + (y - cover.top()) / layout.check) % 2;
            painter.fillRect(x, y, 1, 1, Colour(light ? Red : Maroon));
        }
    }
    painter.setPen(Colour(Black));
    painter.drawRect(cover.adjusted(0, 0, -1, -1));
}

void DrawSpiral(QPainter &painter, const NotepadLayout &layout)
{
    const QRect sheet = layout.pages;
    for (int x = sheet.left() + 2; x < sheet.right() - 1; x += layout.ringStep) {
        painter.fillRect(x, layout.ringTop, 1, layout.ringHeight, Colour(Silver));
        painter.fillRect(x + 1, layout.ringTop, 1, layout.ringHeight, Colour(Navy));
    }
}
} // namespace

QImage MainWindowIconImage(int size)
{
    const NotepadLayout layout = LayoutFor(size);
    QImage image(layout.size, layout.size, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing, false);
    DrawPages(painter, layout);
    DrawCover(painter, layout);
    DrawSpiral(painter, layout);
    return image;
}

QIcon MainWindowIcon()
{
    QIcon icon;
    icon.addPixmap(QPixmap::fromImage(MainWindowIconImage(32)));
    icon.addPixmap(QPixmap::fromImage(MainWindowIconImage(16)));
    return icon;
}

} // namespace platform
