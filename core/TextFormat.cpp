// Deciding a file's format from its bytes, and converting texts between the formats.
#include "core/TextFormat.h"

#include "core/LineStarts.h"
#include "core/Utf8.h"
#include "core/Windows1252.h"

#include <cstdio>

namespace core {

// The whole text is checked, so one malformed sequence anywhere makes all of it Windows-1252.
// Empty text has nothing malformed and counts as UTF-8.
TextEncoding EncodingOf(std::string_view bytes)
{
    return IsValidUtf8(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

// A single CR anywhere decides for CR LF: "a\nb\r\nc" has one, so its lone LF does not count. Text
// on one line has one start and also gets CR LF.
LineBreakStyle LineBreakStyleOf(const TextLines &lines)
{
    // With no CR, every start but the first follows an LF.
    return lines.census.carriageReturns == 0 && lines.starts.Size() > 1 ? LineBreakStyle::Lf
                                                                        : LineBreakStyle::CrLf;
}

std::string_view EncodingName(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? "UTF-8" : "Windows-1252";
}

std::string_view LineBreakName(LineBreakStyle style)
{
    return style == LineBreakStyle::Lf ? "LF" : "CR LF";
}

std::string_view LineBreakText(LineBreakStyle style)
{
    return style == LineBreakStyle::Lf ? "\n" : "\r\n";
}

std::string_view LineBreakToAppend(std::string_view text, LineBreakStyle style)
{
    if (text.ends_with('\n') || text.ends_with('\r'))
        return {};
    return LineBreakText(style);
}

FileText ReadFileText(std::string &&bytes, std::optional<TextLines> lines)
{
    if (!lines)
        lines = LinesOf(bytes);
    FileText file;
    // Only bytes past ASCII can be anything but UTF-8: a file of ASCII is not read again.
    file.format.encoding = lines->census.pastAscii == 0 ? TextEncoding::Utf8 : EncodingOf(bytes);
    // Bytes that start with the mark but are malformed further on were judged Windows-1252 above,
    // so there the three bytes stay in the text.
    if (file.format.encoding == TextEncoding::Utf8 && bytes.starts_with(kUtf8ByteOrderMark)) {
        file.format.byteOrderMark = true;
        bytes.erase(0, kUtf8ByteOrderMark.size());
        // Erasing the mark moves every later byte down by three, and the old census counted the
        // mark's bytes as past ASCII. Lines from before the erase would not fit the text.
        lines = LinesOf(bytes);
    }
    // This must come before lines is moved into the file below.
    file.format.lineBreaks = LineBreakStyleOf(*lines);
    file.text = std::move(bytes);
    file.lines = std::move(lines);
    return file;
}

std::string FileBytes(std::string_view text, const TextFormat &format)
{
    std::string bytes;
    // A format can still carry the flag after its encoding has become Windows-1252; the mark is
    // then left out, as it would read there as three characters.
    const bool mark = format.byteOrderMark && format.encoding == TextEncoding::Utf8;
    bytes.reserve(text.size() + (mark ? kUtf8ByteOrderMark.size() : 0));
    if (mark)
        bytes += kUtf8ByteOrderMark;
    // The text is copied as it stands, so it must already be in the format's encoding and have its
    // line breaks.
    bytes += text;
    return bytes;
}

Conversion Utf8ToWindows1252(std::string_view utf8)
{
    Conversion result;
    result.text.reserve(utf8.size());
    for (std::size_t i = 0; i < utf8.size();) {
        const auto lead = static_cast<unsigned char>(utf8[i]);
        if (lead < 0x80) {
            result.text.push_back(static_cast<char>(lead));
            ++i;
            continue;
        }
        const DecodedCodePoint decoded = DecodeUtf8(utf8, i);
        const std::optional<char> byte = ByteFromCodePoint(decoded.codePoint);
        // A malformed sequence is refused as well, whatever code point the decoder gives for it.
        if (!byte || !decoded.valid) {
            const std::string_view before = utf8.substr(0, i);
            std::size_t line = 1;
            ForEachLineStart(
                -1, before, lead, [&](std::size_t offset) { line += offset > 0 ? 1 : 0; });
            // The part converted so far is dropped, so a refusal never comes with half a text.
            result.text.clear();
            result.refused = Unconvertible{decoded.codePoint, line};
            return result;
        }
        result.text.push_back(*byte);
        i += decoded.length;
    }
    return result;
}

Conversion ConvertEncoding(std::string_view text, TextEncoding from, TextEncoding to)
{
    if (from == to)
        return {std::string(text), std::nullopt};
    if (to == TextEncoding::Utf8)
        return {ToUtf8(text), std::nullopt};
    return Utf8ToWindows1252(text);
}

std::string DescribeUnconvertible(const Unconvertible &character)
{
    char number[16];
    // Four digits are the minimum, not the limit: U+03A9 is padded, U+1F600 takes five. Even eight
    // digits with the prefix and the terminator need 11 of the 16 bytes.
    std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(character.codePoint));
    return "\xE2\x80\x9C" + EncodeUtf8(character.codePoint) + "\xE2\x80\x9D (" + number
           + ") in line " + std::to_string(character.line);
}

std::string ConversionRefusedMessage(const Unconvertible &character)
{
    return "The document cannot be written in Windows-1252: it has no place for the character "
           + DescribeUnconvertible(character) + ". Nothing was changed.";
}

std::string DocumentTextFromUtf16(std::u16string_view units, TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? Utf8FromUtf16(units) : FromUtf16(units);
}

std::u16string Utf16FromDocumentText(std::string_view text, TextEncoding encoding)
{
    return encoding == TextEncoding::Utf8 ? Utf16FromUtf8(text) : ToUtf16(text);
}

Conversion TextToInsert(std::string &&fileBytes, TextEncoding documentEncoding)
{
    FileText file = ReadFileText(std::move(fileBytes));
    // Equal encodings move the text out, where ConvertEncoding would copy it. Line breaks stay as
    // the file has them.
    if (file.format.encoding == documentEncoding)
        return {std::move(file.text), std::nullopt};
    return ConvertEncoding(file.text, file.format.encoding, documentEncoding);
}

std::string InsertionRefusedMessage(const Unconvertible &character)
{
    return "The file cannot be inserted into this Windows-1252 document: it has no place for the "
           "character "
           + DescribeUnconvertible(character) + " of the file. Nothing was changed.";
}

std::string ConvertLineBreaks(std::string_view text, LineBreakStyle style)
{
    const std::string_view lineBreak = LineBreakText(style);
    std::string out;
    // The extra 1/32 leaves room for LF growing to CR LF: 3200 bytes get space for 100 added CRs.
    // With more breaks the string just grows.
    out.reserve(text.size() + text.size() / 32);
    std::size_t from = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '\r' && text[i] != '\n')
            continue;
        out.append(text.substr(from, i - from));
        out.append(lineBreak);
        // CR LF is one break, so its LF is skipped; otherwise it would give a second one. In
        // "a\r\nb" the CR at 1 moves i to 2 and from to 3.
        if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n')
            ++i;
        from = i + 1;
    }
    out.append(text.substr(from));
    return out;
}

} // namespace core
