// The document text box measures text with a table of advances and draws each glyph where the
// table puts it; Qt's own text layout, with the box's font, must put every glyph in the same
// place, pixel for pixel, or the caret, the selection and the mouse would drift off the text.
// Checked for the fonts the system gives for "Courier New" and "Verdana", at 1, 1.5 and 2 device
// pixels to the pixel.
#include "PlainScene.h"
#include "core/Windows1252.h"
#include "platform/DocumentTextBox.h"
#include "platform/FontAdvances.h"
#include "platform/TextViewPainter.h"

#include <QFontInfo>
#include <QImage>
#include <QPainter>
#include <QtMath>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Every character the box draws as a glyph, in words, with the pairs that kerning or ligatures
// would move, repeated to a line of about 600 characters. Not the soft hyphen: Qt's layout draws
// it zero-wide, the box as wide as its advance.
std::string SampleLine()
{
    std::string glyphs;
    for (int value = 0x21; value < 0x100; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        if (byte == 0x7F || byte == 0xAD || byte == 0x81 || byte == 0x8D || byte == 0x8F
            || byte == 0x90 || byte == 0x9D)
            continue;
        glyphs += static_cast<char>(byte);
    }
    std::string words = "AVATAR To Wa Ye fi fl ffi ffl LT P. r, -- ";
    for (std::size_t i = 0; i < glyphs.size(); i += 7)
        words += glyphs.substr(i, 7) + ' ';
    std::string line;
    while (line.size() < 600)
        line += words;
    return line;
}

QString Shown(const std::string &bytes)
{
    return QString::fromStdU16String(core::ToUtf16(bytes));
}

struct GlyphCase
{
    const char *name;
    core::FontRecord font;
    qreal ratio;
};

void PrintTo(const GlyphCase &c, std::ostream *out)
{
    *out << c.name;
}

// Lines of text drawn by Qt's layout and by the box's own painting: the number of pixels in which
// the two pictures differ.
class GlyphPositionTest : public ::testing::TestWithParam<GlyphCase>
{
protected:
    static constexpr int kLines = 4;
    static constexpr qreal kLeft = 3.0;

    QImage Blank(const platform::FontAdvances &advances, std::size_t length) const
    {
        const qreal ratio = GetParam().ratio;
        const qreal width = kLeft * 2 + advances.advances['W'] * static_cast<qreal>(length);
        const qreal height = advances.lineHeight * (kLines + 1);
        QImage image(qCeil(width * ratio), qCeil(height * ratio), QImage::Format_RGB32);
        image.setDevicePixelRatio(ratio);
        image.fill(Qt::white);
        return image;
    }
};

TEST_P(GlyphPositionTest, GlyphsStandWhereTheAdvanceTableSays)
{
    const GlyphCase &c = GetParam();
    const std::string line = SampleLine();
    std::string text;
    for (int i = 0; i < kLines; ++i)
        text += line + "\r\n";

    // The box as a document window has it: its font, its measuring.
    platform::DocumentTextBox box;
    box.SetFontName(c.font.Name);
    box.SetFontBold(c.font.Bold);
    box.SetFontItalic(c.font.Italic);
    box.SetFontSize(c.font.Size);
    box.LoadText(std::string(text));
    const QFont font = platform::ViewFont(box.Font());
    const platform::FontAdvances advances = platform::MeasureFont(font);
    QImage byQt = Blank(advances, line.size());
    // Wide enough that no line wraps.
    box.resize(byQt.deviceIndependentSize().toSize() + QSize(100, 0));
    box.show();
    ASSERT_EQ(box.Layout().VisualLineCount(), kLines + 1u);
    SCOPED_TRACE(QFontInfo(font).family().toStdString());

    QImage byView = byQt.copy();
    const int rowHeight = static_cast<int>(advances.lineHeight);
    QPainter qt(&byQt);
    qt.setFont(font);
    qt.setPen(Qt::black);
    for (int row = 0; row < kLines; ++row)
        qt.drawText(QPointF(kLeft, advances.ascent + rowHeight * row), Shown(line));
    qt.end();
    QPainter view(&byView);
    const platform::TextViewScene scene = PlainScene(box, advances, font, kLeft);
    platform::PaintRows(view, QRect(QPoint(0, 0), byView.deviceIndependentSize().toSize()), scene);
    view.end();

    int differing = 0;
    int firstColumn = -1;
    for (int y = 0; y < byQt.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(byQt.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(byView.constScanLine(y));
        for (int x = 0; x < byQt.width(); ++x) {
            if (a[x] == b[x])
                continue;
            ++differing;
            if (firstColumn < 0 || x < firstColumn)
                firstColumn = x;
        }
    }
    EXPECT_EQ(differing, 0) << "first differing column " << firstColumn << " of " << byQt.width();
}

const core::FontRecord kCourier{"Courier New", false, false, 9.75f};
const core::FontRecord kVerdana{"Verdana", false, false, 12.0f};

INSTANTIATE_TEST_SUITE_P(
    Fonts,
    GlyphPositionTest,
    ::testing::Values(GlyphCase{"CourierNew", kCourier, 1.0},
                      GlyphCase{"CourierNewAt1_5", kCourier, 1.5},
                      GlyphCase{"CourierNewAt2", kCourier, 2.0},
                      GlyphCase{
                          "CourierNewBoldItalicAt1_5", {"Courier New", true, true, 9.75f}, 1.5},
                      GlyphCase{"Verdana", kVerdana, 1.0},
                      GlyphCase{"VerdanaAt1_5", kVerdana, 1.5},
                      GlyphCase{"VerdanaAt2", kVerdana, 2.0},
                      GlyphCase{"VerdanaBoldAt2", {"Verdana", true, false, 10.0f}, 2.0}),
    [](const ::testing::TestParamInfo<GlyphCase> &info) { return std::string(info.param.name); });

} // namespace
