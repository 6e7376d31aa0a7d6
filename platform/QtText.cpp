// Through core's tables, so the widgets, the dialogs and the clipboard agree on every byte.
#include "platform/QtText.h"

#include "core/Utf8.h"
#include "core/Windows1252.h"

#include <algorithm>

namespace platform {

// Converts document bytes to and from UTF-16, and translates lengths and offsets between the two.
// Each function that takes an encoding tests for Windows-1252 first and treats anything else as
// UTF-8. Utf16Length and Utf8Length count a four-byte character as two units, to agree with the
// surrogate pair it becomes in a QString.
QString ToQString(std::string_view text)
{
    const std::u16string units = core::ToUtf16(text);
    return QString::fromUtf16(units.data(), static_cast<qsizetype>(units.size()));
}

QString ToQString(std::string_view text, core::TextEncoding encoding)
{
    if (encoding == core::TextEncoding::Windows1252)
        return ToQString(text);
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

std::string ToWindows1252(const QString &text)
{
    return core::FromUtf16(QStringView(text).utf16(), static_cast<std::size_t>(text.size()));
}

std::string FromQString(QStringView text, core::TextEncoding encoding)
{
    if (encoding == core::TextEncoding::Windows1252)
        return core::FromUtf16(text.utf16(), static_cast<std::size_t>(text.size()));
    std::string bytes;
    // Exact for ASCII, one byte per unit; other characters need more, and the string grows as they
    // are appended.
    bytes.reserve(static_cast<std::size_t>(text.size()));
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t unit = text[i].unicode();
        if (unit < 0x80) {
            bytes += static_cast<char>(unit);
            continue;
        }
        char32_t character = unit;
        // A pair is read as one character, and ++i steps over its low half: D83D DE00 becomes
        // U+1F600. A high half that ends the text fails the i + 1 test and is replaced like any
        // lone half.
        if (QChar::isHighSurrogate(unit) && i + 1 < text.size()
            && QChar::isLowSurrogate(text[i + 1].unicode()))
            character = QChar::surrogateToUcs4(unit, text[++i].unicode());
        else if (QChar::isSurrogate(unit))
            character = core::kReplacementCharacter; // a lone half of a pair is no character
        core::AppendUtf8(bytes, character);
    }
    return bytes;
}

std::size_t Utf16Length(std::string_view text, core::TextEncoding encoding)
{
    if (encoding == core::TextEncoding::Windows1252)
        return text.size();
    std::size_t units = 0;
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        // A lead byte counts one unit; a four-byte lead two.
        units += core::IsContinuationByte(c) ? 0 : (byte >= 0xF0 ? 2 : 1);
    }
    return units;
}

std::size_t Utf8Length(std::string_view text, std::size_t units, core::TextEncoding encoding)
{
    // One unit is one byte here, and a count beyond the text stops at its end.
    if (encoding == core::TextEncoding::Windows1252)
        return std::min(units, text.size());
    std::size_t offset = 0;
    while (offset < text.size() && units > 0) {
        const std::size_t length = core::DecodeUtf8(text, offset).length;
        // The min keeps the unsigned count from wrapping below zero. With 1 unit left before a
        // four-byte character, the count drops to 0 and the offset lands after the whole
        // character, never inside it.
        units -= std::min<std::size_t>(units, length == 4 ? 2 : 1);
        offset += length;
    }
    return offset;
}

} // namespace platform
