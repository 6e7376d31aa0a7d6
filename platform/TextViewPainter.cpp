// Glyphs are drawn as glyph runs at the positions the wrap layout computes, never through Qt's
// text layout: so a glyph stands exactly where the caret and the mouse find it, the soft hyphen
// shows at its advance, and no character is dropped or shaped away.
#include "platform/TextViewPainter.h"

#include "core/Windows1252.h"

#include <QFontMetricsF>
#include <QGlyphRun>
#include <QPainter>
#include <QTextCharFormat>
#include <algorithm>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

namespace platform {

namespace {

// What one row needs, kept between rows so a paint allocates once.
struct RowInk
{
    std::vector<std::int64_t> x;
    std::string scratch;
    QList<quint32> glyphs[2];
    QList<QPointF> positions[2];
    std::vector<QRectF> boxes[2];
    QList<quint32> codeGlyphs[2];
    QList<QPointF> codePositions[2];
};

void DrawRun(QPainter &painter,
             const QRawFont &font,
             QList<quint32> &glyphs,
             QList<QPointF> &positions,
             QColor color)
{
    if (!glyphs.isEmpty()) {
        QGlyphRun run;
        run.setRawFont(font);
        run.setGlyphIndexes(glyphs);
        run.setPositions(positions);
        painter.setPen(color);
        painter.drawGlyphRun(QPointF(0, 0), run);
    }
    glyphs.clear();
    positions.clear();
}

// A control character's code, two hex digits centred in its box.
void AddCode(const FontAdvances &font, unsigned char byte, QRectF box, RowInk &ink, int kind)
{
    const char32_t code = core::CodePointFromByte(static_cast<char>(byte));
    const double left = box.center().x() - font.codeDigitAdvance;
    const double baseline = box.center().y() + font.codeAscent / 2 - 1;
    for (int digit = 0; digit < 2; ++digit) {
        const auto value = static_cast<std::size_t>(digit == 0 ? (code >> 4) & 0xF : code & 0xF);
        ink.codeGlyphs[kind].append(font.hexGlyphs[value]);
        ink.codePositions[kind].append(QPointF(left + digit * font.codeDigitAdvance, baseline));
    }
}

void DrawGlyphs(QPainter &painter, const FontAdvances &font, RowInk &ink, int kind, QColor color)
{
    DrawRun(painter, font.rawFont, ink.glyphs[kind], ink.positions[kind], color);
    DrawRun(painter, font.codeFont, ink.codeGlyphs[kind], ink.codePositions[kind], color);
    if (!ink.boxes[kind].empty()) {
        painter.setPen(QPen(color, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawRects(ink.boxes[kind].data(), static_cast<int>(ink.boxes[kind].size()));
    }
    ink.boxes[kind].clear();
}

// One line of the composition, laid out by Qt with the input method's formats.
void LayOut(QTextLayout &layout, const Preedit &preedit)
{
    QList<QTextLayout::FormatRange> formats = preedit.formats;
    if (formats.isEmpty()) {
        QTextCharFormat underlined;
        underlined.setFontUnderline(true);
        formats.append({0, static_cast<int>(preedit.text.size()), underlined});
    }
    layout.setFormats(formats);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
}

void PaintRow(
    QPainter &painter, const TextViewScene &scene, std::size_t row, double top, RowInk &ink)
{
    const core::WrapLayout &layout = scene.layout;
    const std::size_t start = layout.VisualLineStart(row);
    const std::size_t end = layout.VisualLineEnd(row);
    layout.Boundaries(row, ink.x);
    const std::string_view bytes = scene.document.Piece(start, end - start, ink.scratch);

    // A composition in this row pushes what follows it to the right.
    const std::size_t pushedFrom = scene.preeditWidth > 0 && row == scene.preeditRow
                                       ? scene.preeditAt
                                       : std::numeric_limits<std::size_t>::max();
    const auto viewX = [&](std::size_t i) {
        return ViewX(scene, ink.x[i]) + (start + i >= pushedFrom ? scene.preeditWidth : 0);
    };

    const std::size_t selStart = std::clamp(scene.selectionStart, start, end);
    const std::size_t selEnd = std::clamp(scene.selectionEnd, start, end);
    if (selEnd > selStart || (scene.selectionEnd > end && scene.selectionStart <= end)) {
        double right = viewX(selEnd - start);
        // A selected line break shows as a space's width of highlight.
        if (scene.selectionEnd > end && layout.EndsLogicalLine(row)
            && end < scene.document.Length())
            right += scene.font.advances[' '];
        painter.fillRect(
            QRectF(viewX(selStart - start), top, right - viewX(selStart - start), scene.rowHeight),
            scene.selectionBack);
    }

    const double baseline = top + scene.font.ascent;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const auto byte = static_cast<unsigned char>(bytes[i]);
        if (byte == '\t' || byte == '\r' || byte == '\n')
            continue;
        const int kind
            = start + i >= scene.selectionStart && start + i < scene.selectionEnd ? 1 : 0;
        const double x = viewX(i);
        if (scene.font.IsBox(byte)) {
            const double width = ViewX(scene, ink.x[i + 1]) - ViewX(scene, ink.x[i]);
            ink.boxes[kind].emplace_back(x + 1, top + 2, width - 2, scene.rowHeight - 4);
            if (scene.font.showsCode[byte])
                AddCode(scene.font, byte, ink.boxes[kind].back(), ink, kind);
            continue;
        }
        ink.glyphs[kind].append(scene.font.glyphs[byte]);
        ink.positions[kind].append(QPointF(x, baseline));
    }
    DrawGlyphs(painter, scene.font, ink, 0, scene.fore);
    DrawGlyphs(painter, scene.font, ink, 1, scene.selectionFore);
}

} // namespace

double ViewX(const TextViewScene &scene, std::int64_t x)
{
    return scene.left + static_cast<double>(x) / core::WrapMetrics::kUnitsPerPixel;
}

void PaintRows(QPainter &painter, const QRect &area, const TextViewScene &scene)
{
    painter.fillRect(area, scene.back);
    const int height = std::max(1, scene.rowHeight);
    const std::size_t rows = scene.layout.VisualLineCount();
    const std::size_t first
        = scene.topRow + static_cast<std::size_t>(std::max(0, area.top()) / height);
    const std::size_t last
        = scene.topRow + static_cast<std::size_t>(std::max(0, area.bottom()) / height);
    RowInk ink;
    for (std::size_t row = first; row <= last && row < rows; ++row)
        PaintRow(painter, scene, row, static_cast<double>((row - scene.topRow) * height), ink);
    if (scene.caret)
        painter.fillRect(*scene.caret, scene.fore);
}

double PreeditWidth(const Preedit &preedit, const QFont &font)
{
    if (preedit.IsEmpty())
        return 0;
    QTextLayout layout(preedit.text, font);
    LayOut(layout, preedit);
    return std::ceil(layout.lineAt(0).naturalTextWidth());
}

double PreeditCaretX(const Preedit &preedit, const QFont &font)
{
    if (preedit.IsEmpty())
        return 0;
    QTextLayout layout(preedit.text, font);
    LayOut(layout, preedit);
    const int at = preedit.cursor >= 0 ? preedit.cursor : static_cast<int>(preedit.text.size());
    return layout.lineAt(0).cursorToX(at);
}

void PaintPreedit(QPainter &painter,
                  const TextViewScene &scene,
                  const Preedit &preedit,
                  const QFont &font)
{
    if (!scene.caret || preedit.IsEmpty())
        return;
    QTextLayout layout(preedit.text, font);
    LayOut(layout, preedit);
    const QTextLine line = layout.lineAt(0);
    const double left = scene.caret->left();
    const double top = scene.caret->top();
    painter.fillRect(QRectF(left, top, scene.preeditWidth, scene.rowHeight), scene.back);
    painter.setPen(scene.fore);
    // On the rows' baseline.
    layout.draw(&painter, QPointF(left, top + scene.font.ascent - line.ascent()));
    if (preedit.cursor >= 0)
        painter.fillRect(QRectF(left + line.cursorToX(preedit.cursor), top, 1, scene.rowHeight),
                         scene.fore);
}

} // namespace platform
