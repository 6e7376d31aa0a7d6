// A file's encoding, byte order mark and line breaks, decided as it opens: every kind of UTF-8
// and every kind of byte that is not UTF-8 comes back byte for byte from a save without an edit,
// and the line break a save adds is the document's own.
#include "DocumentsFixture.h"
#include "documents/DocumentFiles.h"
#include "documents/frmChild.h"
#include "platform/DocumentTextBox.h"

using core::LineBreakStyle;
using core::TextEncoding;
using documents::frmChild;
using documents::SaveOutcome;

namespace {

struct FileRow
{
    const char *name;
    QByteArray bytes;
    TextEncoding encoding;
    LineBreakStyle lineBreaks;
    std::size_t characters; // of the text, the byte order mark not counted
};

void PrintTo(const FileRow &row, std::ostream *out)
{
    *out << row.name;
}

class FileEncodingTest : public DocumentsFixture, public ::testing::WithParamInterface<FileRow>
{
protected:
    frmChild *Open(const QByteArray &bytes)
    {
        WriteBytes(PathOf("a.txt"), bytes);
        return documents::OpenFileInNewWindow(*workspace, PathOf("a.txt"));
    }
};

TEST_P(FileEncodingTest, OpensInItsFormatAndSavesUneditedByteForByte)
{
    const FileRow &row = GetParam();
    frmChild *window = Open(row.bytes);
    ASSERT_NE(window, nullptr);
    const core::TextDocument &document = window->txtEdit().Document();
    EXPECT_EQ(document.Encoding(), row.encoding);
    EXPECT_EQ(document.Format().lineBreaks, row.lineBreaks);
    const bool mark = row.bytes.startsWith("\xEF\xBB\xBF") && row.encoding == TextEncoding::Utf8;
    EXPECT_EQ(document.Format().byteOrderMark, mark);
    // The mark is never a character: the text starts after it.
    EXPECT_EQ(QByteArray::fromStdString(window->txtEdit().Document().Text()),
              row.bytes.mid(mark ? 3 : 0));
    EXPECT_EQ(window->txtEdit().Document().CharacterCount(), row.characters);
    EXPECT_FALSE(window->IsChanged());

    ASSERT_EQ(documents::SaveDocument(*window), SaveOutcome::Saved);
    EXPECT_EQ(Bytes(PathOf("a.txt")), row.bytes);
    EXPECT_TRUE(system.messages.empty());
}

constexpr auto Utf8 = TextEncoding::Utf8;
constexpr auto Cp1252 = TextEncoding::Windows1252;
constexpr auto CrLf = LineBreakStyle::CrLf;
constexpr auto Lf = LineBreakStyle::Lf;

// Each file ends with a line break, so that the save adds none.
INSTANTIATE_TEST_SUITE_P(
    Utf8Files,
    FileEncodingTest,
    ::testing::Values(
        FileRow{"Ascii", "plain\r\n", Utf8, CrLf, 7},
        FileRow{"TwoByte", "caf\xC3\xA9 na\xC3\xAFve\n", Utf8, Lf, 11},
        FileRow{"ThreeByte", "\xE2\x82\xAC \xE2\x80\x94\r\n", Utf8, CrLf, 5},
        FileRow{"FourByte", "\xF0\x9F\x98\x80\xF0\x9D\x84\x9E\n", Utf8, Lf, 3},
        FileRow{"CombiningMarks", "e\xCC\x81\xCC\xA3\n", Utf8, Lf, 4},
        // A family (man ZWJ woman ZWJ girl) and a flag (two regional indicators).
        FileRow{"EmojiSequences",
                "\xF0\x9F\x91\xA8\xE2\x80\x8D\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"
                "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5\r\n",
                Utf8,
                CrLf,
                9},
        FileRow{
            "Cjk", "\xE6\x97\xA5\xE6\x9C\xAC\xE8\xAA\x9E \xE4\xB8\xAD\xE6\x96\x87\n", Utf8, Lf, 7},
        FileRow{"RightToLeft",
                "\xD7\xA9\xD7\x9C\xD7\x95\xD7\x9D \xD8\xB3\xD9\x84\xD8\xA7\xD9\x85\n",
                Utf8,
                Lf,
                10},
        FileRow{"ByteOrderMark", "\xEF\xBB\xBF\xCE\xA9mega\r\n", Utf8, CrLf, 7},
        FileRow{"HtmlWithCharset",
                "<meta charset=\"utf-8\">caf\xC3\xA9 \xE2\x80\x94 \xCE\xA9mega "
                "\xE6\x97\xA5\xE6\x9C\xAC\n",
                Utf8,
                Lf,
                38}),
    [](const auto &info) { return std::string(info.param.name); });

// Every way of not being UTF-8 makes a Windows-1252 document, one byte one character.
INSTANTIATE_TEST_SUITE_P(
    InvalidUtf8Files,
    FileEncodingTest,
    ::testing::Values(FileRow{"OverlongTwoByte", "\xC0\xAF\r\n", Cp1252, CrLf, 4},
                      FileRow{"OverlongThreeByte", "\xE0\x80\xAF\n", Cp1252, Lf, 4},
                      FileRow{"OverlongFourByte", "\xF0\x80\x80\xAF\n", Cp1252, Lf, 5},
                      FileRow{"Surrogate", "\xED\xA0\x80\r\n", Cp1252, CrLf, 5},
                      FileRow{"TruncatedInside", "\xE2\x82 \n", Cp1252, Lf, 4},
                      FileRow{"LoneContinuation", "caf\xA9\r\n", Cp1252, CrLf, 6},
                      FileRow{"AboveU10FFFF", "\xF4\x90\x80\x80\n", Cp1252, Lf, 5},
                      FileRow{"NoSuchLead", "\xF8\x88\x80\x80\x80\n", Cp1252, Lf, 6},
                      // Its mark is three characters of the text, as every file's was.
                      FileRow{"MarkBeforeLatin1",
                              "\xEF\xBB\xBF"
                              "caf\xE9\r\n",
                              Cp1252,
                              CrLf,
                              9}),
    [](const auto &info) { return std::string(info.param.name); });

using SaveBreakTest = FileEncodingTest;

// A text that does not end in a line break gets the document's own: a shell script never gets a
// CR. Every other byte stays as it was.
TEST_F(SaveBreakTest, TheBreakASaveAddsIsTheDocumentsOwn)
{
    const std::pair<QByteArray, QByteArray> cases[] = {
        {"#!/bin/sh\necho hi", "#!/bin/sh\necho hi\n"},
        {"\xEF\xBB\xBF\xCE\xA9\n\xCE\xA9", "\xEF\xBB\xBF\xCE\xA9\n\xCE\xA9\n"},
        {"caf\xE9\nend", "caf\xE9\nend\n"},
        {"crlf\r\nend", "crlf\r\nend\r\n"},
        {"mixed\r\nlf\nend", "mixed\r\nlf\nend\r\n"},
        {"lone cr\rend", "lone cr\rend\r\n"},
        {"no break", "no break\r\n"},
        {"\xEF\xBB\xBF", "\xEF\xBB\xBF\r\n"},
        {"a\n\xF0\x9F\x98", "a\n\xF0\x9F\x98\n"},
        {"", "\r\n"},
    };
    for (const auto &[bytes, saved] : cases) {
        SCOPED_TRACE(bytes.toStdString());
        frmChild *window = Open(bytes);
        ASSERT_NE(window, nullptr);
        ASSERT_EQ(documents::SaveDocument(*window), SaveOutcome::Saved);
        EXPECT_EQ(Bytes(PathOf("a.txt")), saved);
        window->close();
    }
}

// An edit changes only the bytes of what was edited; the mark and the other characters stay.
TEST_F(SaveBreakTest, AnEditChangesOnlyTheEditedBytes)
{
    frmChild *window = Open("\xEF\xBB\xBF\xCE\xB1\xCE\xB2\xCE\xB3\n");
    ASSERT_NE(window, nullptr);
    window->txtEdit().Document().SetSelStart(1);
    window->txtEdit().Document().SetSelLength(1);
    window->txtEdit().Document().SetSelText("\xE6\x97\xA5");
    ASSERT_EQ(documents::SaveDocument(*window), SaveOutcome::Saved);
    EXPECT_EQ(Bytes(PathOf("a.txt")), "\xEF\xBB\xBF\xCE\xB1\xE6\x97\xA5\xCE\xB3\n");
}

} // namespace
