// The document icon, drawn pixel by pixel so that it is the same on every screen and font set.
#include "platform/DocumentIcon.h"

#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <string_view>
#include <vector>

namespace platform {

namespace {

// Each value is an index into IconPalette(), so it must follow that array's order: Navy is 4
// because entry 4 is 0xFF000080.
enum PaletteIndex { Black = 0, Navy = 4, Silver = 7, Grey = 8, Red = 9, White = 15 };

using Glyph = std::vector<std::string_view>;

// Where the parts of the icon go at one size.
struct Layout
{
    // QRect's right() and bottom() are inclusive: QRect(3, 1, 26, 30) ends at column 28 and row
    // 30.
    QRect sheet;
    int curl;       // the folded corner's side
    QPoint heading; // top-left of the word
    std::vector<Glyph> letters;
    int firstRule; // the ruled lines: first row, step between rows, inset from the sides
    int ruleStep;
    int ruleInset;
};

// Nothing is scaled: a size from 32 up gets the large layout, any smaller one the 16-pixel layout.
// The heading must fit the sheet by hand: four 5-wide letters with 1-pixel gaps take 23 columns, 4
// to 26, inside the large sheet's 3 to 28.
Layout LayoutFor(int size)
{
    if (size >= 32) {
        return {QRect(3, 1, 26, 30),
                7,
                QPoint(4, 3),
                {{"#...#", "##..#", "#.#.#", "#..##", "#...#"},
                 {".###.", "#...#", "#...#", "#...#", ".###."},
                 {"#####", "..#..", "..#..", "..#..", "..#.."},
                 {"#####", "#....", "####.", "#....", "#####"}},
                11,
                3,
                2};
    }
    return {QRect(0, 0, 16, 16),
            4,
            QPoint(1, 2),
            {{"##.", "#.#", "#.#", "#.#", "#.#"},
             {"###", "#.#", "#.#", "#.#", "###"},
             {"###", ".#.", ".#.", ".#.", ".#."},
             {"##", "#.", "##", "#.", "##"}},
            9,
            2,
            2};
}

// index is not checked, so it must be 0 to 15.
QColor PaletteColor(int index)
{
    return QColor::fromRgb(IconPalette()[static_cast<std::size_t>(index)]);
}

void DrawSheet(QPainter &painter, const Layout &layout)
{
    const QRect &sheet = layout.sheet;
    const int right = sheet.right();
    const int bottom = sheet.bottom();
    painter.setPen(PaletteColor(Black));
    painter.setBrush(PaletteColor(White));
    // The lower right corner is cut off along a slant, at the large size from (28, 23) to (21,
    // 30).
    painter.drawPolygon(QPolygon({sheet.topLeft(),
                                  QPoint(right, sheet.top()),
                                  QPoint(right, bottom - layout.curl),
                                  QPoint(right - layout.curl, bottom),
                                  QPoint(sheet.left(), bottom)}));
    // The fold is a triangle on that same slant, filled silver and still outlined by the black
    // pen.
    painter.setBrush(PaletteColor(Silver));
    painter.drawPolygon(QPolygon({QPoint(right - layout.curl, bottom),
                                  QPoint(right - layout.curl, bottom - layout.curl),
                                  QPoint(right, bottom - layout.curl)}));
}

void DrawRules(QPainter &painter, const Layout &layout)
{
    const QRect &sheet = layout.sheet;
    const int lastRow = sheet.bottom() - 2;
    // At the large size the rules fall on rows 11, 14, 17, 20, 23 and 26, at the small one on 9,
    // 11 and 13; only the first is red.
    for (int row = layout.firstRule; row <= lastRow; row += layout.ruleStep) {
        // Rules stop short of the folded corner.
        const int curlCut = std::max(0, row - (sheet.bottom() - layout.curl) + 1);
        // From the row where the slant begins, each row further down ends one pixel sooner: at the
        // large size row 20 ends at column 26, row 23 at 25 and row 26 at 22.
        const int right = sheet.right() - layout.ruleInset - curlCut;
        painter.setPen(PaletteColor(row == layout.firstRule ? Red : Navy));
        painter.drawLine(sheet.left() + layout.ruleInset, row, right, row);
    }
}

void DrawHeading(QPainter &painter, const Layout &layout)
{
    int left = layout.heading.x();
    for (const Glyph &glyph : layout.letters) {
        for (std::size_t row = 0; row < glyph.size(); ++row) {
            for (std::size_t column = 0; column < glyph[row].size(); ++column) {
                if (glyph[row][column] == '#')
                    painter.fillRect(left + static_cast<int>(column),
                                     layout.heading.y() + static_cast<int>(row),
                                     1,
                                     1,
                                     PaletteColor(Red));
            }
        }
        // The first row's width stands for the whole letter, so a glyph needs at least one row and
        // all its rows the same width. The large letters start at columns 4, 10, 16 and 22.
        left += static_cast<int>(glyph.front().size()) + 1;
    }
}

} // namespace

const std::array<QRgb, 16> &IconPalette()
{
    static constexpr std::array<QRgb, 16> palette{0xFF000000,
                                                  0xFF800000,
                                                  0xFF008000,
                                                  0xFF808000,
                                                  0xFF000080,
                                                  0xFF800080,
                                                  0xFF008080,
                                                  0xFFC0C0C0,
                                                  0xFF808080,
                                                  0xFFFF0000,
                                                  0xFF00FF00,
                                                  0xFFFFFF00,
                                                  0xFF0000FF,
                                                  0xFFFF00FF,
                                                  0xFF00FFFF,
                                                  0xFFFFFFFF};
    return palette;
}

QImage DocumentIconImage(int size)
{
    QImage image(size, size, QImage::Format_ARGB32);
    // A new QImage holds uninitialised pixels, and those outside the sheet are never drawn.
    image.fill(Qt::transparent);
    const Layout layout = LayoutFor(size);
    QPainter painter(&image);
    // Smoothed edges would blend colours that are not in the palette.
    painter.setRenderHint(QPainter::Antialiasing, false);
    // The sheet goes first, since its white fill would cover the rules and the letters.
    DrawSheet(painter, layout);
    DrawRules(painter, layout);
    DrawHeading(painter, layout);
    return image;
}

QIcon IconOfBothSizes(QImage (*draw)(int size))
{
    QIcon icon;
    // QPixmap needs a running QGuiApplication, so no icon can be made before there is one.
    for (const int size : {32, 16})
        icon.addPixmap(QPixmap::fromImage(draw(size)));
    return icon;
}

// Each call draws both images again; Workspace calls it once and hands the same icon to all its
// windows.
QIcon DocumentIcon()
{
    return IconOfBothSizes(&DocumentIconImage);
}

} // namespace platform
