// One glyph per byte: every character of the code page is one UTF-16 unit, so the font is asked
// once for all 256 of them and never again while the view draws.
#include "platform/FontAdvances.h"

#include "core/Windows1252.h"

#include <QFontMetricsF>
#include <cmath>

namespace platform {

namespace {

// Control characters and the five unassigned bytes (which stand for control characters too).
bool IsControl(unsigned char byte)
{
    const char32_t character = core::CodePointFromByte(static_cast<char>(byte));
    return character < 0x20 || (character >= 0x7F && character < 0xA0);
}

// Codes are drawn at this share of the text's size, two to a box of two digits' width.
constexpr double CodeScale = 0.7;

void MeasureCodeDigits(const QFont &font, FontAdvances &table)
{
    QFont small = font;
    small.setPointSizeF(font.pointSizeF() * CodeScale);
    table.codeFont = QRawFont::fromFont(small);
    const QList<quint32> digits
        = table.codeFont.glyphIndexesForString(QStringLiteral("0123456789ABCDEF"));
    for (int digit = 0; digit < 16 && digit < digits.size(); ++digit)
        table.hexGlyphs[static_cast<std::size_t>(digit)] = digits[digit];
    const QFontMetricsF metrics(small);
    table.codeDigitAdvance = metrics.horizontalAdvance(QLatin1Char('0'));
    table.codeAscent = metrics.ascent();
}

} // namespace

QFont QtFont(const core::FontRecord &record)
{
    QFont font(QString::fromStdString(record.Name));
    font.setPointSizeF(record.Size);
    font.setBold(record.Bold);
    font.setItalic(record.Italic);
    return font;
}

QFont ViewFont(const core::FontRecord &record)
{
    QFont font = QtFont(record);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

FontAdvances MeasureFont(const QFont &font)
{
    FontAdvances table;
    table.rawFont = QRawFont::fromFont(font);
    const QFontMetricsF metrics(font);
    table.ascent = metrics.ascent();
    table.lineHeight = std::ceil(metrics.height());
    // A box is as wide as a digit, so a run of control characters reads as a run of cells; one
    // that shows a code is two cells.
    const double box = metrics.horizontalAdvance(QLatin1Char('0'));
    MeasureCodeDigits(font, table);
    table.codePoints = std::make_shared<const FontCodePoints>(font, box);
    for (int value = 0; value < 256; ++value) {
        const auto byte = static_cast<unsigned char>(value);
        if (byte == '\r' || byte == '\n')
            continue;
        const char16_t unit
            = byte == '\t'
                  ? u' '
                  : static_cast<char16_t>(core::CodePointFromByte(static_cast<char>(byte)));
        const QList<quint32> glyph = table.rawFont.glyphIndexesForString(QString(QChar(unit)));
        if (IsControl(byte) && byte != '\t') {
            table.advances[byte] = 2 * box;
            table.showsCode[byte] = true;
            continue;
        }
        if (glyph.value(0) == 0) {
            table.advances[byte] = box;
            continue;
        }
        table.glyphs[byte] = glyph.value(0);
        table.advances[byte] = table.rawFont.advancesForGlyphIndexes(glyph).value(0).x();
    }
    return table;
}

} // namespace platform
