// A font as the document view draws it: the Qt font of a font record, and the glyph and advance of
// each of the 256 Windows-1252 characters in it, measured once per font; the other characters of
// UTF-8 documents in pages measured as they are met.
#pragma once

#include "core/DisplayAttributes.h"
#include "platform/FontCodePoints.h"

#include <QFont>
#include <QRawFont>
#include <array>
#include <cstdint>
#include <memory>

namespace platform {

// The record's family, size, weight and slant.
QFont QtFont(const core::FontRecord &record);

// QtFont with kerning and shaping off: only then does Qt's own text layout put every glyph where
// the advances below say, so what the view measures is what anyone who draws the text sees.
QFont ViewFont(const core::FontRecord &record);

// Each character's glyph in the font and its advance in logical pixels (fractional, as the font
// gives them at the screen's resolution). A character that is drawn as a box (a control
// character, one of the five unassigned bytes, or one the font has no glyph for) has glyph 0 and
// the advance of the box; CR and LF, which end lines, advance by nothing; a tab advances as a
// space here and to the next tab stop in a line.
//
// A control character's box is two digits wide and shows its code in hex ("01", "7F") in a
// smaller size of the font, so that each one can be told from the others.
struct FontAdvances
{
    QRawFont rawFont;
    std::array<double, 256> advances{};
    std::array<std::uint32_t, 256> glyphs{};
    double ascent = 0;
    double lineHeight = 0;
    std::array<bool, 256> showsCode{};
    QRawFont codeFont;                         // the digits in the boxes
    std::array<std::uint32_t, 16> hexGlyphs{}; // 0-9, A-F in codeFont
    double codeDigitAdvance = 0;
    double codeAscent = 0;
    // Every character past ASCII in a UTF-8 document, measured as it is met.
    std::shared_ptr<const FontCodePoints> codePoints;

    bool IsBox(unsigned char byte) const { return glyphs[byte] == 0 && advances[byte] > 0; }
};

FontAdvances MeasureFont(const QFont &font);

} // namespace platform
