// A file's format from its bytes: which files are UTF-8, which are LF files, the byte order mark
// kept outside the text, and the conversions between the encodings and the line breaks.
#include "core/TextFormat.h"

#include "core/TextDocument.h"
#include "core/Utf8.h"

#include <gtest/gtest.h>

namespace {

using core::LineBreakStyle;
using core::TextEncoding;

// Each row is checked twice: by EncodingOf alone, then by ReadFileText and FileBytes, which must
// agree on the encoding and give back the same bytes. A single invalid sequence anywhere makes the
// whole file Windows-1252. The overlong row C0 AF would be U+002F in two bytes, ED A0 80 would be
// the surrogate U+D800, and F4 90 80 80 would be U+110000, one past the last code point.
TEST(TextFormatTest, EncodingIsDecidedByTheWholeFile)
{
    const struct
    {
        const char *what;
        std::string bytes;
        TextEncoding encoding;
    } cases[] = {
        {"empty", "", TextEncoding::Utf8},
        {"ASCII", "plain\r\n", TextEncoding::Utf8},
        {"UTF-8", "caf\xC3\xA9 \xE2\x80\x94 \xCE\xA9mega \xE6\x97\xA5", TextEncoding::Utf8},
        {"BOM", "\xEF\xBB\xBFx", TextEncoding::Utf8},
        {"Latin-1 byte", "caf\xE9", TextEncoding::Windows1252},
        {"overlong", "\xC0\xAF", TextEncoding::Windows1252},
        {"surrogate", "\xED\xA0\x80", TextEncoding::Windows1252},
        {"truncated at the end", "ok \xE2\x82", TextEncoding::Windows1252},
        {"lone continuation", "\x80", TextEncoding::Windows1252},
        {"above U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Windows1252},
        {"UTF-8 with one bad byte far on",
         std::string(100000, 'a') + "\xC3\xA9\xFF",
         TextEncoding::Windows1252},
    };
    // The last row holds 100000 ASCII bytes and a valid C3 A9 before its FF, so a check that
    // sampled only the start of the file would wrongly answer UTF-8.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(core::EncodingOf(c.bytes), c.encoding);
        // Reading never changes a byte of the text, except that a UTF-8 file's mark is set
        // aside; writing puts it back.
        core::FileText file = core::ReadFileText(std::string(c.bytes));
        EXPECT_EQ(file.format.encoding, c.encoding);
        // In the BOM row the text is only "x". The three mark bytes come back from the format, so
        // text and format must be handed on together.
        EXPECT_EQ(core::FileBytes(file.text, file.format), c.bytes);
    }
}

// Unlike the test above, the text passes through a TextDocument here, so Load, Text and Format
// must also keep every byte, valid UTF-8 or not.
TEST(TextFormatTest, EveryKindOfFileOpensAndSavesUneditedByteForByte)
{
    const struct
    {
        const char *what;
        std::string bytes;
        TextEncoding encoding;
        // Code points in a UTF-8 file, bytes in a Windows-1252 one; neither clusters nor line
        // breaks count as one. The two accented letters of the combining row give 4, and the CJK
        // row gives 2 characters plus CR and LF, also 4. A byte order mark is not counted: "<p>",
        // the omega, "</p>" and LF make 9.
        std::size_t characters;
    } files[] = {
        {"two-byte characters", "caf\xC3\xA9\n", TextEncoding::Utf8, 5},
        {"three-byte characters", "\xE2\x80\x94\xE2\x82\xAC", TextEncoding::Utf8, 2},
        {"four-byte characters", "\xF0\x90\x8D\x88\xF4\x8F\xBF\xBF", TextEncoding::Utf8, 2},
        {"combining marks",
         "e\xCC\x81"
         "a\xCC\x8A",
         TextEncoding::Utf8,
         4},
        {"emoji sequence", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x92\xBB", TextEncoding::Utf8, 3},
        {"CJK", "\xE6\x97\xA5\xE6\x9C\xAC\r\n", TextEncoding::Utf8, 4},
        {"right to left",
         "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85",
         TextEncoding::Utf8,
         9},
        {"byte order mark", "\xEF\xBB\xBF<p>\xCE\xA9</p>\n", TextEncoding::Utf8, 9},
        {"overlong",
         "a\xC0\xAF"
         "b",
         TextEncoding::Windows1252,
         4},
        {"surrogate", "\xED\xA0\x80", TextEncoding::Windows1252, 3},
        {"truncated", "\xE6\x97", TextEncoding::Windows1252, 2},
        {"lone continuation byte", "x\x80y", TextEncoding::Windows1252, 3},
        {"above U+10FFFF", "\xF4\x90\x80\x80", TextEncoding::Windows1252, 4},
    };
    for (const auto &file : files) {
        SCOPED_TRACE(file.what);
        // Reading works on a copy, because the row's own bytes are needed again for the last
        // comparison.
        core::FileText read = core::ReadFileText(std::string(file.bytes));
        core::TextDocument document;
        // Only the text is moved out of the result; the format is a separate member and stays
        // readable. From here on the text has to be taken from the document.
        document.Load(std::move(read.text), read.format);
        EXPECT_EQ(document.Encoding(), file.encoding);
        EXPECT_EQ(document.CharacterCount(), file.characters);
        EXPECT_EQ(core::FileBytes(document.Text(), document.Format()), file.bytes);
    }
}

// The same three leading bytes are a mark or plain text depending on the rest of the file, so the
// encoding has to be settled before the mark is stripped.
TEST(TextFormatTest, TheByteOrderMarkIsNoPartOfTheText)
{
    core::FileText file = core::ReadFileText("\xEF\xBB\xBF\xCE\xA9\n");
    EXPECT_TRUE(file.format.byteOrderMark);
    EXPECT_EQ(file.text, "\xCE\xA9\n");
    EXPECT_EQ(file.format.lineBreaks, LineBreakStyle::Lf);
    // In a Windows-1252 file the same bytes are three characters of its text.
    file = core::ReadFileText("\xEF\xBB\xBF\xE9");
    // The final E9 would open a three-byte sequence but nothing follows it. The file is therefore
    // not UTF-8, and its first three bytes stay in the text.
    EXPECT_FALSE(file.format.byteOrderMark);
    EXPECT_EQ(file.text, "\xEF\xBB\xBF\xE9");
}

// LF style needs at least one break and no CR at all. Mixed breaks, a lone CR, text without a
// break and empty text all come out as CRLF.
TEST(TextFormatTest, AnLfFileHasBreaksAndAllAreLf)
{
    const struct
    {
        const char *text;
        LineBreakStyle style;
    } cases[] = {{"a\nb\n", LineBreakStyle::Lf},
                 {"\n", LineBreakStyle::Lf},
                 {"a\r\nb\r\n", LineBreakStyle::CrLf},
                 {"a\nb\r\n", LineBreakStyle::CrLf},
                 {"a\rb", LineBreakStyle::CrLf},
                 {"no break", LineBreakStyle::CrLf},
                 {"", LineBreakStyle::CrLf}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(core::LineBreakStyleOf(core::LinesOf(c.text)), c.style);
    }
    // Large enough to be scanned in parts: a CR in the last stretch of the last part.
    std::string large(std::size_t{40} << 20, 'w');
    // An LF on every 81st byte: offsets 80, 161 and so on up to 41943014, which leaves 25 bytes
    // without a break at the end.
    for (std::size_t at = 80; at < large.size(); at += 81)
        large[at] = '\n';
    EXPECT_EQ(core::LineBreakStyleOf(core::LinesOf(large)), LineBreakStyle::Lf);
    // This overwrites a 'w' that has another 'w' after it, so the text gains one lone CR, 24 bytes
    // after the last LF. That single byte must turn the answer for all 40 MB.
    large[large.size() - 2] = '\r';
    EXPECT_EQ(core::LineBreakStyleOf(core::LinesOf(large)), LineBreakStyle::CrLf);
    // A break is returned only when the text does not already end in one. Empty text gets one too,
    // while "x\n" gets none even though its LF is not the style asked for.
    EXPECT_EQ(core::LineBreakToAppend("x", LineBreakStyle::Lf), "\n");
    EXPECT_EQ(core::LineBreakToAppend("", LineBreakStyle::CrLf), "\r\n");
    EXPECT_EQ(core::LineBreakToAppend("x\n", LineBreakStyle::CrLf), "");
    // CR LF is taken as one break, so the three breaks give three LFs and not four. In the other
    // direction an existing CR LF is not doubled.
    EXPECT_EQ(core::ConvertLineBreaks("a\r\nb\rc\nd", LineBreakStyle::Lf), "a\nb\nc\nd");
    EXPECT_EQ(core::ConvertLineBreaks("a\r\nb\rc\n", LineBreakStyle::CrLf), "a\r\nb\r\nc\r\n");
}

TEST(TextFormatTest, ConversionsBetweenTheEncodings)
{
    // Every character of Windows-1252 goes to UTF-8 and back.
    std::string all;
    // The counter is an int because an unsigned char could not reach 256 and the loop would not
    // end. The string holds a NUL as its first character, so it must be passed with its length.
    for (int byte = 0; byte < 256; ++byte)
        all.push_back(static_cast<char>(byte));
    const core::Conversion up
        = core::ConvertEncoding(all, TextEncoding::Windows1252, TextEncoding::Utf8);
    EXPECT_FALSE(up.refused);
    EXPECT_TRUE(core::IsValidUtf8(up.text));
    // Starting from the converted text proves that no two bytes were mapped to the same character,
    // since each must find its way back.
    const core::Conversion down
        = core::ConvertEncoding(up.text, TextEncoding::Utf8, TextEncoding::Windows1252);
    ASSERT_FALSE(down.refused);
    EXPECT_EQ(down.text, all);

    // The first character that has no byte is named, with its line.
    const core::Conversion refused
        = core::ConvertEncoding("caf\xC3\xA9\r\nline two\nx \xCE\xA9mega \xE6\x97\xA5",
                                TextEncoding::Utf8,
                                TextEncoding::Windows1252);
    // An ASSERT, because the lines below dereference the refusal.
    ASSERT_TRUE(refused.refused);
    EXPECT_EQ(*refused.refused, (core::Unconvertible{U'\u03A9', 3}));
    // A refused conversion hands over no partial text.
    EXPECT_EQ(refused.text, "");
    EXPECT_EQ(core::DescribeUnconvertible(*refused.refused),
              "\xE2\x80\x9C\xCE\xA9\xE2\x80\x9D (U+03A9) in line 3");
    EXPECT_EQ(
        core::ConvertEncoding("\xF0\x9F\x98\x80", TextEncoding::Utf8, TextEncoding::Windows1252)
            .refused->codePoint,
        U'\U0001F600');
}

TEST(TextFormatTest, TextEntersInTheDocumentsEncoding)
{
    const std::u16string typed = u"\u03A9 caf\u00E9 \U0001F600";
    EXPECT_EQ(core::DocumentTextFromUtf16(typed, TextEncoding::Utf8),
              "\xCE\xA9 caf\xC3\xA9 \xF0\x9F\x98\x80");
    // Typed text is not refused as in ConvertEncoding: each character without a byte becomes one
    // '?'. The emoji is two UTF-16 units but still gives a single '?'.
    EXPECT_EQ(core::DocumentTextFromUtf16(typed, TextEncoding::Windows1252), "? caf\xE9 ?");
    // A high surrogate without its partner becomes U+FFFD, the bytes EF BF BD. The string is built
    // from single units because a literal cannot name a surrogate.
    EXPECT_EQ(core::DocumentTextFromUtf16(std::u16string{u'a', char16_t{0xD800}, u'b'},
                                          TextEncoding::Utf8),
              "a\xEF\xBF\xBD"
              "b");
    EXPECT_EQ(core::Utf16FromDocumentText("\xCE\xA9\xF0\x9F\x98\x80", TextEncoding::Utf8),
              u"\u03A9\U0001F600");
    EXPECT_EQ(core::Utf16FromDocumentText("\xE9", TextEncoding::Windows1252), u"\u00E9");
}

TEST(TextFormatTest, InsertedFilesAreReadByTheSameRule)
{
    // A UTF-8 file into either document; a Windows-1252 file into a UTF-8 one.
    core::Conversion inserted = core::TextToInsert("\xEF\xBB\xBF"
                                                   "caf\xC3\xA9",
                                                   TextEncoding::Utf8);
    EXPECT_EQ(inserted.text, "caf\xC3\xA9");
    // The inserted bytes are judged on their own, not by the document's encoding: C3 A9 is valid
    // UTF-8, so it arrives as the one byte E9 and not as two characters.
    inserted = core::TextToInsert("caf\xC3\xA9", TextEncoding::Windows1252);
    EXPECT_EQ(inserted.text, "caf\xE9");
    inserted = core::TextToInsert("caf\xE9", TextEncoding::Utf8);
    EXPECT_EQ(inserted.text, "caf\xC3\xA9");
    // Refused into Windows-1252 when a character has no place there.
    inserted = core::TextToInsert("ok\n\xE6\x97\xA5", TextEncoding::Windows1252);
    ASSERT_TRUE(inserted.refused);
    // The line is counted within the inserted text, whose one LF precedes the character.
    EXPECT_EQ(*inserted.refused, (core::Unconvertible{U'\u65E5', 2}));
    EXPECT_NE(core::InsertionRefusedMessage(*inserted.refused).find("(U+65E5) in line 2"),
              std::string::npos);
}

} // namespace
