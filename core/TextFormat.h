// How a document's characters are written in its file: the encoding (UTF-8, or Windows-1252 with
// one byte per character), whether a UTF-8 byte order mark leads the file, and the line breaks
// that enter the text. Each is decided once from the bytes of the file as read; conversions
// between the encodings and the line-break styles serve the View menu.
#pragma once

#include "core/LineStarts.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace core {

enum class TextEncoding { Utf8, Windows1252 };
enum class LineBreakStyle { CrLf, Lf };

struct TextFormat
{
    // A new document: UTF-8 without a mark, CR LF.
    TextEncoding encoding = TextEncoding::Utf8;
    LineBreakStyle lineBreaks = LineBreakStyle::CrLf;
    // The file began with EF BB BF: written back before the text, never part of it.
    bool byteOrderMark = false;
    friend bool operator==(const TextFormat &, const TextFormat &) = default;
};

// Valid UTF-8 (an empty or all-ASCII text included) is UTF-8; anything else Windows-1252.
TextEncoding EncodingOf(std::string_view bytes);
// Lf when the text of lines (LinesOf) has a line break and every one is an LF without a CR
// before it; CrLf for CR LF, mixed, lone CR and no break at all.
LineBreakStyle LineBreakStyleOf(const TextLines &lines);

// "UTF-8" / "Windows-1252", "CR LF" / "LF": the names the status bar and the View menu show.
std::string_view EncodingName(TextEncoding encoding);
std::string_view LineBreakName(LineBreakStyle style);
// What Enter, paste and the snippets put in for a line break: "\r\n" or "\n".
std::string_view LineBreakText(LineBreakStyle style);

// A file's bytes as a document's text and format: the mark (of a UTF-8 file) is taken off the
// front. The bytes are taken over; only a file with a mark is moved. Read from a file, the text
// comes with its lines, which decided much of its format; a text known otherwise may come
// without them.
struct FileText
{
    std::string text;
    TextFormat format;
    std::optional<TextLines> lines; // LinesOf(text)
};
// lines, when given, must be LinesOf(bytes): a read that scanned the bytes as they came spares
// the passes.
FileText ReadFileText(std::string &&bytes, std::optional<TextLines> lines = std::nullopt);
// The bytes to write for the text in this format: the mark first when the format has one.
std::string FileBytes(std::string_view text, const TextFormat &format);

// A character that the target encoding has no place for: its code point and its line (1 for the
// first; a line ends at CR LF, a lone CR or a lone LF).
struct Unconvertible
{
    char32_t codePoint = 0;
    std::size_t line = 0;
    friend bool operator==(const Unconvertible &, const Unconvertible &) = default;
};

// The text, written in the encoding to instead of from. Converting to Windows-1252 stops at the
// first character it cannot hold: the result is then that character, and no text.
struct Conversion
{
    std::string text;
    std::optional<Unconvertible> refused;
};
Conversion ConvertEncoding(std::string_view text, TextEncoding from, TextEncoding to);

// The characters of a UTF-8 text as Windows-1252, or the first that has no byte there.
Conversion Utf8ToWindows1252(std::string_view utf8);

// For the message that refuses a conversion: "“Ω” (U+03A9) in line 3", in UTF-8.
std::string DescribeUnconvertible(const Unconvertible &character);
// The message of View > Encoding when Windows-1252 cannot hold a character.
std::string ConversionRefusedMessage(const Unconvertible &character);

// The line break a save adds after a text that does not end in one (an empty text included): the
// style's own; nothing after a text that ends in CR or LF.
std::string_view LineBreakToAppend(std::string_view text, LineBreakStyle style);

// Text from the window system (UTF-16) in a document's encoding, and back: UTF-8 keeps every
// character, Windows-1252 puts "?" for one outside it, as it always did.
std::string DocumentTextFromUtf16(std::u16string_view units, TextEncoding encoding);
std::u16string Utf16FromDocumentText(std::string_view text, TextEncoding encoding);

// A file's bytes to insert into a document of the encoding: read as a document's file is (UTF-8
// when valid, its mark dropped; else Windows-1252) and converted; refused, naming the character
// and its line in the file, when the document is Windows-1252 and cannot hold one.
Conversion TextToInsert(std::string &&fileBytes, TextEncoding documentEncoding);
// The message that refuses it.
std::string InsertionRefusedMessage(const Unconvertible &character);

// Every line break of text (CR LF, a lone CR or a lone LF) written as style's.
std::string ConvertLineBreaks(std::string_view text, LineBreakStyle style);

} // namespace core
